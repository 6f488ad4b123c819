#pragma once

namespace tidewatch {

// 0 to 90 inclusive: the equator counts as northern; NaN does not.
inline bool inNorthernHem(double latitude) { return 0 <= latitude && latitude <= 90; }

}  // namespace tidewatch
