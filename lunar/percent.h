#pragma once

#include <cstdint>

namespace tidewatch {

// part as a percentage of whole, held within 0 to 100; 0 when it is NaN (0 / 0).
// Two decimals, halves away from zero.
double getPercentDouble(double part, double whole);
// The same as a whole number, rounded before it is held within 0 to 100.
std::int64_t getPercent(double part, double whole);

}  // namespace tidewatch
