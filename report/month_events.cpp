#include "lunar/month_events.h"

#include "engine/moon_phase.h"
#include "engine/phase.h"
#include "engine/skyreckon_error.h"
#include "lunar/calendar_day.h"
#include "lunar/date_texts.h"
#include "lunar/moon_cycle.h"
#include "report/content_view.h"

namespace tidewatch {
namespace {

struct EventRow {
  const Skyreckon::Phase& phase;
  const char* image;
  const char* description;
};

const EventRow rows[] = {
    {Skyreckon::Phase::newMoon, "moonphase.new.moon", "New Moon"},
    {Skyreckon::Phase::waxingCrescent, "moonphase.waxing.crescent", "Waxing crescent"},
    {Skyreckon::Phase::firstQuarter, "moonphase.first.quarter", "First Quarter"},
    {Skyreckon::Phase::waxingGibbous, "moonphase.waxing.gibbous", "Waxing Gibbous"},
    {Skyreckon::Phase::fullMoon, "moonphase.full.moon", "Full Moon"},
    {Skyreckon::Phase::waningGibbous, "moonphase.waning.gibbous", "Waning Gibbous"},
    {Skyreckon::Phase::lastQuarter, "moonphase.last.quarter", "Last Quarter"},
    {Skyreckon::Phase::waningCrescent, "moonphase.waning.crescent", "Waning Crescent"},
};

Date asDate(const Skyreckon::MoonPhase& found) {
  return timeIntervalSince1970toDate(found.dateTime.toLocalDate().timeIntervalSince1970);
}

}  // namespace

void ContentView::getMonthEvents(const Skyreckon::DateTime& start) {
  auto& events = monthEvents();
  try {
    for (const EventRow& row : rows) {
      auto search = Skyreckon::MoonPhase::compute();
      search.phase(row.phase).on(start);
      const Date found = asDate(search.execute());
      events.emplace_back(row.image, row.description, found);
      if (!(row.phase == Skyreckon::Phase::fullMoon)) continue;

      // A second full moon in the same calendar month: search again from the
      // first day after this full moon's period.
      const std::int64_t month = getMonth(found);
      const std::int64_t year = getYear(found);
      const Date after = movedByDays(endOfFullMoonPeriod(found, 0), 1);
      const Date second = asDate(search.on(after).execute());
      if (getMonth(second) == month && getYear(second) == year) {
        events.emplace_back(row.image, row.description, second);
      }
    }
  } catch (const Skyreckon::SkyreckonError&) {
    // The list keeps what was found before the failed search.
  }
}

std::string ContentView::eventsTitle() const {
  const std::int64_t month = getMonthOf(theDate);
  const std::int64_t next = month >= 12 ? 1 : month + 1;
  return "Events for " + monthName(month, false) + "/" + monthName(next, false);
}

}  // namespace tidewatch
