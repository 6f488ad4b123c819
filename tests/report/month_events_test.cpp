#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/date_time.h"
#include "lunar/calendar_day.h"
#include "lunar/date_texts.h"
#include "lunar/month_events.h"
#include "platform/foundation/formatters.h"
#include "report_fixture.h"
#include "swe_reference.h"

namespace tidewatch::testing {
namespace {

struct MonthPairCase {
  const char* name;
  const char* zone;
  int year, month, day;  // the chosen day, at noon local time
};

// Each phase's description and symbol, by its number of eighths past the new moon.
const std::pair<const char*, const char*> kPhaseRows[] = {
    {"New Moon", "moonphase.new.moon"},           {"Waxing crescent", "moonphase.waxing.crescent"},
    {"First Quarter", "moonphase.first.quarter"}, {"Waxing Gibbous", "moonphase.waxing.gibbous"},
    {"Full Moon", "moonphase.full.moon"},         {"Waning Gibbous", "moonphase.waning.gibbous"},
    {"Last Quarter", "moonphase.last.quarter"},   {"Waning Crescent", "moonphase.waning.crescent"},
};

// The events shown for the month of (year, month) and the next, from local
// midnight of its first day to that of the month after, against the
// library's phases in that range: each phase once, in order, within minutes.
void expectTheLibrarysPhases(int year, int month) {
  const double from = dateFrom(1, month, year, 0, 0, 0).timeIntervalSince1970();
  const double to = dateFrom(1, month + 2, year, 0, 0, 0).timeIntervalSince1970();
  const std::vector<PhaseInstant> want = swePhaseInstants(from, to);
  const auto& events = monthEvents();
  ASSERT_EQ(events.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    const std::string when = dateStr(Date(want[i].seconds)) + " " + timeStr(Date(want[i].seconds));
    EXPECT_EQ(events[i].description, kPhaseRows[want[i].phase].first) << when;
    EXPECT_EQ(events[i].image, kPhaseRows[want[i].phase].second) << when;
    // The engine's series against the library: a few minutes.
    EXPECT_NEAR(events[i].date.timeIntervalSince1970(), want[i].seconds, 600) << when;
    EXPECT_GE(events[i].date.timeIntervalSince1970(), from) << when;
    EXPECT_LT(events[i].date.timeIntervalSince1970(), to) << when;
  }
}

TEST(UpdateInfo, EveryPhaseOfTheMonthAndTheNextOnce) {
  const MonthPairCase cases[] = {
      // New moons on 1 and 30 December: the second one was missing.
      {"December/January", "Europe/London", 2024, 12, 10},
      {"two new moons, far east", "Australia/Sydney", 2024, 12, 31},
      // A waning crescent on 1 and 30 August.
      {"August/September", "UTC", 2024, 8, 15},
      // Full moons on 1 August and, in New York, on the evening of 30 August.
      {"two full moons", "America/New_York", 2023, 8, 1},
      {"February/March, leap year", "Asia/Tokyo", 2024, 2, 29},
      // No full moon in February; two in March.
      {"February/March, common year", "UTC", 2018, 2, 1},
      {"January/February across the date line", "Pacific/Kiritimati", 2018, 1, 31},
  };
  for (const MonthPairCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::DevicePin pin;
    pin.zone(c.zone).locale("en_US").now(utc(c.year, c.month, c.day));
    Screen screen;
    screen.view.theDate = dateFrom(c.day, c.month, c.year, 12, 0, 0);
    consoleLines([&] { screen.view.updateInfo(); });
    expectTheLibrarysPhases(c.year, c.month);
    EXPECT_EQ(screen.view.report.strMonthEvents, "");
  }
}

// What one screen shows while its days change, against the library's phases
// for each day's month and the next: a month searched again gives its own
// events, never the last month's, also after the zone changed, and each
// report's entries are new entries.
TEST(UpdateInfo, StepsBetweenMonthsShowEachMonthsOwnEvents) {
  struct Step {
    const char* zone;
    int year, month, day;
  };
  const Step steps[] = {
      {"Europe/London", 2024, 12, 30},
      {"Europe/London", 2024, 12, 31},
      {"Europe/London", 2025, 1, 1},
      {"Europe/London", 2024, 12, 31},
      // The same day after the zone changed: another month's range.
      {"Pacific/Auckland", 2024, 12, 31},
      {"Pacific/Auckland", 2025, 1, 1},
      // UTC shares London's midnights in winter: the same range, another device.
      {"Europe/London", 2025, 1, 1},
      {"UTC", 2025, 1, 1},
  };
  platform::DevicePin pin;
  pin.locale("en_US").now(utc(2024, 12, 20));
  Screen stepping;
  std::vector<Uuid> shownIds;
  std::string zone;
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.zone) + " " + std::to_string(step.year) + "-" + std::to_string(step.month) + "-" +
                 std::to_string(step.day));
    // The device changes only with the zone, as on a machine.
    if (zone != step.zone) pin.zone(zone = step.zone);
    stepping.view.theDate = dateFrom(step.day, step.month, step.year, 12, 0, 0);
    consoleLines([&] { stepping.view.updateInfo(); });
    expectTheLibrarysPhases(step.year, step.month);
    for (const auto& event : monthEvents()) {
      EXPECT_EQ(std::count(shownIds.begin(), shownIds.end(), event.id()), 0) << event.description;
      shownIds.push_back(event.id());
    }
  }
}

TEST(EventsTitle, NamesTheMonthAndTheNext) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(utc(2024, 1, 1));
  const std::pair<double, const char*> cases[] = {
      {utc(2023, 12, 31, 23, 59), "Events for December/January"},
      {utc(2024, 5, 1), "Events for May/June"},
      {utc(2024, 1, 15), "Events for January/February"},
  };
  Screen screen;
  for (const auto& [at, want] : cases) {
    screen.view.theDate = Date(at);
    EXPECT_EQ(screen.view.eventsTitle(), want);
  }
}

}  // namespace
}  // namespace tidewatch::testing
