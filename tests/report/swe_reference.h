#pragma once
// Swiss Ephemeris references for what the report shows, computed with the
// library and the textbook formulas, never with the program's engine.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <optional>
#include <vector>

#include "platform/foundation/date.h"
#include "report/ephemeris.h"

namespace tidewatch::testing {

// The first rise (or set) of the sun's or the moon's upper limb at or after
// `seconds`, nothing within `days`: the almanac's convention, the limb on a
// horizon lowered by 34 arc-minutes of refraction, so that a grazing sun at
// the end of the polar night does not hang on one refraction model. The
// library answers only about the day ahead, so a polar day or night is crossed
// a quarter day at a time.
inline std::optional<double> sweNextRiseOrSet(int body, bool rise, double seconds, double latitude, double longitude,
                                              int days = 60) {
  double geo[3] = {longitude, latitude, 0};
  char error[AS_MAXCH];
  const double jd = julianDayUT(Date(seconds));
  const int event = (rise ? SE_CALC_RISE : SE_CALC_SET) | SE_BIT_NO_REFRACTION;
  for (double from = jd; from < jd + days; from += 0.25) {
    double found = 0;
    const int result =
        swe_rise_trans_true_hor(from, body, nullptr, SEFLG_SWIEPH, event, geo, 0, 0, -34.0 / 60, &found, error);
    EXPECT_NE(result, ERR) << error;
    if (result == OK) return (found - 2440587.5) * 86400;
  }
  return std::nullopt;
}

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
