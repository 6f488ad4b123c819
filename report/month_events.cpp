#include "lunar/month_events.h"

#include "engine/device_zone.h"
#include "engine/moon_phase.h"
#include "engine/skyreckon_error.h"
#include "lunar/calendar_day.h"
#include "lunar/date_texts.h"
#include "lunar/phase_table.h"
#include "platform/foundation/device.h"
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
  const auto& rows = phaseTable();
  // The found dates depend on the range and, through the local date, on the
  // device; in the device's own zone not on the clock. The entries are made
  // anew each time, each with its own id.
  const std::uint64_t generation = platform::generation();
  const bool keep = &start.timeZone() == Skyreckon::deviceZone().get();
  if (keep && lastFound_.generation == generation && lastFound_.start == start.timeIntervalSince1970 &&
      lastFound_.end == end.timeIntervalSince1970) {
    for (const auto& [row, date] : lastFound_.found)
      events.emplace_back(std::string(rows[row].eventImage), std::string(rows[row].eventName), date);
    return;
  }
  lastFound_.generation = 0;
  std::vector<std::pair<std::size_t, Date>> found;
  try {
    for (std::size_t row = 0; row < rows.size(); ++row) {
      auto search = Skyreckon::MoonPhase::compute();
      search.phase(rows[row].phase).on(start);
      for (;;) {
        const Skyreckon::MoonPhase phase = search.execute();
        if (phase.dateTime.timeIntervalSince1970 >= end.timeIntervalSince1970) break;
        const Date date = asDate(phase);
        events.emplace_back(std::string(rows[row].eventImage), std::string(rows[row].eventName), date);
        found.emplace_back(row, date);
        const Skyreckon::DateTime next = phase.dateTime.plusDays(kPhaseReturnDays);
        if (next.timeIntervalSince1970 >= end.timeIntervalSince1970) break;
        search.on(next);
      }
    }
  } catch (const Skyreckon::SkyreckonError& e) {
    // The list keeps what was found before the failed search; nothing is kept
    // for the next call, which searches again.
    logSkipped("Rest of the month's events", e);
    return;
  }
  if (keep) lastFound_ = {start.timeIntervalSince1970, end.timeIntervalSince1970, generation, std::move(found)};
}

std::string ContentView::eventsTitle() const {
  const std::int64_t month = getMonthOf(theDate);
  const std::int64_t next = month >= 12 ? 1 : month + 1;
  return "Events for " + monthName(month, false) + "/" + monthName(next, false);
}

}  // namespace tidewatch
