#include "app/moon_symbols.h"

#include <QPainter>

#include "app/moon_shape.h"
#include "screens/symbols.h"

namespace tidewatch {

namespace {

struct PhaseSymbol {
  const char* name;
  double lit;   // fraction of the disc lit
  bool waning;  // lit on the left, as seen from the north
};

constexpr PhaseSymbol kPhases[] = {
    {"moonphase.new.moon", 0, false},        {"moonphase.waxing.crescent", 0.25, false},
    {"moonphase.first.quarter", 0.5, false}, {"moonphase.waxing.gibbous", 0.75, false},
    {"moonphase.full.moon", 1, false},       {"moonphase.waning.gibbous", 0.75, true},
    {"moonphase.last.quarter", 0.5, true},   {"moonphase.waning.crescent", 0.25, true},
};

// A dark ink is shadow, as in printed almanacs; a light ink (the dark theme's
// text) is light. Either way a ring draws the rim and the ink fills its own
// part: the lit part lies on the right of a waxing moon, the shadow on its
// left, and a waning moon is that mirrored. drawMoon's part lies on the left.
void paintPhase(QPainter& painter, const QRectF& square, const QColor& ink, const PhaseSymbol& phase) {
  const double unit = square.width() / 24;  // the symbols' 24-unit grid
  const QRectF disc = square.adjusted(2 * unit, 2 * unit, -2 * unit, -2 * unit);
  painter.setPen(QPen(ink, 1.5 * unit));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(disc);

  const bool inkIsLight = ink.lightnessF() > 0.5;
  QPainterPath part = drawMoon{inkIsLight ? phase.lit : 1 - phase.lit}.path(disc);
  if (inkIsLight != phase.waning) {
    const double middle = disc.center().x();
    part = QTransform(-1, 0, 0, 1, 2 * middle, 0).map(part);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  painter.drawPath(part);
}

}  // namespace

void registerMoonPhaseSymbols() {
  for (const PhaseSymbol& phase : kPhases) {
    registerSymbol(phase.name, [phase](QPainter& painter, const QRectF& square, const QColor& ink) {
      paintPhase(painter, square, ink, phase);
    });
  }
}

}  // namespace tidewatch
