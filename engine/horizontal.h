#pragma once
// Equatorial to horizontal for a place, shared by the sun and the moon.

#include <cmath>

#include "engine/extended_math.h"
#include "engine/julian_date.h"
#include "engine/vector.h"

namespace Skyreckon {

// Hour angle of an equatorial position: sidereal time + longitude - right ascension.
inline double hourAngle(const JulianDate& date, double lng, const Vector& equatorial) {
  return date.getGreenwichMeanSiderealTime() + lng - equatorial.getPhi();
}

// lat and lng in radians; phi of the result is the azimuth from south, theta the altitude.
inline Vector toHorizontal(const JulianDate& date, const Vector& equatorial, double lat, double lng) {
  return ExtendedMath::equatorialToHorizontal(hourAngle(date, lng, equatorial), equatorial.getTheta(),
                                              equatorial.getR(), lat);
}

// Degrees from north, clockwise, of an azimuth in radians counted from south.
inline double azimuthFromNorth(double azimuthFromSouth) {
  return std::fmod(ExtendedMath::toDegrees(azimuthFromSouth) + 180, 360);
}

}  // namespace Skyreckon
