#pragma once
// Full-moon and new-moon periods, the next and last full and new moon, and the
// blue moon, answered afresh from the engine's phase search on every call.
//
// True full-moon period: local midnight of the full moon's day up to local
// midnight of the day before the next waning gibbous (3 or 4 local days). The
// new-moon period likewise runs from the new moon to the day before the next
// waxing crescent. Widened by `days` (0 to 7) on each side, the bounds become
// exact instants: the full moon moved back days + 1 days, up to the waning
// gibbous moved by days - 1 days.

#include <cstdint>
#include <functional>

#include "engine/date_time.h"
#include "engine/phase.h"
#include "platform/foundation/date.h"

namespace tidewatch {

bool isInFullPeriod(Date date, std::int64_t days);
bool isInNewPeriod(Date date, std::int64_t days);

// Local midnight of the first / last day of the true period holding `date`;
// for a date outside every period, midnight of the next / previous day.
// A `days` of 1 or more first moves the start's search back days + 1 days.
Date startOfFullMoonPeriod(Date date, std::int64_t days);
Date endOfFullMoonPeriod(Date date, std::int64_t days);
Date startOfNewMoonPeriod(Date date, std::int64_t days);
Date endOfNewMoonPeriod(Date date, std::int64_t days);

// The first full (new) moon at or after local midnight of date's day: on a
// full-moon day this may be earlier than date itself. The current instant when
// the engine fails.
Date nextFullMoon(Date date);
Date nextNewMoon(Date date);

// The most recent full (new) moon strictly before local midnight of date's
// day, so never one on date's own day. The current instant when the engine fails.
Date lastFullMoon(Date date);
Date lastNewMoon(Date date);

// date's day lies in the true period of a full moon that is the second of its
// calendar month (both full moons judged by their local days). Prints
// "--> BLUE  <start>  to  <end>" for each true answer.
bool inBlueMoonPeriod(Date date);

// The first instant of `phase` at or after `start`, by the search in place;
// throws Skyreckon::SkyreckonError. Kept per phase and start.
Date phaseAtOrAfter(const Skyreckon::Phase& phase, const Skyreckon::DateTime& start);

// The first instant of `phase` at or after `start`; throws Skyreckon::SkyreckonError.
using PhaseSearch = std::function<Date(const Skyreckon::Phase& phase, const Skyreckon::DateTime& start)>;

// Replaces the engine's phase search while it lives (tests); pins nest.
class PhaseSearchPin {
 public:
  explicit PhaseSearchPin(PhaseSearch search);
  ~PhaseSearchPin();
  PhaseSearchPin(const PhaseSearchPin&) = delete;
  PhaseSearchPin& operator=(const PhaseSearchPin&) = delete;

 private:
  PhaseSearch saved_;
};

}  // namespace tidewatch
