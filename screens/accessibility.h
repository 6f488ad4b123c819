#pragma once
// What a screen reader and a keyboard user are told about our controls where
// Qt's own account is wrong or missing, and the focus ring they see.

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QRectF>
#include <QScrollArea>
#include <QString>
#include <QStyleOption>
#include <QStylePainter>
#include <QToolButton>
#include <QWidget>
#include <type_traits>

namespace tidewatch {

// A widget that folds content in and out. A screen reader meets it as a
// button that is expanded or collapsed and can be pressed.
class Fold {
 public:
  virtual bool isExpanded() const = 0;
  // What a click does: folds or unfolds.
  virtual void toggleFold() = 0;

 protected:
  ~Fold() = default;
};

// Makes our accessible interfaces known to Qt. Idempotent; every widget that
// relies on them calls it before anything asks for its interface.
void installAccessibleInterfaces();

// `widget` is read as one thing of `role`: its accessible name is all a screen
// reader hears, and its children are parts of that name, not read apart.
void readAsOne(QWidget& widget, QAccessible::Role role);

// A text shown on a button as it is, "&" included: Qt takes a single "&" in a
// button's text for a shortcut marker.
QString literalText(const QString& text);

// Sends the accessibility event of a changed checked or expanded state.
void notifyCheckedChanged(QWidget& widget);
void notifyExpandedChanged(QWidget& widget);

// True while `widget` has focus that came from the keyboard: a ring shows
// then and not after a click, as the style's own focus frames do.
bool showsFocusRing(const QWidget& widget);

// Strokes a focus ring just inside `rect`, in the palette's link colour, which
// reads on the cards of either theme.
void paintFocusRing(QPainter& painter, const QWidget& widget, const QRectF& rect, qreal radius);

// Shows a focus ring around `control` while it has focus from the keyboard,
// `margin` pixels outside it (a negative margin draws inside). A transparent
// widget draws the ring over the control's surroundings, so controls whose
// text or fill runs to their edges need no room of their own. With `around`,
// the ring goes around that widget instead (a control inside it has focus).
void ringOnFocus(QWidget& control, int margin, qreal radius, QWidget* around = nullptr);

// Scrolls `area` to each control inside it that gets the focus from another
// widget (Tab from outside the area included), so the focus never hides.
// Focus that comes with the window's activation scrolls nothing.
void keepFocusInView(QScrollArea& area);

// A button drawn without the style's own focus frame, so a ring of ours
// (ringOnFocus) stands alone. Return and keypad Enter press it as Space does;
// a push button that is a dialog's default keeps Qt's own rule for them.
template <typename Button>
class PlainFocusButton : public Button {
 public:
  using Button::Button;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    bool ownRule = false;
    if constexpr (std::is_base_of_v<QPushButton, Button>) ownRule = this->autoDefault() || this->isDefault();
    if (enter && !ownRule && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      if (!event->isAutoRepeat()) this->click();
      return;
    }
    Button::keyPressEvent(event);
  }
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    if constexpr (std::is_base_of_v<QToolButton, Button>) {
      QStyleOptionToolButton option;
      this->initStyleOption(&option);
      option.state &= ~QStyle::State_HasFocus;
      painter.drawComplexControl(QStyle::CC_ToolButton, option);
    } else {
      QStyleOptionButton option;
      this->initStyleOption(&option);
      option.state &= ~QStyle::State_HasFocus;
      painter.drawControl(QStyle::CE_PushButton, option);
    }
  }
};

}  // namespace tidewatch
