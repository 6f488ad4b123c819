#pragma once
// What a screen reader meets at a widget, and where the Tab key goes: read
// through QAccessible and QTest, as an assistive tool and a keyboard would.

#include <QAccessible>
#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <ostream>
#include <vector>

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tidewatch::testing {

// One control as a screen reader meets it.
struct Heard {
  QAccessible::Role role = QAccessible::NoRole;
  QString name;
  QString value;
  QString description;
  QAccessible::State state;
  QStringList actions;
};

inline Heard heard(QObject* object) {
  Heard h;
  QAccessibleInterface* face = object != nullptr ? QAccessible::queryAccessibleInterface(object) : nullptr;
  if (face == nullptr) return h;
  h.role = face->role();
  h.name = face->text(QAccessible::Name);
  h.value = face->text(QAccessible::Value);
  h.description = face->text(QAccessible::Description);
  h.state = face->state();
  if (QAccessibleActionInterface* actions = face->actionInterface()) h.actions = actions->actionNames();
  return h;
}

// The widget that has the keyboard focus now.
inline QWidget* focused() { return QApplication::focusWidget(); }

// Presses Tab from the focus `from` gets until the focus comes back to a
// widget met before (at most `limit` presses); the widgets met, in order.
inline std::vector<QWidget*> tabWalk(QWidget* from, int limit = 80) {
  std::vector<QWidget*> met;
  from->setFocus(Qt::OtherFocusReason);
  for (int i = 0; i < limit; ++i) {
    QWidget* now = focused();
    if (now == nullptr) break;
    for (QWidget* seen : met) {
      if (seen == now) return met;
    }
    met.push_back(now);
    QTest::keyClick(now, Qt::Key_Tab);
  }
  return met;
}

inline QStringList namesOf(const std::vector<QWidget*>& widgets) {
  QStringList names;
  for (QWidget* w : widgets) names << heard(w).name;
  return names;
}

}  // namespace tidewatch::testing
