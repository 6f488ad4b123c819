/*
 * Derives every colour of the forms from a palette and writes them into one style sheet. Blends
 * are made with mix, and a window lightness below 128 counts as the dark theme. The same test in
 * formCard, switchTrack and formStyleSheet keeps every part on the same theme. The helpers are
 * public so that painted widgets, such as switches, use the same colours as the style sheet.
 */
#include "screens/form_style.h"

#include <QColor>

#include "screens/text_style.h"

namespace tidewatch {
namespace {

// Writes the colour as #AARRGGBB, keeping its alpha in the text the style sheet reads.
QString rgb(const QColor& c) { return c.name(QColor::HexArgb); }

}  // namespace

// Each channel moves linearly: red 0.2 towards 1.0 at t = 0.5 gives 0.6. The result is opaque,
// since the alphas of the inputs are not blended, and t is not clamped.
QColor mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                          static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                          static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QColor quietText(const QPalette& palette) {
  // Takes the text colour 35% of the way towards the window colour.
  return mix(palette.color(QPalette::Text), palette.color(QPalette::Window), 0.35);
}

QColor readableRed(const QPalette& palette) {
  return palette.color(QPalette::Window).lightness() < 128 ? QColor(0xff, 0x6b, 0x60) : QColor(0xc6, 0x28, 0x28);
}

QColor formCard(const QPalette& p) {
  // Cards stand out from the window: white on grey by day, a lighter grey by night.
  const bool dark = p.color(QPalette::Window).lightness() < 128;
  // In the dark theme the card is the alternate base made 15% lighter. In the light theme it is
  // the base colour.
  return dark ? p.color(QPalette::AlternateBase).lighter(115) : p.color(QPalette::Base);
}

QColor switchTrack(const QPalette& p, bool on) {
  const bool dark = p.color(QPalette::Window).lightness() < 128;
  // Greens dark enough on a white card, light enough on a grey one.
  if (on) return dark ? QColor(0x30, 0xd1, 0x58) : QColor(0x24, 0x8a, 0x3d);
  // Halfway from the card to the text: about 4:1 either way.
  return mix(formCard(p), p.color(QPalette::Text), 0.5);
}

QString formStyleSheet(const QPalette& p) {
  const QColor window = p.color(QPalette::Window);
  const bool dark = p.color(QPalette::Window).lightness() < 128;
  const QColor card = formCard(p);
  const QColor text = p.color(QPalette::Text);
  const QColor quiet = quietText(p);
  // Selections fill with the highlight; text and marks in the
  // accent take the link colour, which reads on the card in both themes.
  const QColor accent = p.color(QPalette::Highlight);
  const QColor segmentBack = mix(card, text, 0.08);
  // In the light theme the chosen segment takes the card's own colour, so it stands out on the
  // track's tinted fill. In the dark theme it is brightened instead.
  const QColor segmentOn = dark ? card.lighter(160) : card;
  // Used for field borders and scroll bar handles: the card moved 15% towards the text.
  const QColor line = mix(card, text, 0.15);
  const QColor error = readableRed(p);
  // Pixel sizes, because the sheet below sets font-size in px.
  const int body = textPixelSize(TextStyle::body);
  const int foot = textPixelSize(TextStyle::footnote);

  // The multi-argument arg fills %1 to %7 in order, and each later chained arg fills the lowest
  // number still unfilled: body is %8, foot is %9, error, line and highlighted text are %10 to
  // %12, and the link colour is %13. Changing the order of the arguments renumbers the
  // placeholders.
  return QStringLiteral(R"(
QDialog, QWidget#formContent, QScrollArea, QScrollArea > QWidget > QWidget#formContent { background: %1; }
QScrollArea { border: none; }
QWidget#formContent QLabel { color: %3; font-size: %8px; }
QWidget#formContent QLabel#formHeader, QWidget#formContent QLabel#formFooter {
  color: %4; font-size: %9px; padding: 0 14px;
}
QWidget#formContent QLabel#formReason { color: %10; font-size: %9px; }
QFrame#formCard { background: %2; border-radius: 10px; }
QWidget#formRow { background: transparent; }
QAbstractButton#formChoiceRow { background: transparent; border: none; text-align: left; }
QPushButton#formSegment {
  background: transparent; color: %3; border: none; border-radius: 6px;
  padding: 4px 8px; font-size: %9px; min-height: 18px;
}
QPushButton#formSegment:checked { background: %6; font-weight: 600; }
QWidget#formSegments { background: %7; border-radius: 8px; }
QComboBox, QTimeEdit, QLineEdit {
  background: %7; color: %3; border: 1px solid %11; border-radius: 6px; padding: 3px 8px; font-size: %8px;
  selection-background-color: %5;
}
QComboBox { padding-right: 4px; }
QComboBox::drop-down {
  subcontrol-origin: padding; subcontrol-position: center right; width: 16px; border: none; background: transparent;
}
QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar::handle:vertical { background: %11; border-radius: 3px; min-height: 32px; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }
QCalendarWidget QWidget#qt_calendar_navigationbar { background: %2; }
QCalendarWidget QToolButton { color: %3; background: transparent; border: none; font-size: %8px; font-weight: 600; }
QCalendarWidget QToolButton::menu-indicator { image: none; width: 0; }
QCalendarWidget QAbstractItemView {
  background: %2; selection-background-color: %5; selection-color: %12; outline: 0; font-size: %8px;
}
QTimeEdit::up-button, QTimeEdit::down-button { width: 0; border: none; }
QPushButton#formLink, QPushButton#sheetDone, QToolButton#sheetBarButton {
  background: transparent; color: %13; border: none; font-size: %8px; padding: 4px 6px;
}
QPushButton#sheetDone { font-weight: 600; }
QPushButton#formLink { padding-left: 0; padding-right: 0; }
QPushButton#formLink:pressed, QPushButton#sheetDone:pressed, QToolButton#sheetBarButton:pressed { color: %4; }
QLabel#sheetTitle { color: %3; }
QWidget#sheetBar { background: %1; }
)")
      .arg(rgb(window), rgb(card), rgb(text), rgb(quiet), rgb(accent), rgb(segmentOn), rgb(segmentBack))
      .arg(body)
      .arg(foot)
      .arg(rgb(error), rgb(line), rgb(p.color(QPalette::HighlightedText)))
      .arg(rgb(p.color(QPalette::Link)));
}

}  // namespace tidewatch
