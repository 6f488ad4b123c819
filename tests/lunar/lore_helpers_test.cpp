/*
 * Checks the small text and number helpers behind the lunar lore, each against a table of edge
 * cases: NaN, infinity, zero divisors and out-of-range angles. The message tests seed the shared
 * random source first so their counts repeat from run to run. The month-events test empties the
 * shared list before and after, so it leaves nothing behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>

#include "lunar/clamp.h"
#include "lunar/compass.h"
#include "lunar/hemisphere.h"
#include "lunar/messages.h"
#include "lunar/month_events.h"
#include "lunar/percent.h"
#include "lunar/random_source.h"

namespace tidewatch {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// -1 is plural too, since only exactly 1 takes the singular.
TEST(StrDays, SingularOnlyForExactlyOne) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {1, "1 day"}, {0, "0 days"}, {2, "2 days"}, {-1, "-1 days"}, {12345, "12345 days"}};
  for (const auto& [n, want] : cases) EXPECT_EQ(strDays(n), want);
}

// The sectors are not equal in width: E spans only about 81 to 101 degrees, while NE spans 10 to
// just over 80. Bearings below 0 or above 360, and NaN, all come back as North.
TEST(GetDirection, EveryBearingHasItsSector) {
  struct Case {
    double bearing;
    const char* brief;
    const char* full;
  };
  const Case cases[] = {
      {9.99, "N", "North"},   {10, "NE", "North East"}, {80, "NE", "North East"},  {80.5, "NE", "North East"},
      {81, "E", "East"},      {100.5, "E", "East"},     {101, "SE", "South East"}, {170.9, "SE", "South East"},
      {185, "S", "South"},    {190.5, "S", "South"},    {191, "SW", "South West"}, {260.5, "SW", "South West"},
      {270, "W", "West"},     {280.5, "W", "West"},     {281, "NW", "North West"}, {350, "NW", "North West"},
      {350.01, "N", "North"}, {0, "N", "North"},        {-90, "N", "North"},       {400, "N", "North"},
      {kNaN, "N", "North"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(getDirection(c.bearing, true), c.brief) << c.bearing;
    EXPECT_EQ(getDirection(c.bearing, false), c.full) << c.bearing;
  }
  // No gap anywhere: a tenth-degree sweep changes sector only at the eight known edges.
  int changes = 0;
  std::string last = getDirection(0, true);
  for (int tenth = 1; tenth < 3600; ++tenth) {
    const std::string now = getDirection(tenth / 10.0, true);
    changes += now != last;
    last = now;
  }
  // Eight changes over the sweep mean that no sector splits or comes back a second time. The step
  // back to North after 350 is one of the eight changes.
  EXPECT_EQ(changes, 8);
}

// getPercentDouble rounds to two places, so 1/3 gives 33.33, and getPercent rounds to a whole
// number, so 1/8 gives 12.5 and then 13. Both keep the result between 0 and 100. A zero whole
// gives 100 for a positive part and 0 for a zero or negative part. NaN, and infinity over
// infinity, give 0.
TEST(Percent, HeldWithinZeroAndHundred) {
  struct Case {
    double part, whole, want;
    std::int64_t whole_percent;
  };
  const Case cases[] = {
      {1, 3, 33.33, 33}, {1, 8, 12.5, 13}, {-5, 10, 0, 0},    {30, 10, 100, 100}, {0, 0, 0, 0},
      {1, 0, 100, 100},  {-1, 0, 0, 0},    {2, 3, 66.67, 67}, {kNaN, 1, 0, 0},    {kInf, kInf, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(getPercentDouble(c.part, c.whole), c.want) << c.part << "/" << c.whole;
    EXPECT_EQ(getPercent(c.part, c.whole), c.whole_percent) << c.part << "/" << c.whole;
  }
}

// Northern means a latitude from 0 to 90 inclusive; anything below 0, above 90 or NaN is not
// northern.
TEST(Hemisphere, EquatorIsNorthern) {
  const std::pair<double, bool> cases[] = {{0, true},     {-0.0001, false}, {90, true},
                                           {90.5, false}, {51.5, true},     {kNaN, false}};
  for (const auto& [lat, want] : cases) EXPECT_EQ(inNorthernHem(lat), want) << lat;
}

// The arguments are the lower bound, the upper bound, then the value. With crossed bounds, as in
// clamp(5, 3, 4), the lower bound wins. NaN comes back as the lower bound, and strings clamp by
// ordinary string comparison.
TEST(Clamp, BoundsFirstValueLast) {
  EXPECT_EQ(clamp(0, 90, 95), 90);
  EXPECT_EQ(clamp(0, 90, -3), 0);
  EXPECT_EQ(clamp(0, 90, 45), 45);
  EXPECT_EQ(clamp(5, 3, 4), 5);
  EXPECT_EQ(clamp(0.0, 90.0, kNaN), 0.0);
  EXPECT_EQ(clamp<std::string>("b", "d", "z"), "d");
}

// 8000 draws give each of the eight evil texts an expected 1000, and the test asks only for more
// than 500. The good texts are weighted: the first must fall between 3600 and 4400 draws, and the
// other two above 1600 each.
TEST(Messages, EveryTextComesUpAndTheGoodOneHalfTheTime) {
  seedRandomSource(20240125);
  std::map<std::string, int> evil;
  std::map<std::string, int> good;
  constexpr int kDraws = 8000;
  for (int i = 0; i < kDraws; ++i) {
    ++evil[randomEvilMessage()];
    ++good[randomGoodMessage()];
  }
  const std::set<std::string> evilTexts = {
      "Look out, everyone's gone cuckoo!", "Beware, it's utter mayhem!", "Stay in, everyone's gone mad!",
      "It's absolutely insane out there!", "Watch those crazy fools!",   "Let the madness begin!",
      "Everyone is nuts today!",           "Run for the hills!",
  };
  std::set<std::string> seen;
  for (const auto& [text, n] : evil) {
    seen.insert(text);
    EXPECT_GT(n, kDraws / 8 / 2) << text;
  }
  // Matching the whole list also shows that no text outside it came up.
  EXPECT_EQ(seen, evilTexts);
  seen.clear();
  for (const auto& entry : good) seen.insert(entry.first);
  ASSERT_EQ(seen, (std::set<std::string>{"Nothing out of the ordinary to worry about", "Relax, enjoy the peace",
                                         "Breathe easy, normal madness today"}));
  const int common = good["Nothing out of the ordinary to worry about"];
  EXPECT_GT(common, kDraws * 45 / 100);
  EXPECT_LT(common, kDraws * 55 / 100);
  EXPECT_GT(good["Relax, enjoy the peace"], kDraws / 5);
  EXPECT_GT(good["Breathe easy, normal madness today"], kDraws / 5);
}

// Reseeding replays the same sequence even with good and evil draws interleaved, so both kinds
// draw from one source.
TEST(Messages, SeededSourceRepeatsItsDraws) {
  seedRandomSource(7);
  const std::string first = randomEvilMessage() + randomGoodMessage() + randomEvilMessage();
  seedRandomSource(7);
  EXPECT_EQ(randomEvilMessage() + randomGoodMessage() + randomEvilMessage(), first);
}

TEST(Messages, NewMoonTexts) {
  EXPECT_EQ(newMoonScientifically.size(), 137u);
  EXPECT_EQ(newMoonSpiritually.size(), 128u);
  EXPECT_TRUE(newMoonScientifically.starts_with("The sun & moon are on the same side of the Earth."));
  EXPECT_TRUE(newMoonSpiritually.starts_with("Spiritually: Represents menstrual cycle."));
  EXPECT_NE(newMoonScientifically.back(), '.');
  EXPECT_NE(newMoonSpiritually.back(), '.');
}

// Each construction makes a new id even from identical fields, while a copy keeps the id and holds
// its own description.
TEST(MonthEvents, EntriesKeepTheirOwnIds) {
  const Date d(1706140800);
  monthEventsStruct a("moon.fill", "Full moon", d);
  const monthEventsStruct b("moon.fill", "Full moon", d);
  EXPECT_NE(a.id(), b.id());
  const monthEventsStruct copy = a;
  EXPECT_EQ(copy.id(), a.id());
  a.description = "changed";
  EXPECT_EQ(copy.description, "Full moon");
  const std::string text = a.id().toString();
  // The id prints as 36 characters: its 16 bytes in uppercase hex, with a dash before bytes 4, 6,
  // 8 and 10, giving groups of 8, 4, 4, 4 and 12.
  ASSERT_EQ(text.size(), 36u);
  std::string hex;
  for (std::size_t i = 0; i < a.id().bytes.size(); ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", a.id().bytes[i]);
    hex += (i == 4 || i == 6 || i == 8 || i == 10) ? std::string("-") + pair : std::string(pair);
  }
  EXPECT_EQ(text, hex);
  // The version digit 4 and a variant digit of 8, 9, A or B are the marks of a version-4 UUID.
  EXPECT_EQ(text[14], '4');
  EXPECT_TRUE(std::set<char>({'8', '9', 'A', 'B'}).count(text[19]));

  // monthEvents() returns one shared list, so it is emptied before use and again at the end.
  monthEvents().clear();
  monthEvents().push_back(a);
  EXPECT_EQ(monthEvents().size(), 1u);
  EXPECT_EQ(monthEvents().front().id(), a.id());
  monthEvents().clear();
}

}  // namespace
}  // namespace tidewatch
