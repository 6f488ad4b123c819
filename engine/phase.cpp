/*
 * Maps an angle in degrees to the named phase whose 45-degree bin holds it.
 */
#include "engine/phase.h"

#include <cmath>

namespace Skyreckon {

Phase Phase::toPhase(double angle) {
  double a = std::fmod(angle, 360.0);
  if (a < 0) a += 360.0;
  if (a < 22.5) return newMoon;
  if (a < 67.5) return waxingCrescent;
  if (a < 112.5) return firstQuarter;
  if (a < 157.5) return waxingGibbous;
  if (a < 202.5) return fullMoon;
  if (a < 247.5) return waningGibbous;
  if (a < 292.5) return lastQuarter;
  if (a < 337.5) return waningCrescent;
  // From 337.5 up to 360 the angle wraps back to newMoon; -10 also lands here by way of 350.
  return newMoon;
}

}  // namespace Skyreckon
