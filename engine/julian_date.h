#pragma once
// Universal Time as modified Julian date and Julian centuries since J2000.0;
// no correction to a dynamical time scale.

#include <cmath>
#include <string>
#include <utility>

#include "engine/date_time.h"

namespace Skyreckon {

class JulianDate {
 public:
  explicit JulianDate(DateTime dateTime)
      : dateTime_(std::move(dateTime)), mjd_(mjdOf(dateTime_.timeIntervalSince1970)) {}

  static double mjdOf(double secondsSince1970) { return secondsSince1970 / 86400.0 + 40587.0; }
  static double centuryOf(double mjd) { return (mjd - 51544.5) / 36525.0; }
  // The whole second nearest a modified Julian date, halves away from zero.
  static double wholeSecondAt(double mjd) { return std::round((mjd - 40587.0) * 86400.0); }
  // julianCentury of atJulianCentury(t), without building the date.
  static double wholeSecondCentury(double t) { return centuryOf(mjdOf(wholeSecondAt(t * 36525.0 + 51544.5))); }

  const DateTime& dateTime() const { return dateTime_; }
  // Days since 1858-11-17 00:00 UTC.
  double mjd() const { return mjd_; }
  double julianCentury() const { return centuryOf(mjd_); }

  JulianDate atHour(double hours) const { return JulianDate(dateTime_.plusHours(hours)); }
  // Lands on a whole second, halves away from zero; keeps this zone.
  JulianDate atModifiedJulianDate(double mjd) const;
  JulianDate atJulianCentury(double t) const { return atModifiedJulianDate(t * 36525.0 + 51544.5); }

  // Radians in (-2 pi, 2 pi): the truncating remainder keeps the sign, so it
  // is negative whenever the polynomial is (every instant before 1998-09-20).
  // illegalArgumentError where the polynomial has no finite value.
  double getGreenwichMeanSiderealTime() const;
  // The sun's orbital angle from the day of the year, radians.
  double getTrueAnomaly() const;

  std::string description() const;

 private:
  DateTime dateTime_;
  double mjd_;
};

}  // namespace Skyreckon
