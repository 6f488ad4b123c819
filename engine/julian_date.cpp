/*
 * Sidereal time, a day-of-year anomaly and a readable form for JulianDate, each derived from the
 * stored modified Julian date or its DateTime.
 */
#include "engine/julian_date.h"

#include <cmath>

#include "engine/extended_math.h"
#include "engine/skyreckon_error.h"
#include "platform/foundation/formatters.h"

namespace Skyreckon {

JulianDate JulianDate::atModifiedJulianDate(double mjd) const {
  // Rounds to a whole second and reuses this date's zone, so fields of the new date read in the
  // same zone.
  return JulianDate(DateTime(wholeSecondAt(mjd), dateTime_.sharedTimeZone()));
}

double JulianDate::getGreenwichMeanSiderealTime() const {
  const double mjd0 = std::floor(mjd_);
  // ut is the seconds since the UT midnight, taken from the fractional part of the MJD.
  const double ut = (mjd_ - mjd0) * 86400.0;
  // 51544.5 is the MJD of J2000.0 and 36525 days make a Julian century; t0 is counted at midnight,
  // t at the instant.
  const double t0 = (mjd0 - 51544.5) / 36525.0;
  const double t = (mjd_ - 51544.5) / 36525.0;
  // Sidereal seconds.
  const double gmst = 24110.54841 + 8640184.812866 * t0 + 1.0027379093 * ut + (0.093104 - 6.2e-6 * t) * t * t;
  // The cubic term overflows beyond about 1e114 s; NaN and infinite instants never had a value.
  if (!std::isfinite(gmst)) {
    throw SkyreckonError::illegalArgumentError("Instant out of range for sidereal time: " +
                                               tidewatch::platform::shortestText(dateTime_.timeIntervalSince1970) +
                                               " s");
  }
  // 86400 sidereal seconds make one full turn of 2π radians.
  return (ExtendedMath::pi2 / 86400.0) * std::fmod(gmst, 86400.0);
}

double JulianDate::getTrueAnomaly() const {
  // Example: day 5 gives 0; day 96 gives 2π · 91 / 365.256363 ≈ 1.565 rad.
  return ExtendedMath::pi2 * ExtendedMath::frac((dateTime_.getDayOfYear() - 5) / 365.256363);
}

std::string JulianDate::description() const {
  using tidewatch::platform::shortestText;
  // Each part is a remainder of the whole MJD scaled, so the hours, minutes and seconds are those
  // within the day.
  return shortestText(mjd_) + "d " + shortestText(std::fmod(mjd_ * 24, 24)) + "h " +
         shortestText(std::fmod(mjd_ * 24 * 60, 60)) + "m " + shortestText(std::fmod(mjd_ * 24 * 60 * 60, 60)) + "s";
}

}  // namespace Skyreckon
