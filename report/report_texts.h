#pragma once
// The position and distance sentences of the moon report.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/foundation/date.h"

namespace tidewatch {

// "The moon is in the North East, 45.5° clockwise from North and 12.25° above
// the horizon." An altitude of exactly 0 is below; below reads as a size,
// "1.23° below the horizon".
std::string positionSentence(double azimuth, double altitude);

// A rise or set instant in the locale's long time style; one that is not on
// the local day of `day` (polar day and night, a day the moon skips) has its
// date in front, then `between`: "Wed 15 Jan 2025, 11:23:45 CET".
std::string riseSetTime(Date instant, Date day, std::string_view between = ", ");

// "The moon is about 238,855.01 miles away on <day of `day`> at <clock of `now`>."
// Anything but distanceMiles reads in km.
std::string distanceSentence(double km, std::int64_t distanceUnit, Date day, Date now);

// The drives at 60 and 100 in the speed unit, each arriving `day` at the
// clock time of `now` plus the whole hours the drive takes, and the Apollo 11
// sentence.
std::string driveSentences(double km, std::int64_t speedUnit, Date day, Date now);

}  // namespace tidewatch
