#include "app/bottom_toolbar.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QSizePolicy>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QToolTip>

#include "screens/accessibility.h"
#include "screens/symbols.h"

namespace tidewatch {
namespace {

constexpr int kSymbol = 22;
// The chevrons sit in a 34 by 34 frame with a larger symbol than the rest.
constexpr int kChevronFrame = 34;
constexpr int kChevronSymbol = 26;
// The buttons' symbols, left to right.
constexpr const char* kSymbols[] = {"chevron.backward", "calendar",  "house",
                                    "arrow.clockwise",  "gearshape", "chevron.forward"};

// In a tool bar, QToolButton draws its symbol at the bar's icon size whatever
// its own; these draw theirs at their own, so the chevrons can be larger. The
// tip shows the button's name without being its tool tip, which a screen
// reader would read again as its description.
class BarButton : public PlainFocusButton<QToolButton> {
 public:
  using PlainFocusButton::PlainFocusButton;

 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return PlainFocusButton::event(event);
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
    return true;
  }
  // Qt pads a title with a blank on either side but draws it just after the
  // symbol, so both blanks would stand after it and the bar would look
  // lopsided: without them the title ends as near the edge as the symbol starts.
  QSize sizeHint() const override {
    QSize size = PlainFocusButton::sizeHint();
    if (toolButtonStyle() == Qt::ToolButtonTextBesideIcon) size.rwidth() -= 2 * fontMetrics().horizontalAdvance(u' ');
    return size;
  }
  void initStyleOption(QStyleOptionToolButton* option) const override {
    PlainFocusButton::initStyleOption(option);
    option->iconSize = iconSize();
  }
};

}  // namespace

BottomToolbar::BottomToolbar(QWidget* parent) : QToolBar(parent) {
  setObjectName("bottomToolbar");
  setMovable(false);
  setFloatable(false);
  setIconSize(QSize(kSymbol, kSymbol));
  setToolButtonStyle(Qt::ToolButtonIconOnly);

  QToolButton* back = addButton("previousDay", kSymbols[0], tr("Previous day"));
  addSpacer();
  QToolButton* calendar = addButton("calendar", kSymbols[1], tr("Calendar"));
  addSpacer();
  QToolButton* today = addButton("today", kSymbols[2], tr("Today"));
  addSpacer();
  QToolButton* refresh = addButton("refresh", kSymbols[3], tr("Refresh"));
  addSpacer();
  QToolButton* settings = addButton("settings", kSymbols[4], tr("Settings"));
  addSpacer();
  QToolButton* forward = addButton("nextDay", kSymbols[5], tr("Next day"));

  // The label shows both its title and its symbol.
  settings->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  for (QToolButton* chevron : {back, forward}) {
    chevron->setIconSize(QSize(kChevronSymbol, kChevronSymbol));
    chevron->setFixedSize(kChevronFrame, kChevronFrame);
  }

  connect(back, &QToolButton::clicked, this, &BottomToolbar::previousDayPressed);
  connect(calendar, &QToolButton::clicked, this, &BottomToolbar::calendarPressed);
  connect(today, &QToolButton::clicked, this, &BottomToolbar::todayPressed);
  connect(refresh, &QToolButton::clicked, this, &BottomToolbar::refreshPressed);
  connect(settings, &QToolButton::clicked, this, &BottomToolbar::settingsPressed);
  connect(forward, &QToolButton::clicked, this, &BottomToolbar::nextDayPressed);
}

QToolButton* BottomToolbar::addButton(const char* objectName, const char* symbol, const QString& text) {
  auto* button = new BarButton(this);
  button->setIconSize(iconSize());
  ringOnFocus(*button, 0, 6);
  button->setObjectName(objectName);
  button->setProperty("symbol", QString::fromLatin1(symbol));
  button->setIcon(symbolIcon(QString::fromLatin1(symbol)));
  button->setText(text);
  button->setAutoRaise(true);
  addWidget(button);
  return button;
}

QList<SymbolDrawing> BottomToolbar::symbolDrawings() {
  QStringList names;
  for (const char* symbol : kSymbols) names << QString::fromLatin1(symbol);
  const QStringList chevrons = {names.takeFirst(), names.takeLast()};
  return {{names, kSymbol, true}, {chevrons, kChevronSymbol, true}};
}

// No minimum length, so the buttons spread evenly.
void BottomToolbar::addSpacer() {
  auto* spacer = new QWidget(this);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  spacer->setMinimumWidth(0);
  addWidget(spacer);
}

void BottomToolbar::retint() {
  for (QToolButton* button : findChildren<QToolButton*>()) {
    const QString symbol = button->property("symbol").toString();
    if (!symbol.isEmpty()) button->setIcon(symbolIcon(symbol));
  }
}

void BottomToolbar::changeEvent(QEvent* event) {
  QToolBar::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) retint();
}

// A hairline over the bar in the palette's mid tone, which follows the theme
// (a style sheet would freeze the colours it resolved at polish time).
void BottomToolbar::paintEvent(QPaintEvent* event) {
  QToolBar::paintEvent(event);
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(0, 0, width() - 1, 0);
}

}  // namespace tidewatch
