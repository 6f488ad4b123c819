#pragma once
// The accessibility events a screen reader's bridge would get, recorded after
// our own handler has rewritten them: what a test hears of a change.

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

#include "screens/accessibility.h"

namespace tidewatch::testing {

// One event as the bridge would get it, with what the object said of itself then.
struct HeardEvent {
  QAccessible::Event type = QAccessible::InvalidEvent;
  QPointer<QObject> object;
  QAccessible::State changed;  // of a state change
  bool checkedThen = false;    // the object's checked state as the event was sent
  int position = -1;           // of a text change or a caret move
  QString removed;
  QString inserted;
};

// Records the events sent while it lives; our handler hands them on to it as
// it would to the platform's bridge. Qt sends events only while accessibility
// is on, as when a screen reader listens: it is on while the log lives.
class AccessibleEventLog {
 public:
  AccessibleEventLog() {
    log_ = this;
    QAccessible::installUpdateHandler(record);
    installAccessibleInterfaces();
    if (QPlatformAccessibility* platform = platformAccessibility()) {
      wasActive_ = platform->isActive();
      platform->setActive(true);
    }
  }
  ~AccessibleEventLog() {
    if (QPlatformAccessibility* platform = platformAccessibility()) platform->setActive(wasActive_);
    log_ = nullptr;
    QAccessible::installUpdateHandler(nullptr);
    installAccessibleInterfaces();
  }
  AccessibleEventLog(const AccessibleEventLog&) = delete;
  AccessibleEventLog& operator=(const AccessibleEventLog&) = delete;

  // The events from `object`, in order.
  std::vector<HeardEvent> from(const QObject* object) const {
    std::vector<HeardEvent> found;
    for (const HeardEvent& e : events) {
      if (e.object == object) found.push_back(e);
    }
    return found;
  }

  std::vector<HeardEvent> events;

 private:
  static QPlatformAccessibility* platformAccessibility() {
    QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
    return platform != nullptr ? platform->accessibility() : nullptr;
  }

  static void record(QAccessibleEvent* event) {
    if (log_ == nullptr) return;
    HeardEvent e;
    e.type = event->type();
    e.object = event->object();
    if (QAccessibleInterface* face = event->accessibleInterface()) e.checkedThen = face->state().checked;
    switch (event->type()) {
      case QAccessible::StateChanged:
        e.changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
        break;
      case QAccessible::TextCaretMoved:
        e.position = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
        break;
      case QAccessible::TextInserted: {
        const auto* t = static_cast<QAccessibleTextInsertEvent*>(event);
        e.position = t->changePosition();
        e.inserted = t->textInserted();
        break;
      }
      case QAccessible::TextRemoved: {
        const auto* t = static_cast<QAccessibleTextRemoveEvent*>(event);
        e.position = t->changePosition();
        e.removed = t->textRemoved();
        break;
      }
      case QAccessible::TextUpdated: {
        const auto* t = static_cast<QAccessibleTextUpdateEvent*>(event);
        e.position = t->changePosition();
        e.removed = t->textRemoved();
        e.inserted = t->textInserted();
        break;
      }
      default:
        break;
    }
    log_->events.push_back(e);
  }

  static inline AccessibleEventLog* log_ = nullptr;
  bool wasActive_ = false;
};

// A screen reader's copy of a text, `text` changed by each text event heard.
inline QString copyAfter(QString text, const std::vector<HeardEvent>& heard) {
  for (const HeardEvent& e : heard) {
    if (e.type != QAccessible::TextInserted && e.type != QAccessible::TextRemoved &&
        e.type != QAccessible::TextUpdated) {
      continue;
    }
    text.remove(e.position, e.removed.size());
    text.insert(e.position, e.inserted);
  }
  return text;
}

}  // namespace tidewatch::testing
