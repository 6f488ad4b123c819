#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/date_time.h"
#include "lunar/calendar_day.h"
#include "lunar/month_events.h"
#include "platform/foundation/formatters.h"
#include "report_fixture.h"

namespace tidewatch::testing {
namespace {

std::vector<std::string> fullMoonDays(const std::vector<monthEventsStruct>& events) {
  std::vector<std::string> days;
  for (const auto& e : events) {
    if (e.description == "Full Moon")
      days.push_back(platform::formatDate(e.date.timeIntervalSince1970(), "yyyy-MM-dd"));
  }
  return days;
}

TEST(GetMonthEvents, AMonthWithTwoFullMoonsListsBoth) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(utc(2023, 8, 15));
  Screen screen;
  monthEvents().clear();
  screen.view.getMonthEvents(Skyreckon::DateTime(2023, 8, 1, 0, 0, 0));

  ASSERT_EQ(monthEvents().size(), 9u);
  EXPECT_EQ(fullMoonDays(monthEvents()), (std::vector<std::string>{"2023-08-01", "2023-08-31"}));
  // Rows in search order, the second full moon right after the first.
  const std::vector<std::string> order = {"New Moon",       "Waxing crescent", "First Quarter",
                                          "Waxing Gibbous", "Full Moon",       "Full Moon",
                                          "Waning Gibbous", "Last Quarter",    "Waning Crescent"};
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(monthEvents()[i].description, order[i]) << i;
  EXPECT_EQ(monthEvents()[4].image, "moonphase.full.moon");
  EXPECT_EQ(monthEvents()[5].image, "moonphase.full.moon");
  for (const auto& e : monthEvents()) EXPECT_GE(e.date.timeIntervalSince1970(), utc(2023, 8, 1));
}

TEST(GetMonthEvents, FebruaryWithoutAFullMoonFindsMarchsTwo) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(utc(2018, 2, 15));
  Screen screen;
  monthEvents().clear();
  screen.view.getMonthEvents(Skyreckon::DateTime(2018, 2, 1, 0, 0, 0));
  EXPECT_EQ(fullMoonDays(monthEvents()), (std::vector<std::string>{"2018-03-02", "2018-03-31"}));
}

TEST(UpdateInfo, DecemberListsDecemberAndJanuaryInOrder) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(utc(2023, 12, 10, 12));
  Screen screen;
  screen.view.theDate = Date(utc(2023, 12, 10, 12));
  consoleLines([&] { screen.view.updateInfo(); });

  const auto& events = monthEvents();
  ASSERT_GE(events.size(), 16u);
  EXPECT_TRUE(
      std::is_sorted(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.date < b.date; }));
  EXPECT_GE(events.front().date.timeIntervalSince1970(), utc(2023, 12, 1));
  EXPECT_EQ(fullMoonDays(events).front(), "2023-12-27");
  EXPECT_EQ(getYearOf(events.back().date), 2024);
  EXPECT_EQ(screen.view.report.strMonthEvents, "");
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
