#include "lunar/month_events.h"

#include "engine/date_time.h"
#include "engine/skyreckon_error.h"
#include "lunar/calendar_day.h"
#include "lunar/date_texts.h"
#include "lunar/moon_cycle.h"
#include "lunar/phase_table.h"
#include "report/content_view.h"
#include "report/report_log.h"

namespace tidewatch {
namespace {

// The same phase comes back 29.2 to 29.9 days later: a search from 29 days on
// finds the next one within its first step, and none can come sooner.
constexpr double kPhaseReturnDays = 29;

// The found instant's local date, read as the search start's zone reads it.
Date asDate(Date found, const Skyreckon::DateTime& start) {
  const Skyreckon::DateTime at(found.timeIntervalSince1970(), start.sharedTimeZone());
  return timeIntervalSince1970toDate(at.toLocalDate().timeIntervalSince1970);
}

}  // namespace

void ContentView::getMonthEvents(const Skyreckon::DateTime& start, const Skyreckon::DateTime& end) {
  auto& events = monthEvents();
  try {
    for (const PhaseRow& row : phaseTable()) {
      // Every day of a month searches from the same instants: the searches
      // are kept (phaseAtOrAfter).
      double from = start.timeIntervalSince1970;
      for (;;) {
        const Date found = phaseAtOrAfter(row.phase, Skyreckon::DateTime(from, start.sharedTimeZone()));
        if (found.timeIntervalSince1970() >= end.timeIntervalSince1970) break;
        events.emplace_back(std::string(row.eventImage), std::string(row.eventName), asDate(found, start));
        from = found.timeIntervalSince1970() + kPhaseReturnDays * 86400.0;
        if (from >= end.timeIntervalSince1970) break;
      }
    }
  } catch (const Skyreckon::SkyreckonError& e) {
    // The list keeps what was found before the failed search.
    logSkipped("Rest of the month's events", e);
  }
}

std::string ContentView::eventsTitle() const {
  const std::int64_t month = getMonthOf(theDate);
  const std::int64_t next = month >= 12 ? 1 : month + 1;
  return "Events for " + monthName(month, false) + "/" + monthName(next, false);
}

}  // namespace tidewatch
