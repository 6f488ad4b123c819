#include "lunar/month_events.h"

#include "engine/moon_phase.h"
#include "engine/skyreckon_error.h"
#include "lunar/calendar_day.h"
#include "lunar/date_texts.h"
#include "lunar/moon_cycle.h"
#include "lunar/phase_table.h"
#include "report/content_view.h"
#include "report/report_log.h"

namespace tidewatch {
namespace {

Date asDate(const Skyreckon::MoonPhase& found) {
  return timeIntervalSince1970toDate(found.dateTime.toLocalDate().timeIntervalSince1970);
}

}  // namespace

void ContentView::getMonthEvents(const Skyreckon::DateTime& start) {
  auto& events = monthEvents();
  try {
    for (const PhaseRow& row : phaseTable()) {
      auto search = Skyreckon::MoonPhase::compute();
      search.phase(row.phase).on(start);
      const Date found = asDate(search.execute());
      events.emplace_back(std::string(row.eventImage), std::string(row.eventName), found);
      if (row.code != isFull) continue;

      // A second full moon in the same calendar month: search again from the
      // first day after this full moon's period.
      const std::int64_t month = getMonth(found);
      const std::int64_t year = getYear(found);
      const Date after = movedByDays(endOfFullMoonPeriod(found, 0), 1);
      const Date second = asDate(search.on(after).execute());
      if (getMonth(second) == month && getYear(second) == year) {
        events.emplace_back(std::string(row.eventImage), std::string(row.eventName), second);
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
