/*
 * Validation and time-zone helpers behind BaseBuilder's setters. Each check throws
 * illegalArgumentError before the setter writes its field, so a failed setter leaves that field as
 * it was. Zone changes go through rezoned, which keeps the wall-clock reading and moves the
 * instant instead.
 */
#include "engine/base_builder.h"

#include <cmath>

#include "engine/device_zone.h"
#include "engine/skyreckon_error.h"
#include "platform/foundation/device.h"
#include "platform/foundation/formatters.h"

namespace Skyreckon::builder_detail {

using tidewatch::platform::shortestText;

// The negated comparisons also turn NaN away.
void checkLatitude(double x) {
  if (!(x >= -90 && x <= 90))
    throw SkyreckonError::illegalArgumentError("Latitude out of range, -90 <= " + shortestText(x) + " <= 90");
}

void checkLongitude(double x) {
  if (!(x >= -180 && x <= 180))
    throw SkyreckonError::illegalArgumentError("Longitude out of range, -180 <= " + shortestText(x) + " <= 180");
}

// Any finite height passes here, negative ones included; clamping to sea level is the caller's
// step.
void checkHeight(double x) {
  if (!std::isfinite(x))
    throw SkyreckonError::illegalArgumentError("Height is not a finite number: " + shortestText(x));
}

void checkCoordinateCount(std::size_t n) {
  if (n != 2 && n != 3) throw SkyreckonError::illegalArgumentError("Array must contain 2 or 3 Doubles");
}

// Turns the platform lookup's null result into dateManipulationError carrying the caller's
// message.
std::shared_ptr<const icu::TimeZone> zoneNamed(std::string_view id, const char* message) {
  std::shared_ptr<const icu::TimeZone> zone = tidewatch::platform::zoneNamed(id);
  if (!zone) throw SkyreckonError::dateManipulationError(message);
  return zone;
}

DateTime rezoned(const DateTime& dt, std::shared_ptr<const icu::TimeZone> zone) {
  // Both offsets at the current instant; a non-finite instant stays as it is.
  const double s = dt.timeIntervalSince1970;
  if (!std::isfinite(s)) return DateTime(s, std::move(zone));
  const auto newOffset = offsetAt(zone, s);
  const auto oldOffset = offsetAt(dt.sharedTimeZone(), s);
  // A missing offset on either side fails the whole change, for example a null old zone.
  if (!newOffset || !oldOffset) throw SkyreckonError::dateManipulationError("Could not determine time zone.");
  // Example: 12:00 UTC is s = 43200 with old offset 0; a new zone at +3600 gives 43200 - 3600 =
  // 39600, which that zone reads as 12:00.
  return DateTime(s - (*newOffset - *oldOffset), std::move(zone));
}

}  // namespace Skyreckon::builder_detail
