#include "engine/moon_phase.h"

#include <cmath>
#include <numbers>

#include "engine/moon.h"
#include "engine/pegasus.h"
#include "engine/skyreckon_error.h"
#include "engine/sun.h"
#include "platform/foundation/formatters.h"

namespace Skyreckon {

std::string MoonPhase::description() const {
  return "MoonPhase[dateTime=" + dateTime.description() + ", distance=" + tidewatch::platform::shortestText(distance) +
         "km]";
}

double MoonPhaseBuilder::moonphase(double t) const {
  // Both bodies at whole seconds, as JulianDate::atJulianCentury would place
  // them, the sun as seen one light time earlier. Only the longitudes count,
  // so the sun's distance and its calendar day are left out.
  const double sun = Sun::eclipticLongitude(JulianDate::wholeSecondCentury(t - sunLightTimeTau_));
  const double moon = Moon::eclipticLongitude(JulianDate::wholeSecondCentury(t));
  double d = moon - sun - phase_;
  // One remainder instead of adding turns: a huge or infinite target would
  // never get there. Exact, so a target within a turn gives the same value.
  if (d < 0) {
    d = std::fmod(d, ExtendedMath::pi2);
    if (d < 0) d += ExtendedMath::pi2;
  }
  return std::fmod(d + std::numbers::pi, ExtendedMath::pi2) - std::numbers::pi;
}

namespace {
constexpr int maxSteps = 12;  // 84 days, nearly three synodic months
}  // namespace

MoonPhase MoonPhaseBuilder::execute() const {
  const JulianDate jd = julianDate();
  constexpr double step = 7.0 / 36525.0;                 // 7 days in Julian centuries
  constexpr double accuracy = 30.0 / 86400.0 / 36525.0;  // 30 s
  double t0 = jd.julianCentury();
  double t1 = t0 + step;
  double y0 = moonphase(t0);
  double y1 = moonphase(t1);
  // Skip intervals without a zero and the one where the value jumps from
  // near +pi to near -pi; the accepted one holds the rising zero. A month
  // needs at most five steps; far outside the series' range (or where a step
  // no longer moves the time) none may ever qualify.
  for (int steps = 0; y0 * y1 > 0 || y1 < y0; ++steps) {
    if (steps == maxSteps) throw SkyreckonError::arithmeticError("Maximum number of iterations exceeded.");
    t0 = t1;
    y0 = y1;
    t1 += step;
    y1 = moonphase(t1);
  }
  const double root = Pegasus::calculate(t0, t1, accuracy, [this](double t) { return moonphase(t); });
  const JulianDate date = jd.atJulianCentury(root);
  const double distance = Moon::positionEquatorial(date).getR();
  return {date.dateTime(), distance};
}

}  // namespace Skyreckon
