/*
 * A low-precision solar series. The ecliptic longitude comes from the mean anomaly and the
 * distance from the true anomaly. The position then takes the same transposed
 * equatorialToEcliptical turn as the moon, and on to horizontal.
 */
#include "engine/sun.h"

#include <cmath>

#include "engine/extended_math.h"
#include "engine/horizontal.h"
#include "engine/matrix.h"

namespace Skyreckon {

double Sun::eclipticLongitude(double t) {
  using M = ExtendedMath;
  const double m = M::pi2 * M::frac(0.993133 + 99.997361 * t);  // mean anomaly
  // Perturbations in arc-seconds.
  return M::pi2 *
         M::frac(0.7859453 + m / M::pi2 + (6893.0 * std::sin(m) + 72.0 * std::sin(2 * m) + 6191.2 * t) / 1296000);
}

Vector Sun::positionEquatorial(const JulianDate& date) {
  const double longitude = eclipticLongitude(date.julianCentury());
  // A true anomaly of 0 gives 149598000 × 0.983282 ≈ 147097000 km.
  const double distance = 149598000.0 * (1 - 0.016718 * std::cos(date.getTrueAnomaly()));
  // Latitude is 0, so the sun is placed on the ecliptic.
  return Vector::ofPolar(longitude, 0, distance);
}

Vector Sun::position(const JulianDate& date) {
  return ExtendedMath::equatorialToEcliptical(date).transpose().multiply(positionEquatorial(date));
}

Vector Sun::positionHorizontal(const JulianDate& date, double lat, double lng) {
  return toHorizontal(date, position(date), lat, lng);
}

double Sun::angularRadius(double distance) { return std::asin(695700.0 / distance); }

}  // namespace Skyreckon
