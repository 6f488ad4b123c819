/*
 * Shifts red, green and blue by a percentage of full intensity, capped at 1. lighter and darker
 * fix the sign of the shift.
 */
#include "lunar/color.h"

#include <algorithm>
#include <cmath>

namespace tidewatch {

Color Color::adjust(double percentage) const {
  const double d = percentage / 100;
  return {std::min(red + d, 1.0), std::min(green + d, 1.0), std::min(blue + d, 1.0), alpha};
}

Color Color::lighter(double percentage) const { return adjust(std::fabs(percentage)); }
Color Color::darker(double percentage) const { return adjust(-std::fabs(percentage)); }

}  // namespace tidewatch
