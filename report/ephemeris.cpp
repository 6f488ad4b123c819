#include "report/ephemeris.h"

#include <swephexp.h>

namespace tidewatch {

double julianDayUT(Date at) { return at.timeIntervalSince1970() / 86400.0 + 2440587.5; }

BodyPosition SwissEphemeris::bodyPosition(Body body, Date at) {
  double xx[6] = {};
  // The return value and the error text are not used: without data files the
  // library answers from its analytic ephemeris rather than failing.
  swe_calc_ut(julianDayUT(at), static_cast<int32>(body), SEFLG_SPEED, xx, nullptr);
  return {xx[0], xx[1], xx[2], xx[3], xx[4], xx[5]};
}

double SwissEphemeris::ayanamsa(Date at) { return swe_get_ayanamsa(julianDayUT(at)); }

}  // namespace tidewatch
