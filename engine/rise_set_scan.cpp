/*
 * Checks the scan limit and formats optional instants for the rise and set descriptions.
 */
#include "engine/rise_set_scan.h"

#include "engine/scan_limit.h"
#include "engine/skyreckon_error.h"

namespace Skyreckon {

double checkedLimit(std::optional<double> seconds) {
  // A limit of zero is accepted, while NaN and infinity are refused.
  if (!seconds || !std::isfinite(*seconds) || *seconds < 0)
    throw SkyreckonError::illegalArgumentError("Duration is nil or negative");
  return *seconds;
}

std::string optionalText(const std::optional<DateTime>& dt) {
  return dt ? "Optional(" + dt->description() + ")" : "nil";
}

}  // namespace Skyreckon
