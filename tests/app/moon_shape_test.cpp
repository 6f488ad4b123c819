/*
 * Checks drawMoon's path for a lit fraction p against separate geometry. That geometry is the left
 * rim plus a terminator arc through both poles, crossing the centre line at r·tan(90p − 45°).
 * outline flattens the path into a polygon; centreLineCrossings and distanceToTrueOutline then
 * measure that polygon against the true shapes. Other tests rasterise the path to compare lit
 * area, expect an empty path when nothing is lit or the rectangle has no area, and check where the
 * disc sits in non-square rectangles.
 */
#include "app/moon_shape.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tidewatch {
namespace {

constexpr double kPi = 3.14159265358979323846;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The outline as one closed polygon: line ends as they are, curves sampled
// finely enough that the samples' chords hug the curve.
QPolygonF outline(const QPainterPath& path) {
  QPolygonF points;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (!e.isCurveTo()) {
      points << QPointF(e);
      continue;
    }
    // A curve's start is the point pushed just before it, so the path must not open with a curve;
    // its two control elements follow it and are skipped by the i += 2 below.
    const QPointF p0 = points.back(), c1 = e, c2 = path.elementAt(i + 1), p3 = path.elementAt(i + 2);
    for (int k = 1; k <= 256; ++k) {
      const double t = k / 256.0, u = 1 - t;
      points << u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3;
    }
    i += 2;
  }
  return points;
}

// x of every place where the closed outline meets the line y = my.
std::vector<double> centreLineCrossings(const QPolygonF& points, double my) {
  std::vector<double> xs;
  for (int i = 0; i < points.size(); ++i) {
    const QPointF a = points[i], b = points[(i + 1) % points.size()];
    // Horizontal edges are skipped to avoid dividing by zero; a vertex lying exactly on my is
    // found by both its edges, which the tests tolerate since they read only the smallest and
    // largest x.
    if (a.y() == b.y() || std::min(a.y(), b.y()) > my || std::max(a.y(), b.y()) < my) continue;
    xs.push_back(a.x() + (b.x() - a.x()) * (my - a.y()) / (b.y() - a.y()));
  }
  std::sort(xs.begin(), xs.end());
  return xs;
}

// Where the terminator meets the centre line, right of the centre when positive.
double terminatorOffset(double p, double r) {
  if (std::isnan(p)) return 0;
  // Maps p from 0..1 onto −45°..45°: p 0.25 gives tan(−22.5°) ≈ −0.414, so r 128 puts the crossing
  // 53 left of centre; p 1 gives r (the right rim), p 0 gives −r, and NaN is treated as half lit.
  return r * std::tan((90 * std::clamp(p, 0.0, 1.0) - 45) * kPi / 180);
}

// Distance from a point to the nearest piece of the true outline: the left
// rim (the whole rim when the disc is full) or the terminator, taken as the
// circle through both poles and the crossing point.
double distanceToTrueOutline(QPointF point, const QRectF& rect, double p) {
  const double r = std::min(rect.width(), rect.height()) / 2;
  const double mx = rect.center().x(), my = rect.center().y();
  const double dx = point.x() - mx, dy = point.y() - my;
  double best = std::numeric_limits<double>::infinity();
  // The rim counts only on the left half, or everywhere once the disc is full.
  if (dx <= 1e-9 || p >= 1) best = std::abs(std::hypot(dx, dy) - r);
  const double s = terminatorOffset(p, r);
  // A near-zero offset means a straight terminator along the vertical diameter.
  if (std::abs(s) < 1e-6 * r) {
    best = std::min(best, std::abs(dx));
  } else if (p < 1) {
    // Circle through (0, ±r) and (s, 0): c = (s² − r²)/(2s) and R = |s − c|. With r 128 and s
    // 53.02, this gives c ≈ −128 and R ≈ 181.
    const double c = (s * s - r * r) / (2 * s), R = (s * s + r * r) / (2 * std::abs(s));
    best = std::min(best, std::abs(std::hypot(dx - c, dy) - R));
  }
  return best;
}

struct ShapeCase {
  const char* what;
  double p;
};

// Includes values on both sides of 0.5 within rounding, where the terminator circle grows huge,
// plus NaN, values above 1, and slivers next to 0 and 1.
const ShapeCase kLitCases[] = {
    {"quarter lit: crescent", 0.25},
    {"half lit exactly", 0.5},
    {"three quarters: gibbous", 0.75},
    {"whole disc", 1},
    {"above 1 is the whole disc", 7},
    {"NaN is the half disc", kNaN},
    {"just above half", 0.5 + 1e-15},
    {"just below half", 0.5 - 1e-15},
    {"a sliver", 1e-4},
    {"all but a sliver", 1 - 1e-4},
};

TEST(DrawMoon, TerminatorCrossesTheCentreLineWhereItShould) {
  const QRectF rect(0, 0, 256, 256);
  for (const ShapeCase& c : kLitCases) {
    const auto xs = centreLineCrossings(outline(drawMoon{c.p}.path(rect)), 128);
    ASSERT_GE(xs.size(), 2u) << c.what;
    EXPECT_NEAR(xs.front(), 0, 0.25) << c.what;  // the left rim
    EXPECT_NEAR(xs.back(), 128 + terminatorOffset(c.p, 128), 0.25) << c.what;
  }
}

TEST(DrawMoon, OutlineRunsThroughBothPolesAndHugsTheTrueArcsInsideTheDisc) {
  // An offset, a very large and a tiny rectangle check that the pole and bulge tolerances scale
  // with r.
  const QRectF rects[] = {QRectF(0, 0, 256, 256), QRectF(-3, 7, 8000, 8000), QRectF(0, 0, 12, 12)};
  for (const QRectF& rect : rects) {
    const double r = rect.width() / 2;
    const QPointF top(rect.center().x(), rect.top()), bottom(rect.center().x(), rect.bottom());
    for (const ShapeCase& c : kLitCases) {
      const QPolygonF points = outline(drawMoon{c.p}.path(rect));
      const auto near = [&](QPointF pole) {
        return std::any_of(points.begin(), points.end(),
                           [&](QPointF q) { return std::hypot(q.x() - pole.x(), q.y() - pole.y()) < 1e-6 * r; });
      };
      EXPECT_TRUE(near(top)) << c.what << " r=" << r;
      EXPECT_TRUE(near(bottom)) << c.what << " r=" << r;
      double worst = 0, outermost = 0;
      for (int i = 0; i < points.size(); ++i) {
        const QPointF a = points[i], b = points[(i + 1) % points.size()];
        ASSERT_TRUE(std::isfinite(a.x()) && std::isfinite(a.y())) << c.what;
        // Between samples too: every chord must stay on the arc.
        for (double f : {0.0, 0.25, 0.5, 0.75}) {
          const QPointF q = a + f * (b - a);
          worst = std::max(worst, distanceToTrueOutline(q, rect, c.p));
          outermost = std::max(outermost, std::hypot(q.x() - rect.center().x(), q.y() - rect.center().y()));
        }
      }
      EXPECT_LE(worst, 0.25) << c.what << " r=" << r;
      // The rim's curves may bulge by their own small approximation error.
      EXPECT_LE(outermost, r + std::max(0.01, 3e-4 * r)) << c.what << " r=" << r;
    }
  }
}

// Lit area by rasterising, against the half disc plus or minus the circular
// segment between the vertical diameter and the terminator.
TEST(DrawMoon, LitAreaGrowsWithTheFractionAndMatchesTheGeometry) {
  constexpr int kSide = 256;
  constexpr double r = kSide / 2.0;
  const auto litArea = [](double p) {
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(drawMoon{p}.path(QRectF(0, 0, kSide, kSide)), Qt::white);
    painter.end();
    double area = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) area += qAlpha(image.pixel(x, y)) / 255.0;
    return area;
  };
  const auto expected = [](double p) {
    const double s = terminatorOffset(p, r);
    if (std::abs(s) < 1e-9) return kPi * r * r / 2;
    const double h = std::abs((s * s - r * r) / (2 * s)), R = (s * s + r * r) / (2 * std::abs(s));
    // Area between the vertical chord (half-length r) and the terminator arc whose centre is h
    // from the disc centre; the min keeps rounding from pushing acos past 1.
    const double segment = R * R * std::acos(std::min(1.0, h / R)) - h * r;
    // The segment adds to the half disc when the terminator lies right of centre (gibbous) and is
    // taken from it when left (crescent).
    return kPi * r * r / 2 + std::copysign(segment, s);
  };
  const double disc = kPi * r * r;
  double previous = -1;
  for (int step = 0; step <= 20; ++step) {
    const double p = step / 20.0;
    const double area = litArea(p);
    // p 0 draws an empty path, so its expected area is exactly zero; strictly rising areas over
    // the 21 steps check monotonicity.
    EXPECT_NEAR(area, p == 0 ? 0 : expected(p), 0.003 * disc) << p;
    EXPECT_GT(area, previous) << p;
    previous = area;
  }
  // Negative fractions draw nothing, so not even antialiased edge pixels may appear.
  EXPECT_EQ(litArea(-3), 0);
  EXPECT_NEAR(litArea(7), disc, 0.003 * disc);
  EXPECT_NEAR(litArea(kNaN), disc / 2, 0.003 * disc);
}

TEST(DrawMoon, NothingLitOrNoAreaGivesAnEmptyOutline) {
  struct EmptyCase {
    const char* what;
    double p;
    QRectF rect;
  };
  const EmptyCase cases[] = {
      {"p 0", 0, QRectF(0, 0, 256, 256)},        {"p below 0", -3, QRectF(0, 0, 256, 256)},
      {"zero width", 0.5, QRectF(5, 5, 0, 100)}, {"zero height", 1, QRectF(5, 5, 100, 0)},
      {"null rectangle", 0.75, QRectF()},
  };
  // A default QRectF has zero width and height.
  for (const EmptyCase& c : cases) EXPECT_TRUE(drawMoon{c.p}.path(c.rect).isEmpty()) << c.what;
}

TEST(DrawMoon, NonSquareRectangleHoldsACentredDiscOfHalfTheShorterSide) {
  struct RectCase {
    QRectF rect;
    double p;
    QRectF bounds;
  };
  // At p 0.75 with r 50 the terminator reaches r·tan(22.5°) = 50(√2 − 1) ≈ 20.7 right of centre.
  const double bulge = 50 * (std::sqrt(2.0) - 1);
  const RectCase cases[] = {
      {QRectF(10, 20, 300, 100), 1, QRectF(110, 20, 100, 100)},
      {QRectF(10, 20, 300, 100), 0.5, QRectF(110, 20, 50, 100)},
      {QRectF(10, 20, 300, 100), 0.75, QRectF(110, 20, 50 + bulge, 100)},
      {QRectF(0, 0, 100, 300), 1, QRectF(0, 100, 100, 100)},
  };
  for (const RectCase& c : cases) {
    const QRectF got = drawMoon{c.p}.path(c.rect).boundingRect();
    EXPECT_NEAR(got.left(), c.bounds.left(), 0.25) << c.p;
    EXPECT_NEAR(got.top(), c.bounds.top(), 0.25) << c.p;
    EXPECT_NEAR(got.right(), c.bounds.right(), 0.25) << c.p;
    EXPECT_NEAR(got.bottom(), c.bounds.bottom(), 0.25) << c.p;
  }
}

}  // namespace
}  // namespace tidewatch
