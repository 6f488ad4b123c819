#pragma once
// A regular moon for tests: a full moon every 29.5 days from `fullMoon`, each
// named phase 45 degrees and 3.7 days from the last, so a waning gibbous 3.7
// days after each full moon and a new moon 14.8 days before it.

#include <cmath>

#include "engine/date_time.h"
#include "engine/phase.h"
#include "platform/foundation/date.h"

namespace tidewatch {

struct FakeMoon {
  static constexpr double kDay = 86400;
  static constexpr double kPeriod = 29.5 * kDay;
  static constexpr double kStep = 3.7 * kDay;

  double fullMoon;  // seconds since 1970

  Date operator()(const Skyreckon::Phase& phase, const Skyreckon::DateTime& start) const {
    const double anchor = fullMoon + (phase.angle() - 180) / 45 * kStep;
    return Date(anchor + std::ceil((start.timeIntervalSince1970 - anchor) / kPeriod) * kPeriod);
  }
  // The full moon k cycles on.
  Date full(int k) const { return Date(fullMoon + k * kPeriod); }
};

}  // namespace tidewatch
