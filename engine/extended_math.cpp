/*
 * Out-of-line parts of ExtendedMath: sexagesimal degrees, parallax, refraction formulas and the
 * rotations into ecliptic and horizontal frames, built on Matrix and Vector.
 */
#include "engine/extended_math.h"

#include "engine/julian_date.h"
#include "engine/matrix.h"
#include "engine/vector.h"

namespace Skyreckon {

// 7.31 / 4.4 is Bennett's argument at h = 0.
const double ExtendedMath::refractionAtHorizon = std::numbers::pi / (std::tan(toRadians(7.31 / 4.4)) * 10800);

double ExtendedMath::dms(double d, double m, double s) {
  const double sign = d < 0 ? -1.0 : 1.0;
  // Example: dms(-12, 30, 36) = -(12 + (30 + 0.6) / 60) = -12.51.
  return sign * (std::abs(d) + (std::abs(m) + std::abs(s) / 60.0) / 60.0);
}

double ExtendedMath::parallax(double height, double distance) {
  // 6371 km is the Earth's mean radius; the height is turned from metres into km for the dip term.
  return std::asin(6371.0 / distance) - std::acos(6371.0 / (6371.0 + height / 1000.0));
}

double ExtendedMath::refraction(double height) {
  // Below the horizon no refraction is applied.
  if (height < 0) return 0;
  return 0.000296706 / std::tan(height + 0.00312537 / (height + 0.0890118));
}

double ExtendedMath::apparentRefraction(double height) {
  if (height < 0) return 0;
  // Exact zero takes the precomputed constant, which is this same formula at 0.
  if (isZero(height)) return refractionAtHorizon;
  return std::numbers::pi / (std::tan(toRadians(height + 7.31 / (height + 4.4))) * 10800);
}

Matrix ExtendedMath::equatorialToEcliptical(const JulianDate& date) {
  const double t = date.julianCentury();
  // Mean obliquity of the ecliptic.
  const double eps = toRadians(23.43929111 - (46.815 + (0.00059 - 0.001813 * t) * t) * t / 3600.0);
  // Rotating about the x axis by the obliquity takes equatorial axes to ecliptic ones.
  return Matrix::rotateX(eps);
}

Vector ExtendedMath::equatorialToHorizontal(double tau, double dec, double dist, double lat) {
  // Tilting about y by 90° less the latitude turns the hour-angle frame into the horizon frame.
  return Matrix::rotateY(std::numbers::pi / 2 - lat).multiply(Vector::ofPolar(tau, dec, dist));
}

}  // namespace Skyreckon
