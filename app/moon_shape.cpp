#include "app/moon_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tidewatch {

namespace {

// Half the rim from angle `from`, the angle falling (through the left from
// the top, through the right from the bottom), as cubic curves of 22.5
// degrees each: the usual one curve per quarter strays 2.7e-4 r from the
// circle, over a pixel on a large disc, and QPainterPath::arcTo splits those.
void addHalfRim(QPainterPath& path, const QRectF& rect, Angle from) {
  constexpr int kPieces = 8;
  constexpr double step = -std::numbers::pi / kPieces;
  const QPointF middle = center(rect);
  const double r = radius(rect);
  const double k = 4.0 / 3.0 * std::tan(step / 4) * r;
  const auto at = [&](double a) { return middle + r * QPointF(std::cos(a), std::sin(a)); };
  const auto tangent = [&](double a) { return k * QPointF(-std::sin(a), std::cos(a)); };
  if (path.isEmpty()) path.moveTo(at(from.radians()));
  for (int i = 0; i < kPieces; ++i) {
    const double a0 = from.radians() + i * step, a1 = a0 + step;
    path.cubicTo(at(a0) + tangent(a0), at(a1) - tangent(a1), at(a1));
  }
}

// The left half of the rim, from the top point through the leftmost to the
// bottom.
void addExteriorArc(QPainterPath& path, const QRectF& rect) { addHalfRim(path, rect, Angle::north()); }

// Segments of the terminator: a chord of a circle of radius R >= r spanning
// dt of the disc's latitude strays at most r * dt^2 / 4 from the arc, so
// pi * sqrt(r) segments keep within a quarter unit; twice that leaves room
// for a device pixel ratio of 2. Even, so the centre line gets a vertex.
int terminatorSegments(double r) {
  const double wanted = 2 * std::ceil(std::numbers::pi * std::sqrt(r));
  return 2 * static_cast<int>(std::clamp(wanted / 2, 4.0, 2048.0));
}

// The terminator from the bottom point to the top point: the circle through
// both poles that crosses the centre line at mx + s, s = r tan(90 p - 45).
// Written as x(d) = s w^2 / (sqrt(q^2 + s^2 w^2) + q) with w^2 = r^2 - d^2 and
// q = (r^2 - s^2) / 2, which stays finite as s -> 0, where the circle's own
// centre and radius run off to infinity.
void addInteriorArc(QPainterPath& path, const QRectF& rect, double p) {
  const double r = radius(rect);
  const QPointF middle = center(rect);
  const double s = r * Angle::fromDegrees(90 * p - 45).tan();
  const double q = (r - s) * (r + s) / 2;
  const int n = terminatorSegments(r);
  for (int k = 1; k < n; ++k) {
    const double t = std::numbers::pi / 2 - k * std::numbers::pi / n;  // latitude on the disc, bottom to top
    const double w = r * std::cos(t);
    const double denominator = std::sqrt(q * q + s * s * w * w) + q;
    const double x = denominator > 0 ? s * w * w / denominator : 0;
    path.lineTo(middle.x() + x, middle.y() + r * std::sin(t));
  }
  path.lineTo(middle.x(), middle.y() - r);
}

// The right half of the rim, bottom to top: the terminator of a full disc.
void addRightRim(QPainterPath& path, const QRectF& rect) { addHalfRim(path, rect, Angle::south()); }

}  // namespace

double Angle::cos() const { return std::cos(radians_); }
double Angle::tan() const { return std::tan(radians_); }

QPointF center(const QRectF& rect) { return rect.center(); }

double radius(const QRectF& rect) { return std::min(rect.width(), rect.height()) / 2; }

QPainterPath drawMoon::path(const QRectF& rect) const {
  QPainterPath path;
  const double p = percentFullMoon;
  if (!(radius(rect) > 0) || p <= 0) return path;
  addExteriorArc(path, rect);
  // NaN and exactly one half: the fill closes along the vertical diameter.
  if (p >= 1) {
    addRightRim(path, rect);
  } else if (p > 0 && p != 0.5) {
    addInteriorArc(path, rect, p);
  }
  path.closeSubpath();
  return path;
}

}  // namespace tidewatch
