#pragma once
// Which way the lit-part mask faces: 0 or 180 degrees about the vertical axis.
// The shape is lit on the left; 180 mirrors it to the right.

#include <cstdint>

namespace tidewatch {

// From the phase code, today's and the next day's percentage lit and the
// latitude in use. The light does not depend on the place, so callers must ask
// again when the latitude changes, not only when the percentage does.
// Northern hemisphere (latitude 0 to 90; NaN is not): waxing is lit on the
// right (180), waning on the left (0); in the new and full phases the next
// day's percentage decides, ties counting as past the turn. The south sees
// the other side.
double maskFlipDegrees(std::int64_t moonType, double percentLit, double nextDayLit, double latitude);

}  // namespace tidewatch
