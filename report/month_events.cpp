#include "lunar/month_events.h"

#include "engine/moon_phase.h"
#include "engine/skyreckon_error.h"
#include "lunar/calendar_day.h"
#include "lunar/date_texts.h"
#include "lunar/phase_table.h"
#include "report/content_view.h"
#include "report/report_log.h"

namespace tidewatch {
namespace {

// The same phase comes back 29.2 to 29.9 days later: a search from 29 days on
// finds the next one within its first step, and none can come sooner.
constexpr double kPhaseReturnDays = 29;

Date asDate(const Skyreckon::MoonPhase& found) {
  return timeIntervalSince1970toDate(found.dateTime.toLocalDate().timeIntervalSince1970);
}

}  // namespace

void ContentView::getMonthEvents(const Skyreckon::DateTime& start, const Skyreckon::DateTime& end) {
  auto& events = monthEvents();
  try {
    for (const PhaseRow& row : phaseTable()) {
      auto search = Skyreckon::MoonPhase::compute();
      search.phase(row.phase).on(start);
      for (;;) {
        const Skyreckon::MoonPhase found = search.execute();
        if (found.dateTime.timeIntervalSince1970 >= end.timeIntervalSince1970) break;
        events.emplace_back(std::string(row.eventImage), std::string(row.eventName), asDate(found));
        const Skyreckon::DateTime next = found.dateTime.plusDays(kPhaseReturnDays);
        if (next.timeIntervalSince1970 >= end.timeIntervalSince1970) break;
        search.on(next);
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
