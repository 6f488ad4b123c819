/*
 * Tests the moon-cycle queries twice over. A fake moon with phases at fixed intervals lets period
 * bounds be checked to the second, and the real engine is checked within five minutes of known
 * times. Every fixture pins the device's zone and current instant, because bounds fall on local
 * midnights and a failed search falls back to the current instant. One test swaps the fake and the
 * zone partway through to show that earlier answers are not reused. Blue-moon tests capture stdout
 * because a true answer also prints its period.
 */
#include "lunar/moon_cycle.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/skyreckon_error.h"
#include "lunar/calendar_day.h"
#include "platform/foundation/device.h"
#include "tests/lunar/fake_moon_fixture.h"
#include "tests/lunar/lunar_fixture.h"

namespace tidewatch {
namespace {

using platform::DevicePin;

using testing::at;

constexpr double kFullMoon = 1706223600;  // 2024-01-25 23:00:00 UTC

// The current instant is pinned to 1700000000, so the fallback returned on engine errors is known.
class MoonCycleFake : public ::testing::Test {
 protected:
  MoonCycleFake() : search_(FakeMoon{kFullMoon}) { pin_.zone("UTC").locale("en_US").now(1700000000); }

  DevicePin pin_;
  PhaseSearchPin search_;
};

// At width 0 the period runs from midnight of the full-moon day to midnight of the day before the
// waning gibbous. A width n of 1 or more uses exact instants instead: the full moon moved n+1 days
// earlier and the waning gibbous moved n-1 days later. So width 7 opens 8 days before the 23:00
// full moon and closes 6 days after the waning gibbous.
TEST_F(MoonCycleFake, PeriodBoundsForEachWidth) {
  // Full moon 2024-01-25 23:00, waning gibbous 2024-01-29 15:48.
  struct Case {
    std::int64_t days;
    Date date;
    bool inside;
    const char* proves;
  };
  const Date lowerOf1 = at(2024, 1, 23, 23);
  const Date upperOf1 = at(2024, 1, 29, 15, 48);
  const Case cases[] = {
      {0, at(2024, 1, 25), true, "midnight of the full-moon day"},
      {0, at(2024, 1, 24, 23, 59, 59), false, "the second before"},
      {0, at(2024, 1, 28), true, "midnight of the day before the waning gibbous"},
      {0, at(2024, 1, 28, 12), false, "a time of day on the last day is past the midnight bound"},
      {0, at(2024, 1, 27, 23, 59, 59), true, "any time of the earlier days"},
      {0, at(2024, 1, 29), false, "midnight of the waning-gibbous day"},
      {-3, at(2024, 1, 28), true, "days below 0 are days 0"},
      {-3, at(2024, 1, 24, 12), false, "days below 0 are days 0"},
      {1, lowerOf1, true, "the full moon moved back two days"},
      {1, lowerOf1.addingTimeInterval(-1), false, "a second before it"},
      {1, upperOf1, true, "exactly the waning gibbous"},
      {1, upperOf1.addingTimeInterval(1), false, "a second past the upper bound"},
      {2, at(2024, 1, 22, 23), true, "the full moon moved back three days"},
      {2, at(2024, 1, 30, 15, 48), true, "the waning gibbous moved on a day"},
      {2, at(2024, 1, 30, 15, 48, 1), false, "a second past the upper bound"},
      {7, at(2024, 1, 17, 23), true, "the full moon moved back eight days"},
      {7, at(2024, 1, 17, 23, 0, 1), true, "just after the lower bound, where the search starts between two phases"},
      {7, at(2024, 1, 17, 22, 59, 59), false, "a second before the lower bound"},
      {7, at(2024, 2, 4, 15, 48), true, "the waning gibbous moved on six days"},
      {7, at(2024, 2, 4, 15, 48, 1), false, "a second past the upper bound"},
  };
  for (const auto& c : cases) EXPECT_EQ(isInFullPeriod(c.date, c.days), c.inside) << c.days << ": " << c.proves;
}

// New periods keep the same rules, using the new moon and the waxing crescent 3.7 days after it,
// so at width 0 the period ends at midnight two days after the new-moon day.
TEST_F(MoonCycleFake, NewMoonTwinUsesNewMoonAndWaxingCrescent) {
  // New moon 14.8 days before the full moon: 2024-01-11 03:48, waxing crescent 2024-01-14 20:36.
  EXPECT_TRUE(isInNewPeriod(at(2024, 1, 11), 0));
  EXPECT_FALSE(isInNewPeriod(at(2024, 1, 10, 23, 59, 59), 0));
  EXPECT_TRUE(isInNewPeriod(at(2024, 1, 13), 0));
  EXPECT_FALSE(isInNewPeriod(at(2024, 1, 13, 0, 0, 1), 0));
  EXPECT_TRUE(isInNewPeriod(at(2024, 1, 14, 20, 36), 1));
  EXPECT_FALSE(isInNewPeriod(at(2024, 1, 14, 20, 36, 1), 1));
  EXPECT_EQ(startOfNewMoonPeriod(at(2024, 1, 12, 18), 0), at(2024, 1, 11));
  EXPECT_EQ(endOfNewMoonPeriod(at(2024, 1, 12, 18), 0), at(2024, 1, 13));
  // nextNewMoon searches from the start of the date's day, so a new moon earlier that day is
  // returned. lastNewMoon gives the one a whole 29.5-day cycle before it.
  EXPECT_EQ(nextNewMoon(at(2024, 1, 11, 20)), at(2024, 1, 11, 3, 48));
  EXPECT_EQ(lastNewMoon(at(2024, 1, 11, 20)), at(2023, 12, 12, 15, 48));
}

// Inside the period, start and end are the same midnights at any time of day. Outside it, start
// gives the next day's midnight and end the previous day's, so start comes after end.
TEST_F(MoonCycleFake, StartAndEndOfThePeriod) {
  for (const Date d : {at(2024, 1, 25), at(2024, 1, 26, 13), at(2024, 1, 28, 23, 59, 59)}) {
    EXPECT_EQ(startOfFullMoonPeriod(d, 0), at(2024, 1, 25)) << d.timeIntervalSince1970();
    EXPECT_EQ(endOfFullMoonPeriod(d, 0), at(2024, 1, 28)) << d.timeIntervalSince1970();
  }
  EXPECT_EQ(startOfFullMoonPeriod(at(2024, 2, 10, 12), 0), at(2024, 2, 11)) << "outside: the next day";
  EXPECT_EQ(endOfFullMoonPeriod(at(2024, 2, 10, 12), 0), at(2024, 2, 9)) << "outside: the previous day";
}

// lastFullMoon skips a full moon on the date's own day, even one already past, and returns one on
// the previous day however late it fell.
TEST_F(MoonCycleFake, NextAndLastFullMoon) {
  EXPECT_EQ(nextFullMoon(at(2024, 1, 25, 23, 30)), at(2024, 1, 25, 23)) << "earlier than the date itself";
  EXPECT_EQ(nextFullMoon(at(2024, 1, 26)), FakeMoon{kFullMoon}.full(1));
  EXPECT_EQ(lastFullMoon(at(2024, 1, 26)), at(2024, 1, 25, 23)) << "the one late the previous day";
  EXPECT_EQ(lastFullMoon(at(2024, 1, 25, 23, 30)), FakeMoon{kFullMoon}.full(-1)) << "not the one on the date's own day";
  // A cycle after a 23:00 full moon is 11:00, so at 05:00 that day the next full moon is still
  // ahead and the last one is the previous cycle's.
  EXPECT_EQ(lastFullMoon(at(2024, 2, 24, 5, 0)), at(2024, 1, 25, 23)) << "one day short of a cycle later";
}

// The second full moon comes 29.5 days after the first and still falls in the same month. Its blue
// period runs from that day's midnight to midnight of its waning-gibbous day, so 23:00 the day
// before the waning gibbous is blue and noon on that day is not. Each true answer prints the
// bounds line.
TEST(MoonCycleBlueMoon, EveryDayOfTheSecondPeriodIsBlue) {
  DevicePin pin;
  pin.zone("UTC").locale("en_US").now(1700000000);
  // Full moons 2024-03-01 10:00 and 2024-03-30 22:00; the second's waning gibbous is 2024-04-03 14:48.
  PhaseSearchPin search(FakeMoon{1709287200});
  const char* const line = "--> BLUE  2024-03-30 00:00:00 +0000  to  2024-04-03 00:00:00 +0000\n";
  struct Case {
    Date date;
    bool blue;
  };
  const Case cases[] = {
      {at(2024, 3, 1, 12), false}, {at(2024, 3, 4, 12), false},  {at(2024, 3, 30, 12), true},
      {at(2024, 3, 31, 12), true}, {at(2024, 4, 1), true},       {at(2024, 4, 2, 23), true},
      {at(2024, 4, 3, 12), false}, {at(2024, 3, 29, 12), false},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(inBlueMoonPeriod(c.date), c.blue) << c.date.timeIntervalSince1970();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.blue ? line : "") << c.date.timeIntervalSince1970();
  }
}

// Answers asked again follow the search in place and the device's zone: a
// day and its period's bounds asked about before are asked anew after either
// changed alone.
TEST(MoonCycleAskedAgain, FollowsTheSearchAndTheZoneInPlace) {
  DevicePin pin;
  pin.locale("en_US").now(1700000000).zone("UTC");
  // 2024-02-29 23:30 UTC: the day before the full moon's in UTC, its own day in Tokyo.
  const Date lateOnTheEve = at(2024, 2, 29, 23, 30);
  constexpr double kMarch1 = 1709287200;  // full moon 2024-03-01 10:00 UTC, 19:00 in Tokyo
  struct Step {
    const char* zone;
    double fullMoon;
    bool inside;
  };
  const Step steps[] = {
      {"UTC", kMarch1, false},
      {"Asia/Tokyo", kMarch1, true},
      // Three days earlier: in Tokyo its period closed at the asked day's midnight.
      {"Asia/Tokyo", kMarch1 - 3 * 86400.0, false},
      {"UTC", kMarch1 - 3 * 86400.0, true},
      {"UTC", kMarch1, false},
  };
  std::optional<PhaseSearchPin> search;
  std::string zone = "UTC";
  double fullMoon = 0;
  std::set<std::vector<Date>> seenBounds;
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.zone) + " " + std::to_string(step.fullMoon));
    // Only what the step changes is put in place anew.
    if (zone != step.zone) pin.zone(zone = step.zone);
    if (fullMoon != step.fullMoon) {
      // The old pin is dropped before the new one is made, so the two never overlap.
      search.reset();
      search.emplace(FakeMoon{fullMoon = step.fullMoon});
    }
    // Asking twice checks that a second call, which could reuse a kept answer, agrees with the
    // changed setting.
    for (int asked = 0; asked < 2; ++asked) EXPECT_EQ(isInFullPeriod(lateOnTheEve, 0), step.inside) << asked;
    // The period's bounds, against a new thread's, which has kept nothing.
    const auto bounds = [&] {
      return std::vector<Date>{startOfFullMoonPeriod(lateOnTheEve, 0), endOfFullMoonPeriod(lateOnTheEve, 0),
                               startOfFullMoonPeriod(lateOnTheEve, 2)};
    };
    const std::vector<Date> fresh = std::async(std::launch::async, bounds).get();
    // This thread must match the fresh bounds on both asks, so nothing kept from an earlier step
    // can leak through.
    for (int asked = 0; asked < 2; ++asked) EXPECT_EQ(bounds(), fresh) << asked;
    // There are five steps, but the last goes back to the first step's zone and moon, so four
    // distinct sets of bounds are expected.
    seenBounds.insert(fresh);
  }
  // Each step moved the bounds.
  EXPECT_EQ(seenBounds.size(), 4u);
}

// With a search that throws, every membership test gives false and the next and last queries give
// the pinned 1700000000. A period start falls back to the next day's midnight, as it does for a
// day outside the period.
TEST_F(MoonCycleFake, EngineErrorsGiveFalseAndTheCurrentInstant) {
  PhaseSearchPin failing([](const Skyreckon::Phase&, const Skyreckon::DateTime&) -> Date {
    throw Skyreckon::SkyreckonError::arithmeticError("no root");
  });
  EXPECT_FALSE(isInFullPeriod(at(2024, 1, 26), 0));
  EXPECT_FALSE(isInNewPeriod(at(2024, 1, 12), 3));
  EXPECT_FALSE(inBlueMoonPeriod(at(2024, 1, 26)));
  EXPECT_EQ(nextFullMoon(at(2024, 1, 26)), Date(1700000000));
  EXPECT_EQ(lastNewMoon(at(2024, 1, 26)), Date(1700000000));
  EXPECT_EQ(startOfFullMoonPeriod(at(2024, 1, 26), 0), at(2024, 1, 27));
}

// The real engine, pinned to UTC. Published times (Swiss Ephemeris agrees to
// the second): full moon 2024-01-25 17:54, new moon 2024-01-11 11:57, waning
// gibbous 2024-01-29 20:43, waxing crescent 2024-01-14 18:13; full moons
// 2018-01-02 02:24 and 2018-01-31 13:27, waning gibbous 2018-02-03 21:49; full
// moon 2028-12-31 16:49, waning gibbous 2029-01-04 03:54.
constexpr double kEngineTolerance = 300;  // seconds
class MoonCycleEngine : public ::testing::Test {
 protected:
  MoonCycleEngine() { pin_.zone("UTC").locale("en_US").now(1700000000); }
  DevicePin pin_;
};

// On the engine's times the bounds come out as on the fake: a period ends at midnight of the day
// before the crescent or gibbous, and one second later is outside.
TEST_F(MoonCycleEngine, January2024Periods) {
  EXPECT_NEAR(nextFullMoon(at(2024, 1, 20, 15)).timeIntervalSince1970(),
              at(2024, 1, 25, 17, 54).timeIntervalSince1970(), kEngineTolerance);
  EXPECT_NEAR(nextNewMoon(at(2024, 1, 1)).timeIntervalSince1970(), at(2024, 1, 11, 11, 57).timeIntervalSince1970(),
              kEngineTolerance);
  struct Case {
    Date date;
    bool full, isNewPeriod;
  };
  const Case cases[] = {
      {at(2024, 1, 24, 12), false, false}, {at(2024, 1, 25), true, false},
      {at(2024, 1, 28), true, false},      {at(2024, 1, 28, 0, 0, 1), false, false},
      {at(2024, 1, 10, 23), false, false}, {at(2024, 1, 11), false, true},
      {at(2024, 1, 13), false, true},      {at(2024, 1, 13, 0, 0, 1), false, false},
      {at(2024, 1, 14), false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isInFullPeriod(c.date, 0), c.full) << c.date.timeIntervalSince1970();
    EXPECT_EQ(isInNewPeriod(c.date, 0), c.isNewPeriod) << c.date.timeIntervalSince1970();
  }
  EXPECT_EQ(startOfFullMoonPeriod(at(2024, 1, 27, 9), 0), at(2024, 1, 25));
  EXPECT_EQ(endOfFullMoonPeriod(at(2024, 1, 27, 9), 0), at(2024, 1, 28));
}

TEST_F(MoonCycleEngine, LastFullMoonIsTheMostRecentBeforeTheDay) {
  // A 31-day look-back from 26 January would answer 27 December 2023.
  EXPECT_NEAR(lastFullMoon(at(2024, 1, 26, 8)).timeIntervalSince1970(), at(2024, 1, 25, 17, 54).timeIntervalSince1970(),
              kEngineTolerance);
  // The date is two hours after that day's full moon, yet the answer is the previous month's.
  EXPECT_NEAR(lastFullMoon(at(2024, 1, 25, 20)).timeIntervalSince1970(),
              at(2023, 12, 27, 0, 33).timeIntervalSince1970(), kEngineTolerance)
      << "the full moon of the date's own day is not the last one";
  EXPECT_NEAR(lastNewMoon(at(2024, 1, 12)).timeIntervalSince1970(), at(2024, 1, 11, 11, 57).timeIntervalSince1970(),
              kEngineTolerance);
}

// With two full moons in one local month the second one's period is blue, while the first and days
// outside every period are not. Each blue answer prints one line, and the output is checked whole
// at the end.
TEST_F(MoonCycleEngine, BlueMoonIsTheSecondFullMoonOfTheLocalMonth) {
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(inBlueMoonPeriod(at(2018, 1, 31, 20)));
  EXPECT_FALSE(inBlueMoonPeriod(at(2018, 1, 2, 20))) << "the first of the month";
  EXPECT_FALSE(inBlueMoonPeriod(at(2018, 1, 20))) << "outside every period";
  EXPECT_TRUE(inBlueMoonPeriod(at(2028, 12, 31, 20)));
  EXPECT_FALSE(inBlueMoonPeriod(at(2029, 1, 30, 12)));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "--> BLUE  2018-01-31 00:00:00 +0000  to  2018-02-03 00:00:00 +0000\n"
            "--> BLUE  2028-12-31 00:00:00 +0000  to  2029-01-04 00:00:00 +0000\n");
}

TEST_F(MoonCycleEngine, BlueMoonFollowsTheDeviceZone) {
  pin_.zone("Asia/Tokyo");
  // Tokyo sees the full moon of 2028-12-31 16:48 UTC on 1 January, making 30 January its second.
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(inBlueMoonPeriod(at(2028, 12, 31, 20)));
  EXPECT_FALSE(inBlueMoonPeriod(at(2029, 1, 1, 20)));
  EXPECT_TRUE(inBlueMoonPeriod(at(2029, 1, 30, 20)));
  const std::string out = ::testing::internal::GetCapturedStdout();
  // The bounds print in UTC, so Tokyo's local midnight shows as 15:00 on the previous day.
  EXPECT_EQ(out.rfind("--> BLUE  2029-01-29 15:00:00 +0000  to  ", 0), 0u) << out;
  // 2 and 31 January 2018 are full-moon days in Tokyo too (11:24 and 22:27).
  ::testing::internal::CaptureStdout();
  // The line printed here is captured only to keep it off the console and is not checked.
  EXPECT_TRUE(inBlueMoonPeriod(at(2018, 1, 31, 23)));
  ::testing::internal::GetCapturedStdout();
}

}  // namespace
}  // namespace tidewatch
