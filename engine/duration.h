#pragma once
// Durations in seconds.

#include <cstdint>
#include <string>

#include "engine/date_time.h"
#include "engine/skyreckon_error.h"

namespace Skyreckon {

struct Double {
  // n * 86400 and n * 3600 in 64-bit integer arithmetic; illegalArgumentError
  // when the seconds do not fit.
  static double ofDays(std::int64_t n) { return seconds(n, 86400, " days"); }
  static double ofHours(std::int64_t n) { return seconds(n, 3600, " hours"); }
  static double between(const DateTime& a, const DateTime& b) {
    return b.timeIntervalSince1970 - a.timeIntervalSince1970;
  }
  static double between(double a, double b) { return b - a; }

 private:
  static double seconds(std::int64_t n, std::int64_t unit, const char* unitName) {
    std::int64_t s = 0;
    if (__builtin_mul_overflow(n, unit, &s)) {
      throw SkyreckonError::illegalArgumentError("Duration out of range: " + std::to_string(n) + unitName);
    }
    return static_cast<double>(s);
  }
};

}  // namespace Skyreckon
