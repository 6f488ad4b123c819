/*
 * Draws a compass whose dial turns under a fixed pointer. paintEvent fills the pointer capsule at
 * stackTop, moves the origin to dialRect's centre and turns it by the heading. Each Marker is then
 * painted through a CompassMarkerView, which turns further by its bearing and lays out degree
 * text, tick and label along the turned vertical, with the texts turned back upright. tickCentre
 * repeats that geometry in widget coordinates. The view repaints whenever its heading source
 * signals objectWillChange, and deletes that source only when it made it.
 */
#include "screens/compass_view.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cstdio>

#include "screens/text_style.h"
#include "settings/compass_heading.h"

namespace tidewatch {

namespace {

constexpr double kDialSide = 300;
constexpr double kPointerWidth = 5;
constexpr double kPointerHeight = 50;
constexpr double kStackSpacing = 8;
// Under each marker's label: keeps the visible part of its stack above the dial's centre.
constexpr double kLabelPadding = 180;

// The radius is half the shorter side, so both ends are full half-circles: a 3 by 30 tick gets
// 1.5.
void fillCapsule(QPainter& painter, const QRectF& rect, const QColor& colour) {
  QPainterPath path;
  const double radius = std::min(rect.width(), rect.height()) / 2;
  path.addRoundedRect(rect, radius, radius);
  painter.fillPath(path, colour);
}

// A text centred on (0, centreY), turned about its own centre.
void drawTurnedText(QPainter& painter, const QString& text, const QFont& font, double centreY, double angle) {
  painter.save();
  painter.translate(0, centreY);
  painter.rotate(angle);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  // The box is the text's advance plus one pixel on each side by the font's line height, centred
  // on the already moved and turned origin.
  const QRectF box(-metrics.horizontalAdvance(text) / 2 - 1, -metrics.height() / 2, metrics.horizontalAdvance(text) + 2,
                   metrics.height());
  painter.drawText(box, Qt::AlignCenter, text);
  painter.restore();
}

}  // namespace

std::string Marker::degreeText() const {
  char text[32];
  // %.0f rounds to whole degrees with no fraction; 32 bytes hold any of the markers' values from 0
  // to 330.
  std::snprintf(text, sizeof text, "%.0f", degrees);
  return text;
}

std::vector<Marker> Marker::markers() {
  return {Marker(0, "N"),   Marker(30),  Marker(60),  Marker(90, "E"),  Marker(120), Marker(150),
          Marker(180, "S"), Marker(210), Marker(240), Marker(270, "W"), Marker(300), Marker(330)};
}

// The north marker stands out: 7 by 45 in red, against 3 by 30 in grey for the rest.
double CompassMarkerView::capsuleWidth() const { return marker.degrees == 0 ? 7 : 3; }
double CompassMarkerView::capsuleHeight() const { return marker.degrees == 0 ? 45 : 30; }
QColor CompassMarkerView::capsuleColor() const { return marker.degrees == 0 ? QColor(Qt::red) : QColor(Qt::gray); }

double CompassMarkerView::tickOffset(const QFont& degreeFont, const QFont& labelFont) const {
  // The stack (degree text, tick, label, padding) is centred on the dial's centre.
  const double degreeHeight = QFontMetricsF(degreeFont).height();
  const double labelHeight = QFontMetricsF(labelFont).height();
  const double stack = degreeHeight + kStackSpacing + capsuleHeight() + kStackSpacing + labelHeight + kLabelPadding;
  // The capsule height cancels out, leaving (degreeHeight - labelHeight - kLabelPadding) / 2: with
  // both font heights 16, the stack is 258 for a 30-high tick, and -129 + 16 + 8 + 15 gives -90
  // for every marker.
  return -stack / 2 + degreeHeight + kStackSpacing + capsuleHeight() / 2;
}

void CompassMarkerView::paint(QPainter& painter, const QFont& degreeFont, const QFont& labelFont,
                              const QColor& text) const {
  const double degreeHeight = QFontMetricsF(degreeFont).height();
  const double labelHeight = QFontMetricsF(labelFont).height();
  const double tick = tickOffset(degreeFont, labelFont);

  painter.save();
  // After this turn, the stack runs along the negative y axis away from the centre: the degree
  // text is furthest out, and the label lies nearest the centre.
  painter.rotate(marker.degrees);
  painter.setPen(text);
  drawTurnedText(painter, QString::fromStdString(marker.degreeText()), degreeFont,
                 tick - capsuleHeight() / 2 - kStackSpacing - degreeHeight / 2, textAngle());
  fillCapsule(painter, QRectF(-capsuleWidth() / 2, tick - capsuleHeight() / 2, capsuleWidth(), capsuleHeight()),
              capsuleColor());
  if (!marker.label.empty()) {
    drawTurnedText(painter, QString::fromStdString(marker.label), labelFont,
                   tick + capsuleHeight() / 2 + kStackSpacing + labelHeight / 2, textAngle());
  }
  painter.restore();
}

// The heading is made here and handed to own_, so it is deleted with the view; the other
// constructor leaves own_ empty.
CompassView::CompassView(QWidget* parent) : CompassView(*new CompassHeading, parent) { own_.reset(&compassHeading_); }

CompassView::CompassView(CompassHeading& compassHeading, QWidget* parent)
    : QWidget(parent), compassHeading_(compassHeading) {
  setObjectName(QStringLiteral("compassView"));
  // qOverload<> picks the argument-free update(), which schedules one repaint.
  connect(&compassHeading_, &CompassHeading::objectWillChange, this, qOverload<>(&QWidget::update));
}

CompassView::~CompassView() = default;

// Pointer, spacing and dial stacked: 300 wide by 50 + 8 + 300 = 358 tall.
QSize CompassView::sizeHint() const {
  return QSize(static_cast<int>(kDialSide), static_cast<int>(kPointerHeight + kStackSpacing + kDialSide));
}

double CompassView::stackTop() const {
  // Pointer and dial stand as one stack in the middle of the view.
  return std::max(0.0, (height() - (kPointerHeight + kStackSpacing + kDialSide)) / 2);
}

QRectF CompassView::dialRect() const {
  return QRectF((width() - kDialSide) / 2, stackTop() + kPointerHeight + kStackSpacing, kDialSide, kDialSide);
}

QFont CompassView::degreeFont() const {
  QFont font = textFont(TextStyle::body);
  font.setWeight(QFont::Light);
  return font;
}

QFont CompassView::labelFont() const {
  QFont font = textFont(TextStyle::body);
  font.setWeight(QFont::Bold);
  return font;
}

QPointF CompassView::tickCentre(const Marker& marker) const {
  const CompassMarkerView view{marker, compassHeading_.degrees()};
  // Clockwise on screen from straight up, by the dial's and the marker's turn.
  const double turn = qDegreesToRadians(compassHeading_.degrees() + marker.degrees);
  // The offset is negative, so its negation is the tick's distance from the centre; at heading 90,
  // marker 0 has sin 1 and cos 0, which puts north's tick to the right of the centre.
  const double radius = -view.tickOffset(degreeFont(), labelFont());
  const QPointF centre = dialRect().center();
  return {centre.x() + radius * std::sin(turn), centre.y() - radius * std::cos(turn)};
}

void CompassView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor text = palette().color(QPalette::WindowText);

  // The pointer never moves.
  fillCapsule(painter, QRectF((width() - kPointerWidth) / 2, stackTop(), kPointerWidth, kPointerHeight), text);

  const double degrees = compassHeading_.degrees();
  painter.translate(dialRect().center());
  // QPainter turns clockwise on screen, the same way tickCentre's sine and cosine measure.
  painter.rotate(degrees);
  const QFont degree = degreeFont();
  const QFont label = labelFont();
  for (const Marker& marker : Marker::markers()) CompassMarkerView{marker, degrees}.paint(painter, degree, label, text);
}

}  // namespace tidewatch

std::size_t std::hash<tidewatch::Marker>::operator()(const tidewatch::Marker& marker) const noexcept {
  // Combines the bearing, then the label.
  std::size_t seed = std::hash<double>{}(marker.degrees);
  // The label's hash is folded into the bearing's with shifts of the running seed, so markers that
  // compare equal on both fields hash equal.
  seed ^= std::hash<std::string>{}(marker.label) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
  return seed;
}
