#pragma once
// Swiss Ephemeris references for what the report shows, computed with the
// library and the textbook formulas, never with the program's engine.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <vector>

#include "platform/foundation/date.h"
#include "report/ephemeris.h"

namespace tidewatch::testing {

// One instant of the eight named phases: the moon's ecliptic longitude less
// the sun's is phase x 45 degrees.
struct PhaseInstant {
  int phase;  // 0 new moon ... 7 waning crescent
  double seconds;
};

inline double sweElongation(double seconds) {
  double moon[6], sun[6];
  char error[AS_MAXCH];
  const double jd = julianDayUT(Date(seconds));
  EXPECT_GE(swe_calc_ut(jd, SE_MOON, 0, moon, error), 0) << error;
  EXPECT_GE(swe_calc_ut(jd, SE_SUN, 0, sun, error), 0) << error;
  return std::fmod(moon[0] - sun[0] + 720, 360);
}

// Every phase instant in [from, to), in time order: hourly steps, then halving
// down to a second.
inline std::vector<PhaseInstant> swePhaseInstants(double from, double to) {
  std::vector<PhaseInstant> out;
  const auto passed = [](double elongation, int phase) { return std::fmod(elongation - phase * 45 + 720, 360); };
  double t0 = from, e0 = sweElongation(from);
  while (t0 < to) {
    const double t1 = t0 + 3600, e1 = sweElongation(t1);
    for (int phase = 0; phase < 8; ++phase) {
      // Just before the phase the distance past it is near 360, just after near 0.
      if (!(passed(e0, phase) > 300 && passed(e1, phase) < 60)) continue;
      double lo = t0, hi = t1;
      while (hi - lo > 1) {
        const double mid = (lo + hi) / 2;
        (passed(sweElongation(mid), phase) > 180 ? lo : hi) = mid;
      }
      if (hi >= from && hi < to) out.push_back({phase, hi});
    }
    t0 = t1;
    e0 = e1;
  }
  return out;
}

}  // namespace tidewatch::testing
