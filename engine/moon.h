#pragma once
// Low-precision lunar series: geocentric positions of the moon.

#include "engine/julian_date.h"
#include "engine/vector.h"

namespace Skyreckon {

struct Moon {
  static constexpr double moonMeanRadius = 1737.1;  // km

  // Ecliptic frame of date despite the name: phi = longitude (not reduced,
  // in (-2 pi, 2 pi)), theta = latitude, r = km.
  static Vector positionEquatorial(const JulianDate& date);
  // The phi of positionEquatorial alone, at t Julian centuries.
  static double eclipticLongitude(double t);
  // Equatorial frame of date: phi = right ascension, theta = declination.
  // illegalArgumentError for an instant without a finite position.
  static Vector position(const JulianDate& date);
  // lat and lng in radians, east positive; phi = azimuth from south, theta = geometric altitude.
  static Vector positionHorizontal(const JulianDate& date, double lat, double lng);
  static double angularRadius(double distance);
};

}  // namespace Skyreckon
