/*
 * Turns the sun's geocentric position at the builder's date into a SunPosition seen from the
 * builder's place, in degrees. Horizontal angles come in as radians.
 */
#include "engine/sun_position.h"

#include <cmath>

#include "engine/horizontal.h"
#include "engine/sun.h"
#include "platform/foundation/formatters.h"

namespace Skyreckon {

SunPosition SunPosition::fromRadians(double azimuth, double altitude, double trueAltitude, double distance) {
  return {azimuthFromNorth(azimuth), ExtendedMath::toDegrees(altitude), ExtendedMath::toDegrees(trueAltitude),
          distance};
}

std::string SunPosition::description() const {
  using tidewatch::platform::shortestText;
  return "SunPosition[azimuth=" + shortestText(azimuth) + "°, altitude=" + shortestText(altitude) +
         "°, true altitude=" + shortestText(trueAltitude) + "°, distance=" + shortestText(distance) + "km]";
}

SunPosition SunPositionBuilder::execute() const {
  const JulianDate jd = julianDate();
  const Vector hv =
      toHorizontal(jd, Sun::position(jd), ExtendedMath::toRadians(latitude()), ExtendedMath::toRadians(longitude()));
  // The horizontal vector's theta is the altitude before refraction. Refraction is added in
  // radians, and fromRadians converts both altitudes and turns the azimuth to count from north.
  const double trueAltitude = hv.getTheta();
  return fromRadians(hv.getPhi(), trueAltitude + ExtendedMath::refraction(trueAltitude), trueAltitude, hv.getR());
}

}  // namespace Skyreckon
