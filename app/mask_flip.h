#pragma once
// Which way the lit-part mask faces: 0 or 180 degrees about the vertical axis.

#include <cstdint>

namespace tidewatch {

// From the phase code, today's and the next day's percentage lit and the
// latitude in use.
double maskFlipDegrees(std::int64_t moonType, double percentLit, double nextDayLit, double latitude);

}  // namespace tidewatch
