#pragma once

#include <string>

namespace tidewatch {

// The compass point of a bearing in degrees from north, clockwise: "NE" or
// "North East". Anything below 10 or above 350, NaN included, is north.
std::string getDirection(double degrees, bool shortName);

}  // namespace tidewatch
