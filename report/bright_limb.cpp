#include "report/bright_limb.h"

#include <cmath>
#include <numbers>

namespace tidewatch {

double brightLimbOnScreen(const Skyreckon::MoonPosition& moon, const Skyreckon::SunPosition& sun) {
  constexpr double degree = std::numbers::pi / 180;
  const double moonAlt = moon.altitude * degree, sunAlt = sun.altitude * degree;
  // Azimuths grow from north through east, which is left to right for a
  // viewer facing the sky: the same sense as clockwise on screen.
  const double dAz = (sun.azimuth - moon.azimuth) * degree;
  const double across = std::cos(sunAlt) * std::sin(dAz);
  const double up = std::sin(sunAlt) * std::cos(moonAlt) - std::cos(sunAlt) * std::sin(moonAlt) * std::cos(dAz);
  const double angle = std::atan2(across, up) / degree;
  return angle <= -180 ? angle + 360 : angle;
}

}  // namespace tidewatch
