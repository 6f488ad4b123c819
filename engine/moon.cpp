#include "engine/moon.h"

#include <cmath>

#include "engine/extended_math.h"
#include "engine/horizontal.h"
#include "engine/matrix.h"
#include "engine/skyreckon_error.h"
#include "platform/foundation/formatters.h"

namespace Skyreckon {

namespace {

// Fundamental arguments at t Julian centuries; l0 in revolutions, the rest in
// radians; dL the longitude perturbation in arc-seconds.
struct LunarArguments {
  double l0, l, ls, d, f, dL;
};

// sin and cos of one angle, combined by the addition theorems so the
// perturbation series costs four sines and cosines instead of fourteen sines.
struct SinCos {
  double s, c;
  explicit SinCos(double x) : s(std::sin(x)), c(std::cos(x)) {}
  SinCos(double sin, double cos) : s(sin), c(cos) {}
  SinCos operator+(const SinCos& o) const { return {s * o.c + c * o.s, c * o.c - s * o.s}; }
  SinCos operator-(const SinCos& o) const { return {s * o.c - c * o.s, c * o.c + s * o.s}; }
  SinCos twice() const { return {2 * s * c, c * c - s * s}; }
};

LunarArguments lunarArguments(double t) {
  using M = ExtendedMath;
  LunarArguments a;
  a.l0 = M::frac(0.606433 + 1336.855225 * t);
  a.l = M::pi2 * M::frac(0.374897 + 1325.552410 * t);
  a.ls = M::pi2 * M::frac(0.993133 + 99.997361 * t);
  a.d = M::pi2 * M::frac(0.827361 + 1236.853086 * t);
  a.f = M::pi2 * M::frac(0.259086 + 1342.227825 * t);
  const SinCos l(a.l), ls(a.ls), d(a.d), f(a.f);
  const SinCos l2 = l.twice(), d2 = d.twice(), f2 = f.twice();
  a.dL = 22640 * l.s - 4586 * (l - d2).s + 2370 * d2.s + 769 * l2.s - 668 * ls.s - 412 * f2.s - 212 * (l2 - d2).s -
         206 * (l + ls - d2).s + 192 * (l + d2).s - 165 * (ls - d2).s - 125 * d.s - 110 * (l + ls).s +
         148 * (l - ls).s - 55 * (f2 - d2).s;
  return a;
}

double longitudeOf(const LunarArguments& a) { return ExtendedMath::pi2 * ExtendedMath::frac(a.l0 + a.dL / 1296000); }

}  // namespace

double Moon::eclipticLongitude(double t) { return longitudeOf(lunarArguments(t)); }

Vector Moon::positionEquatorial(const JulianDate& date) {
  using M = ExtendedMath;
  const LunarArguments a = lunarArguments(date.julianCentury());
  const double l = a.l, ls = a.ls, d = a.d, f = a.f, dL = a.dL;
  const double s = f + (dL + 412 * std::sin(2 * f) + 541 * std::sin(ls)) / M::arcs;
  const double h = f - 2 * d;
  const double n = -526 * std::sin(h) + 44 * std::sin(l + h) - 31 * std::sin(-l + h) - 23 * std::sin(ls + h) +
                   11 * std::sin(-ls + h) - 25 * std::sin(-2 * l + f) + 21 * std::sin(-l + f);

  const double longitude = longitudeOf(a);
  const double latitude = (18520.0 * std::sin(s) + n) / M::arcs;
  const double distance = 385000.5584 - 20905.355 * std::cos(l) - 3699.1109 * std::cos(2 * d - l) -
                          2955.9676 * std::cos(2 * d) - 569.9251 * std::cos(2 * l);
  return Vector::ofPolar(longitude, latitude, distance);
}

Vector Moon::position(const JulianDate& date) {
  Vector p = ExtendedMath::equatorialToEcliptical(date).transpose().multiply(positionEquatorial(date));
  // No instant (NaN, infinite) or one so far out that the obliquity's
  // polynomial overflows (beyond about 2e113 s): no position at all.
  if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z())) {
    throw SkyreckonError::illegalArgumentError(
        "Instant out of range for the moon's position: " +
        tidewatch::platform::shortestText(date.dateTime().timeIntervalSince1970) + " s");
  }
  return p;
}

Vector Moon::positionHorizontal(const JulianDate& date, double lat, double lng) {
  return toHorizontal(date, position(date), lat, lng);
}

double Moon::angularRadius(double distance) { return std::asin(moonMeanRadius / distance); }

}  // namespace Skyreckon
