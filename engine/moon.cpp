#include "engine/moon.h"

#include <cmath>

#include "engine/extended_math.h"
#include "engine/horizontal.h"
#include "engine/matrix.h"

namespace Skyreckon {

Vector Moon::positionEquatorial(const JulianDate& date) {
  using M = ExtendedMath;
  const double t = date.julianCentury();
  // Fundamental arguments; l0 in revolutions, the rest in radians.
  const double l0 = M::frac(0.606433 + 1336.855225 * t);
  const double l = M::pi2 * M::frac(0.374897 + 1325.552410 * t);
  const double ls = M::pi2 * M::frac(0.993133 + 99.997361 * t);
  const double d = M::pi2 * M::frac(0.827361 + 1236.853086 * t);
  const double f = M::pi2 * M::frac(0.259086 + 1342.227825 * t);

  // Perturbations in arc-seconds.
  const double dL = 22640 * std::sin(l) - 4586 * std::sin(l - 2 * d) + 2370 * std::sin(2 * d) + 769 * std::sin(2 * l) -
                    668 * std::sin(ls) - 412 * std::sin(2 * f) - 212 * std::sin(2 * l - 2 * d) -
                    206 * std::sin(l + ls - 2 * d) + 192 * std::sin(l + 2 * d) - 165 * std::sin(ls - 2 * d) -
                    125 * std::sin(d) - 110 * std::sin(l + ls) + 148 * std::sin(l - ls) - 55 * std::sin(2 * f - 2 * d);
  const double s = f + (dL + 412 * std::sin(2 * f) + 541 * std::sin(ls)) / M::arcs;
  const double h = f - 2 * d;
  const double n = -526 * std::sin(h) + 44 * std::sin(l + h) - 31 * std::sin(-l + h) - 23 * std::sin(ls + h) +
                   11 * std::sin(-ls + h) - 25 * std::sin(-2 * l + f) + 21 * std::sin(-l + f);

  const double longitude = M::pi2 * M::frac(l0 + dL / 1296000);
  const double latitude = (18520.0 * std::sin(s) + n) / M::arcs;
  const double distance = 385000.5584 - 20905.355 * std::cos(l) - 3699.1109 * std::cos(2 * d - l) -
                          2955.9676 * std::cos(2 * d) - 569.9251 * std::cos(2 * l);
  return Vector::ofPolar(longitude, latitude, distance);
}

Vector Moon::position(const JulianDate& date) {
  return ExtendedMath::equatorialToEcliptical(date).transpose().multiply(positionEquatorial(date));
}

Vector Moon::positionHorizontal(const JulianDate& date, double lat, double lng) {
  return toHorizontal(date, position(date), lat, lng);
}

double Moon::angularRadius(double distance) { return std::asin(moonMeanRadius / distance); }

}  // namespace Skyreckon
