#pragma once
// Swiss Ephemeris references for what the report shows, computed with the
// library and the textbook formulas, never with the program's engine.

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "platform/foundation/date.h"
#include "report/ephemeris.h"

namespace tidewatch::testing {

inline constexpr double kDegree = std::numbers::pi / 180;

// Apparent geocentric right ascension and declination, degrees.
struct RaDec {
  double ra, dec;
};

inline RaDec sweRaDec(int body, double seconds) {
  double out[6];
  char error[AS_MAXCH];
  EXPECT_GE(swe_calc_ut(julianDayUT(Date(seconds)), body, SEFLG_EQUATORIAL, out, error), 0) << error;
  return {out[0], out[1]};
}

// The moon's hour angle at a place, radians.
inline double sweMoonHourAngle(double seconds, double longitude) {
  return (swe_sidtime(julianDayUT(Date(seconds))) * 15 + longitude - sweRaDec(SE_MOON, seconds).ra) * kDegree;
}

// The moon's geometric altitude, degrees.
inline double sweMoonAltitude(double seconds, double latitude, double longitude) {
  const double dec = sweRaDec(SE_MOON, seconds).dec * kDegree, lat = latitude * kDegree;
  const double h = sweMoonHourAngle(seconds, longitude);
  return std::asin(std::sin(lat) * std::sin(dec) + std::cos(lat) * std::cos(dec) * std::cos(h)) / kDegree;
}

// The moon's geometric azimuth at a place, degrees clockwise from north.
inline double sweMoonAzimuth(double seconds, double latitude, double longitude) {
  const double dec = sweRaDec(SE_MOON, seconds).dec * kDegree, lat = latitude * kDegree;
  const double h = sweMoonHourAngle(seconds, longitude);
  // atan2 counts from south through west.
  const double fromSouth = std::atan2(std::sin(h), std::cos(h) * std::sin(lat) - std::tan(dec) * std::cos(lat));
  return std::fmod(fromSouth / kDegree + 540, 360);
}

// The parallactic angle: the zenith's position angle from celestial north
// through east, degrees.
inline double sweParallacticAngle(double seconds, double latitude, double longitude) {
  const double dec = sweRaDec(SE_MOON, seconds).dec * kDegree;
  const double h = sweMoonHourAngle(seconds, longitude);
  return std::atan2(std::sin(h), std::tan(latitude * kDegree) * std::cos(dec) - std::sin(dec) * std::cos(h)) / kDegree;
}

// The bright limb's position angle from celestial north through east, degrees.
inline double sweBrightLimbPositionAngle(double seconds) {
  const RaDec sun = sweRaDec(SE_SUN, seconds), moon = sweRaDec(SE_MOON, seconds);
  const double d0 = sun.dec * kDegree, d = moon.dec * kDegree, da = (sun.ra - moon.ra) * kDegree;
  return std::atan2(std::cos(d0) * std::sin(da),
                    std::sin(d0) * std::cos(d) - std::cos(d0) * std::sin(d) * std::cos(da)) /
         kDegree;
}

// a - b folded into (-180, 180].
inline double angleBetween(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d <= -180) d += 360;
  if (d > 180) d -= 360;
  return d;
}

// Where the bright limb points for a viewer facing the moon with the zenith
// up, degrees clockwise from up: position angles run counter-clockwise on the
// sky, so the angle from the zenith is turned over.
inline double sweBrightLimbOnScreen(double seconds, double latitude, double longitude) {
  return angleBetween(sweParallacticAngle(seconds, latitude, longitude), sweBrightLimbPositionAngle(seconds));
}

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
