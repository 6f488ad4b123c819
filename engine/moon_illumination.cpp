/*
 * Works out how much of the moon is lit and how its lit side is tilted from the geocentric vectors
 * of moon and sun; the builder fetches both at its instant and passes them to fromVectors.
 */
#include "engine/moon_illumination.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/moon.h"
#include "engine/sun.h"
#include "platform/foundation/formatters.h"

namespace Skyreckon {

std::string MoonIllumination::description() const {
  using tidewatch::platform::shortestText;
  return "MoonIllumination[fraction=" + shortestText(fraction) + ", phase=" + shortestText(phase) +
         "°, angle=" + shortestText(angle) + "°]";
}

MoonIllumination MoonIllumination::fromVectors(const Vector& m, const Vector& s) {
  // Rounding can push the cosine a hair past 1 when sun and moon line up.
  const double cosPsi = std::clamp(m.dot(s) / (m.getR() * s.getR()), -1.0, 1.0);
  const double i = std::numbers::pi - std::acos(cosPsi);  // phase angle
  // An elongation of 90 degrees gives i = 90 degrees and a fraction of (1 + 0) / 2 = 0.5.
  const double fraction = (1 + std::cos(i)) / 2;
  const double thetaC = m.cross(s).getTheta();
  // The phase angle is multiplied by signum of the theta of moon cross sun, and that same theta,
  // in degrees, is the tilt.
  return {fraction, ExtendedMath::toDegrees(i * signum(thetaC)), ExtendedMath::toDegrees(thetaC)};
}

MoonIllumination MoonIlluminationBuilder::execute() const {
  const JulianDate jd = julianDate();
  const Vector s = Sun::position(jd);
  return fromVectors(Moon::position(jd), s);
}

}  // namespace Skyreckon
