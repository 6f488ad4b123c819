#pragma once
// The eight phase spans of the lunar cycle, in cycle order.

#include <cstdint>

namespace tidewatch {

inline constexpr std::int64_t isNew = 0;
inline constexpr std::int64_t isWaxingCrescent = 1;
inline constexpr std::int64_t isFirstQuarter = 2;
inline constexpr std::int64_t isWaxingGibbous = 3;
inline constexpr std::int64_t isFull = 4;
inline constexpr std::int64_t isWaningGibbous = 5;
inline constexpr std::int64_t isLastQuarter = 6;
inline constexpr std::int64_t isWaningCrescent = 7;

}  // namespace tidewatch
