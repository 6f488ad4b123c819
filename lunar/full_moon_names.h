#pragma once
// The traditional name of a full moon and the tint of the drawn moon.
//
// Traditions are the preference's integer codes: 0 English to 13 Chinese, 11
// and 12 the southern traditions (Southern Hemisphere, South African), 14 none.

#include <cstdint>
#include <string>

#include "lunar/color.h"
#include "platform/foundation/date.h"

namespace tidewatch {

// The tradition's name for the month of date's day while that day lies in a
// true full-moon period; "" outside one and for traditions outside 0 to 13.
std::string getFullMoonName(Date date, std::int64_t area);

// White outside a true full-moon period or for tradition 14; lightened blue on
// a blue moon; else the month's tint, six months on for the southern traditions.
Color getMoonColor(Date date, std::int64_t area, bool blue);

// The names table itself: "" for a tradition or month without an entry.
std::string fullMoonNameFor(std::int64_t area, std::int64_t month);

}  // namespace tidewatch
