#include "lunar/moon_cycle.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "engine/device_zone.h"
#include "engine/moon_phase.h"
#include "engine/skyreckon_error.h"
#include "lunar/calendar_day.h"
#include "lunar/date_texts.h"
#include "platform/foundation/console.h"
#include "platform/foundation/device_answers.h"

namespace tidewatch {
namespace {

using Skyreckon::Phase;

// The same searches come again and again: a report and its reminders ask for
// the same phases from the same instants, and every day of a month lists the
// month's events from its first day. The answer depends on the phase and the
// start instant alone (kept with the device's answers, a device change only
// costs searches again); only exact starts are taken, since a search from
// another start may land some seconds apart.
Date engineSearch(const Phase& phase, const Skyreckon::DateTime& start) {
  const auto search = [&] {
    return Date(Skyreckon::MoonPhase::compute().phase(phase).on(start).execute().dateTime.timeIntervalSince1970);
  };
  const std::pair<double, double> key{phase.angle(), start.timeIntervalSince1970};
  thread_local platform::DeviceAnswers<std::pair<double, double>, Date, 1024> found;
  return found.get(key, search, !std::isnan(key.first) && !std::isnan(key.second));
}

PhaseSearch& activeSearch() {
  static PhaseSearch search = engineSearch;
  return search;
}

// Counts the searches put in place: answers kept from another one are not taken.
std::atomic<std::uint64_t>& searchEpoch() {
  static std::atomic<std::uint64_t> epoch{0};
  return epoch;
}

// The engine instant of local midnight of date's day.
Skyreckon::DateTime midnightOf(Date date) {
  return Skyreckon::DateTime(static_cast<int>(getYearOf(date)), static_cast<int>(getMonthOf(date)),
                             static_cast<int>(getDayOf(date)), 0, 0, 0);
}

Date search(const Phase& phase, const Skyreckon::DateTime& start) { return activeSearch()(phase, start); }

// A cycle's opening phase and the phase that closes its period.
struct Twin {
  const Phase& opening;
  const Phase& closing;
};
const Twin kFull{Phase::fullMoon, Phase::waningGibbous};
const Twin kNew{Phase::newMoon, Phase::waxingCrescent};

bool searchedIsInPeriod(const Twin& twin, Date date, std::int64_t days) {
  try {
    const Skyreckon::DateTime start = midnightOf(movedByDays(date, -17));
    const Date opening = search(twin.opening, start);
    // From the opening phase itself: from the search start, a start between the
    // previous cycle's two phases would pair this opening with that cycle's close.
    const Date closing =
        search(twin.closing, Skyreckon::DateTime(opening.timeIntervalSince1970(), Skyreckon::deviceZone()));
    const Date lastDay = movedByDays(closing, -1);
    Date lower, upper;
    if (days <= 0) {
      lower = zeroTime(opening);
      upper = zeroTime(lastDay);
    } else {
      lower = movedByDays(opening, -(days + 1));
      upper = movedByDays(lastDay, days);
    }
    return lower <= date && date <= upper;
  } catch (const Skyreckon::SkyreckonError&) {
    return false;
  }
}

// A report, its reminders and the walks to a period's bounds ask about the
// same days on every refresh. The answer depends on the day, the device (its
// zone places midnights) and the search in place.
bool isInPeriod(const Twin& twin, Date date, std::int64_t days) {
  thread_local platform::DeviceAnswers<std::tuple<std::uint64_t, const Twin*, double, std::int64_t>, bool> answers;
  const double seconds = date.timeIntervalSince1970();
  return answers.get(
      {searchEpoch().load(), &twin, seconds, days}, [&] { return searchedIsInPeriod(twin, date, days); },
      !std::isnan(seconds));
}

Date walkedStart(const Twin& twin, Date date, std::int64_t days) {
  Date h = zeroTime(date);
  if (days >= 1) h = zeroTime(movedByDays(h, -(days + 1)));
  // Cut again after each step: a step onto a day without a midnight lands after it.
  while (isInPeriod(twin, h, 0)) h = zeroTime(movedByDays(h, -1));
  return zeroTime(movedByDays(h, 1));
}

Date walkedEnd(const Twin& twin, Date date) {
  Date e = zeroTime(date);
  while (isInPeriod(twin, e, 0)) e = zeroTime(movedByDays(e, 1));
  return zeroTime(movedByDays(e, -1));
}

// A period's bounds are walked to a day at a time; the reminders ask for the
// same ones on every refresh, so they are kept as the days' answers are.
Date periodBound(bool start, const Twin& twin, Date date, std::int64_t days) {
  thread_local platform::DeviceAnswers<std::tuple<std::uint64_t, bool, const Twin*, double, std::int64_t>, Date>
      answers;
  const double seconds = date.timeIntervalSince1970();
  return answers.get(
      {searchEpoch().load(), start, &twin, seconds, days},
      [&] { return start ? walkedStart(twin, date, days) : walkedEnd(twin, date); }, !std::isnan(seconds));
}

Date startOfPeriod(const Twin& twin, Date date, std::int64_t days) { return periodBound(true, twin, date, days); }
Date endOfPeriod(const Twin& twin, Date date) { return periodBound(false, twin, date, 0); }

Date next(const Phase& phase, Date date) {
  try {
    return search(phase, midnightOf(zeroTime(date)));
  } catch (const Skyreckon::SkyreckonError&) {
    return Date::now();
  }
}

Date last(const Phase& phase, Date date) {
  try {
    const Date midnight = zeroTime(date);
    // 31 days back always holds one (cycles last under 30 days); then step to
    // the newest one before midnight.
    Date found = search(phase, midnightOf(movedByDays(midnight, -31)));
    for (;;) {
      const Date after =
          search(phase, Skyreckon::DateTime(found.timeIntervalSince1970() + 86400.0, Skyreckon::deviceZone()));
      if (after >= midnight) return found;
      found = after;
    }
  } catch (const Skyreckon::SkyreckonError&) {
    return Date::now();
  }
}

}  // namespace

bool isInFullPeriod(Date date, std::int64_t days) { return isInPeriod(kFull, date, days); }
bool isInNewPeriod(Date date, std::int64_t days) { return isInPeriod(kNew, date, days); }

Date startOfFullMoonPeriod(Date date, std::int64_t days) { return startOfPeriod(kFull, date, days); }
Date endOfFullMoonPeriod(Date date, std::int64_t /*days*/) { return endOfPeriod(kFull, date); }
Date startOfNewMoonPeriod(Date date, std::int64_t days) { return startOfPeriod(kNew, date, days); }
Date endOfNewMoonPeriod(Date date, std::int64_t /*days*/) { return endOfPeriod(kNew, date); }

Date nextFullMoon(Date date) { return next(Phase::fullMoon, date); }
Date nextNewMoon(Date date) { return next(Phase::newMoon, date); }
Date lastFullMoon(Date date) { return last(Phase::fullMoon, date); }
Date lastNewMoon(Date date) { return last(Phase::newMoon, date); }

bool inBlueMoonPeriod(Date date) {
  const Date day = zeroTime(date);
  if (!isInFullPeriod(day, 0)) return false;
  const Date start = zeroTime(startOfFullMoonPeriod(day, 0));
  const Date prev = zeroTime(lastFullMoon(start));
  if (getMonth(prev) != getMonth(start) || getYear(prev) != getYear(start)) return false;
  if (!(prev < start)) return false;
  const Date end = zeroTime(movedByDays(zeroTime(endOfFullMoonPeriod(start, 0)), 1));
  // Items joined by single blanks; "--> BLUE " ends in one, hence two.
  platform::printLine("--> BLUE  " + dateDescription(start) + "  to  " + dateDescription(end));
  return true;
}

Date phaseAtOrAfter(const Phase& phase, const Skyreckon::DateTime& start) { return search(phase, start); }

PhaseSearchPin::PhaseSearchPin(PhaseSearch search) : saved_(std::move(activeSearch())) {
  activeSearch() = std::move(search);
  ++searchEpoch();
}

PhaseSearchPin::~PhaseSearchPin() {
  activeSearch() = std::move(saved_);
  ++searchEpoch();
}

}  // namespace tidewatch
