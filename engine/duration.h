#pragma once
// Durations in seconds.

#include <cstdint>

#include "engine/date_time.h"

namespace Skyreckon {

struct Double {
  // n * 86400 and n * 3600 in 64-bit integer arithmetic.
  static double ofDays(std::int64_t n) { return static_cast<double>(n * 86400); }
  static double ofHours(std::int64_t n) { return static_cast<double>(n * 3600); }
  static double between(const DateTime& a, const DateTime& b) {
    return b.timeIntervalSince1970 - a.timeIntervalSince1970;
  }
  static double between(double a, double b) { return b - a; }
};

}  // namespace Skyreckon
