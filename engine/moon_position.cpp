/*
 * Places the moon in a local sky. Its equatorial vector is turned to horizontal coordinates at the
 * place's hour angle, and refraction is added to the altitude. The parallactic angle comes from
 * hour angle, declination and latitude, and fromRadians turns the radians into the struct's
 * degrees.
 */
#include "engine/moon_position.h"

#include <cmath>

#include "engine/horizontal.h"
#include "engine/moon.h"
#include "platform/foundation/formatters.h"

namespace Skyreckon {

MoonPosition MoonPosition::fromRadians(double azimuth, double altitude, double distance, double parallacticAngle) {
  return {azimuthFromNorth(azimuth), ExtendedMath::toDegrees(altitude), distance,
          ExtendedMath::toDegrees(parallacticAngle)};
}

std::string MoonPosition::description() const {
  using tidewatch::platform::shortestText;
  return "MoonPosition[azimuth=" + shortestText(azimuth) + "°, altitude=" + shortestText(altitude) +
         "°, distance=" + shortestText(distance) + "km, parallactic angle=" + shortestText(parallacticAngle) + "°]";
}

MoonPosition MoonPositionBuilder::execute() const {
  const JulianDate jd = julianDate();
  const double lat = latitudeRad();
  const Vector p = Moon::position(jd);
  const double h = hourAngle(jd, longitudeRad(), p);
  const double dec = p.getTheta();
  const Vector hv = ExtendedMath::equatorialToHorizontal(h, dec, p.getR(), lat);
  // Refraction is evaluated at the geometric altitude and added to it, so the altitude returned is
  // the apparent one.
  const double altitude = hv.getTheta() + ExtendedMath::refraction(hv.getTheta());
  const double q = std::atan2(std::sin(h), std::tan(lat) * std::cos(dec) - std::sin(dec) * std::cos(h));
  return fromRadians(hv.getPhi(), altitude, p.getR(), q);
}

}  // namespace Skyreckon
