#pragma once
// Low-precision solar series: geocentric positions of the sun.

#include "engine/julian_date.h"
#include "engine/vector.h"

namespace Skyreckon {

struct Sun {
  // Ecliptic frame: phi = longitude (not reduced), theta = 0, r = km. The
  // distance needs the day of the year, hence dateManipulationError.
  static Vector positionEquatorial(const JulianDate& date);
  // The phi of positionEquatorial alone, at t Julian centuries; needs no calendar.
  static double eclipticLongitude(double t);
  static Vector position(const JulianDate& date);
  static Vector positionHorizontal(const JulianDate& date, double lat, double lng);
  static double angularRadius(double distance);
};

}  // namespace Skyreckon
