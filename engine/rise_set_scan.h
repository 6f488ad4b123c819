#pragma once
// The hourly rise and set scan shared by the moon and the sun: sample a
// corrected height once an hour, fit a parabola through each three samples and
// take the first rising and the first setting zero within the limit.

#include <cmath>
#include <optional>
#include <string>

#include "engine/date_time.h"
#include "engine/julian_date.h"
#include "engine/quadratic_interpolation.h"
#include "engine/skyreckon_error.h"

namespace Skyreckon {

// "Optional(<description>)" or "nil".
std::string optionalText(const std::optional<DateTime>& dt);

// The instant `t` hours after `start`, when there is one.
inline std::optional<DateTime> instantAtHours(const JulianDate& start, const std::optional<double>& t) {
  if (!t) return std::nullopt;
  return start.atHour(*t).dateTime();
}

struct RiseSetScan {
  // Hours after the start.
  std::optional<double> rise, set, noon, nadir;
  bool alwaysUp = false;
  bool alwaysDown = false;
};

// Whatever the limit, the scan stops after ten Julian years of hours, past
// every event a place has (the sun at a pole rises once a year), with
// arithmeticError "Maximum number of iterations exceeded.".
inline constexpr double maxScanHours = 10 * 8766;

// h(t) is the corrected height t hours after the start, positive above the
// horizon. With withExtrema the scan also takes the first maximum (noon) and
// minimum (nadir) and goes on until it has all four.
template <typename H>
RiseSetScan scanRiseSet(double limitSeconds, bool withExtrema, H&& h) {
  RiseSetScan r;
  const double limitHours = limitSeconds / 3600;
  const double maxHours = std::ceil(limitHours);
  auto within = [&](double t) { return t >= 0 && t < limitHours; };
  auto takeRise = [&](double t) {
    if (!r.rise && within(t)) {
      r.rise = t;
      r.alwaysDown = false;
    }
  };
  auto takeSet = [&](double t) {
    if (!r.set && within(t)) {
      r.set = t;
      r.alwaysUp = false;
    }
  };

  double hour = 0;
  double yMinus = h(-1.0);
  double y0 = h(0.0);
  double yPlus = h(1.0);
  r.alwaysUp = y0 > 0;
  r.alwaysDown = !r.alwaysUp;

  while (hour <= maxHours) {
    if (hour > maxScanHours) throw SkyreckonError::arithmeticError("Maximum number of iterations exceeded.");
    const QuadraticInterpolation q(yMinus, y0, yPlus);
    if (q.numberOfRoots() == 1) {
      const double t = hour + q.root1();
      if (yMinus < 0)
        takeRise(t);
      else
        takeSet(t);
    } else if (q.numberOfRoots() == 2) {
      takeRise(hour + (q.ye() < 0 ? q.root2() : q.root1()));
      takeSet(hour + (q.ye() < 0 ? q.root1() : q.root2()));
    }
    if (withExtrema && std::abs(q.xe()) <= 1) {
      const double t = hour + q.xe();
      if (t >= 0) {
        if (q.isMaximum()) {
          if (!r.noon) r.noon = t;
        } else if (!r.nadir) {
          r.nadir = t;
        }
      }
    }
    if (r.rise && r.set && (!withExtrema || (r.noon && r.nadir))) break;
    hour += 1;
    yMinus = y0;
    y0 = yPlus;
    yPlus = h(hour + 1);
  }
  return r;
}

}  // namespace Skyreckon
