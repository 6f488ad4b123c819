/*
 * Finds moonrise and moonset by sampling the moon's corrected height once an hour through
 * scanRiseSet, then turning the hours found into instants counted from the builder's start.
 */
#include "engine/moon_times.h"

#include <cmath>

#include "engine/moon.h"
#include "engine/rise_set_scan.h"

namespace Skyreckon {

std::string MoonTimes::description() const {
  return "MoonTimes[rise=" + optionalText(rise) + ", set=" + optionalText(set) +
         ", alwaysUp=" + (alwaysUp ? "true" : "false") + ", alwaysDown=" + (alwaysDown ? "true" : "false") + "]";
}

// Refraction is fixed once, at zero altitude, because the heights it corrects are all taken at the
// horizon.
MoonTimesBuilder::MoonTimesBuilder() : refraction_(ExtendedMath::apparentRefraction(0)) {}

double MoonTimesBuilder::correctedMoonHeight(const JulianDate& jd) const {
  const Vector p = Moon::positionHorizontal(jd, latitudeRad(), longitudeRad());
  const double hc = ExtendedMath::parallax(height(), p.getR()) - refraction_ - Moon::angularRadius(p.getR());
  return p.getTheta() - hc;
}

MoonTimes MoonTimesBuilder::execute() const {
  const JulianDate jd = julianDate();
  // With false, no noon or nadir is sought, so the scan stops as soon as both rise and set are
  // found.
  const RiseSetScan scan = scanRiseSet(limit(), false, [&](double t) { return correctedMoonHeight(jd.atHour(t)); });
  auto at = [&](const std::optional<double>& t) { return instantAtHours(jd, t); };
  return {at(scan.rise), at(scan.set), scan.alwaysUp, scan.alwaysDown};
}

}  // namespace Skyreckon
