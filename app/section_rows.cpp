/*
 * Shared pieces the report sections build on, each keeping its state in its own widget: symbols
 * re-tinted when the palette changes, rows that turn a click or key into one tapped signal, cards
 * shaded from the window colour, and setters that touch a label or visibility only on a change.
 * LayoutHold disables layouts for its lifetime and re-enables and invalidates them when it is
 * destroyed, so a batch of changes is laid out once.
 */
#include "app/section_rows.h"

#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

#include "screens/symbols.h"

namespace tidewatch {

QString imgHideShow(bool unfolded) { return unfolded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.right"); }

QString toQString(const std::string& text) { return QString::fromStdString(text); }

SymbolLabel::SymbolLabel(QWidget* parent, int side) : QLabel(parent), side_(side) { setFixedSize(side, side); }

void SymbolLabel::setSymbol(const QString& name) {
  if (name == name_) return;
  name_ = name;
  paintSymbol();
}

void SymbolLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) paintSymbol();
}

void SymbolLabel::paintSymbol() {
  // Rendered at the label's device pixel ratio in the current text colour; the palette-change
  // handler calls it again so a theme switch re-tints.
  setPixmap(symbolPixmap(name_, side_, palette().color(QPalette::WindowText), devicePixelRatioF()));
}

TapRow::TapRow(QWidget* parent) : QWidget(parent) {
  installAccessibleInterfaces();
  setFocusPolicy(Qt::StrongFocus);
  // Its text runs to its edges: the ring stands a little outside it.
  ringOnFocus(*this, 6, 8);
}

void TapRow::setExpanded(bool expanded) {
  if (expanded == expanded_) return;
  expanded_ = expanded;
  notifyExpandedChanged(*this);
}

void TapRow::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // A modified key goes on to QWidget; an auto-repeat is swallowed without a tap, so holding Space
  // taps once.
  if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
    if (!event->isAutoRepeat()) emit tapped();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TapRow::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void TapRow::mouseReleaseEvent(QMouseEvent* event) {
  // A left press that is released outside the row taps nothing, so dragging off cancels.
  const bool inside = rect().contains(event->position().toPoint());
  if (pressed_ && event->button() == Qt::LeftButton && inside) emit tapped();
  pressed_ = false;
  event->accept();
}

Card::Card(QWidget* parent) : QFrame(parent) { setObjectName(QStringLiteral("card")); }

QSize Card::sizeHint() const { return unwrappedSizeHint(*this); }

QColor Card::shade() const {
  const QColor window = palette().color(QPalette::Window);
  // A window of lightness below 128 counts as dark and the card is 35% lighter; otherwise it is 6%
  // darker.
  return window.lightness() < 128 ? window.lighter(135) : window.darker(106);
}

void Card::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(shade());
  painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

QSize unwrappedSizeHint(const QWidget& widget) {
  const QLayout* layout = widget.layout();
  // The qualified call avoids the subclass's own override, which calls this function.
  if (layout == nullptr) return widget.QWidget::sizeHint();
  const QMargins m = widget.contentsMargins();
  return layout->sizeHint() + QSize(m.left() + m.right(), m.top() + m.bottom());
}

TextLabel* makeLabel(QWidget* parent, TextStyle style, bool wrap) {
  auto* label = new TextLabel(parent);
  label->setFont(textFont(style));
  label->setWordWrap(wrap);
  return label;
}

QLabel* addHeaderRow(QBoxLayout* column, QWidget* parent, const QString& symbol, const QString& title) {
  auto* row = new QHBoxLayout;
  row->setSpacing(kSpacing);
  auto* icon = new SymbolLabel(parent);
  icon->setSymbol(symbol);
  icon->setObjectName(symbol);
  QLabel* text = makeLabel(parent, TextStyle::headline, false);
  text->setText(title);
  row->addWidget(icon);
  row->addWidget(text);
  row->addStretch(1);
  column->addLayout(row);
  return text;
}

void setLabelText(QLabel* label, const QString& text) {
  if (label->text() != text) label->setText(text);
}

void setAccessibleText(QWidget* widget, const QString& name) {
  if (widget->accessibleName() != name) widget->setAccessibleName(name);
}

void setShown(QWidget* widget, bool shown) {
  // isHidden() equal to shown means the state differs: a hidden widget asked to show is shown,
  // anything else is left.
  if (widget->isHidden() == shown) widget->setVisible(shown);
}

LayoutHold::LayoutHold(std::initializer_list<QLayout*> layouts, bool hold) {
  // Unheld, the list stays empty and the destructor touches nothing.
  if (!hold) return;
  layouts_.assign(layouts);
  for (QLayout* layout : layouts_) layout->setEnabled(false);
}

LayoutHold::~LayoutHold() {
  for (QLayout* layout : layouts_) {
    layout->setEnabled(true);
    layout->invalidate();
  }
}

}  // namespace tidewatch
