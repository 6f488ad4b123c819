/*
 * Checks the full-moon name and tint lookups against a regular fake moon whose period is known to
 * the minute. That period runs from the full-moon day up to the day before the waning gibbous. The
 * fixture pins the device to UTC and keeps a PhaseSearchPin holding the fake alive for each test,
 * so getFullMoonName and getMoonColor run on the fake's phases. Table tests read fullMoonNameFor
 * directly. The last test checks the Color arithmetic that the tint tables are built from.
 */
#include "lunar/full_moon_names.h"

#include <gtest/gtest.h>

#include "lunar/calendar_day.h"
#include "lunar/moon_cycle.h"
#include "platform/foundation/device.h"
#include "tests/lunar/fake_moon_fixture.h"
#include "tests/lunar/lunar_fixture.h"

namespace tidewatch {
namespace {

using platform::DevicePin;

using testing::at;

// Full moon 2024-01-31 10:00 UTC, waning gibbous 2024-02-04 02:48: the true
// period runs over 31 January and 1 to 3 February. Six cycles on, the full
// moon falls on 26 July.
const FakeMoon kMoon{1706695200};

class FullMoonNames : public ::testing::Test {
 protected:
  FullMoonNames() : search_(kMoon) { pin_.zone("UTC").locale("en_US"); }
  DevicePin pin_;
  PhaseSearchPin search_;
};

// The name follows the calendar month of each day in the period, not the month of the full moon: a
// period that opens at the end of one month gives its later days the next month's name. A period
// day still gets a name at an hour before the full moon itself, while the minute before the
// period's first day gets none. Areas 14, 15 and -1 give the empty string.
TEST_F(FullMoonNames, NameFollowsEachDaysMonthAndTradition) {
  struct Case {
    Date date;
    std::int64_t area;
    const char* want;
  };
  const Case cases[] = {
      {at(2024, 1, 31, 8), 0, "Wolf Moon"},
      {at(2024, 2, 1, 20), 0, "Snow Moon"},
      {at(2024, 2, 3, 23, 59), 0, "Snow Moon"},
      {at(2024, 2, 4), 0, ""},
      {at(2024, 1, 30, 23, 59), 0, ""},
      {at(2024, 1, 31), 11, "Hay Moon, Buck Moon, Thunder Moon, Mead Moon"},
      {at(2024, 2, 2), 11, "Grain Moon, Sturgeon Moon, Red Moon, Wyrt Moon, Corn Moon, Dog Moon, Barley Moon"},
      {at(2024, 2, 2), 7, "Moon of the Raccoon, Moon When Trees Pop"},
      {at(2024, 1, 31), 13, "Holiday Moon"},
      {at(2024, 2, 1), 6, "Little Famine Moon"},
      {at(2024, 7, 27), 1, "Mead Moon"},
      {at(2024, 7, 27), 12, "Old Moon"},
      {at(2024, 1, 31), 14, ""},
      {at(2024, 1, 31), 15, ""},
      {at(2024, 1, 31), -1, ""},
  };
  // Each failure prints the instant in seconds so the failing row can be found.
  for (const auto& c : cases) EXPECT_EQ(getFullMoonName(c.date, c.area), c.want) << c.date.timeIntervalSince1970();
}

// Every tradition from 0 to 13 must name all twelve months, and month 13 is out of range and gives
// the empty string.
TEST(FullMoonNameTable, EveryTraditionNamesEveryMonth) {
  for (std::int64_t area = 0; area <= 13; ++area)
    for (std::int64_t month = 1; month <= 12; ++month)
      EXPECT_FALSE(fullMoonNameFor(area, month).empty()) << area << "/" << month;
  // Curly apostrophes in the southern row only.
  EXPECT_EQ(fullMoonNameFor(11, 4), "Harvest Moon, Hunter\u2019s Moon, Blood Moon");
  // This is the same name as in the southern April entry but with a straight apostrophe, so the
  // test pins the exact characters of each row.
  EXPECT_EQ(fullMoonNameFor(0, 10), "Hunter's Moon");
  EXPECT_EQ(fullMoonNameFor(8, 12), "Cold/Long Nights Moon");
  EXPECT_EQ(fullMoonNameFor(0, 13), "");
}

// Inside the period, a blue moon replaces the month tint with light blue for the traditions
// checked here. Area 14 and a day outside the period stay white even then. Area 13 takes the
// northern tints, and 11 and 12 take the southern ones.
TEST_F(FullMoonNames, TintByMonthHemisphereAndBlueMoon) {
  // Yellow made 5 percent darker: each channel drops by 0.05, and blue goes below zero because
  // darker keeps negatives.
  const Color yellowDarker5{0.95, 0.95, -0.05, 1};
  const Color lightBlue{0.9, 0.9, 1.0, 1};
  struct Case {
    Date date;
    std::int64_t area;
    bool blue;
    Color want;
    const char* proves;
  };
  const Case cases[] = {
      {at(2024, 7, 27), 0, false, yellowDarker5, "July, northern"},
      {at(2024, 7, 27), 11, false, colors::white, "July, southern: white lighter 10"},
      {at(2024, 7, 27), 13, false, yellowDarker5, "13 takes the northern tints"},
      {at(2024, 1, 31), 12, false, yellowDarker5, "January, South African"},
      {at(2024, 1, 31), 0, false, colors::white, "January, northern"},
      {at(2024, 2, 2), 11, false, colors::orange.lighter(20), "February, southern"},
      {at(2024, 2, 2), 3, true, lightBlue, "blue moon, any tradition"},
      {at(2024, 2, 2), 12, true, lightBlue, "blue moon, southern"},
      {at(2024, 2, 2), 14, true, colors::white, "no tradition: white even on a blue moon"},
      {at(2024, 2, 10), 0, true, colors::white, "outside the period: white even on a blue moon"},
  };
  for (const auto& c : cases) {
    const Color got = getMoonColor(c.date, c.area, c.blue);
    // The colour channels are compared within 1e-12 because lighter and darker work in floating
    // point. Alpha is compared exactly.
    EXPECT_NEAR(got.red, c.want.red, 1e-12) << c.proves;
    EXPECT_NEAR(got.green, c.want.green, 1e-12) << c.proves;
    EXPECT_NEAR(got.blue, c.want.blue, 1e-12) << c.proves;
    EXPECT_EQ(got.alpha, c.want.alpha) << c.proves;
  }
}

TEST_F(FullMoonNames, TintOfEveryMonthInBothHemispheres) {
  const Color northern[12] = {
      colors::white.lighter(10),  colors::white.lighter(10),  colors::white.lighter(10),  colors::pink.lighter(70),
      colors::red.lighter(60),    colors::red.lighter(50),    colors::yellow.darker(5),   colors::orange.lighter(20),
      colors::orange.lighter(20), colors::orange.lighter(20), colors::orange.lighter(20), colors::white.lighter(20),
  };
  // Each southern entry is the northern entry six months on: southern[m] equals northern[(m + 6) %
  // 12], so southern January is northern July.
  const Color southern[12] = {
      colors::yellow.darker(5),   colors::orange.lighter(20), colors::orange.lighter(20), colors::orange.lighter(20),
      colors::orange.lighter(20), colors::white.lighter(20),  colors::white.lighter(10),  colors::white.lighter(10),
      colors::white.lighter(10),  colors::pink.lighter(70),   colors::red.lighter(60),    colors::red.lighter(50),
  };
  // Thirteen cycles from 31 January 2024 hold a full-moon day in every month.
  bool seen[12] = {};
  for (int k = 0; k <= 12; ++k) {
    // Walks day by day from midnight of cycle k's full-moon day for as long as the day stays
    // inside the period, so every period day of all thirteen cycles is checked.
    for (Date d = zeroTime(kMoon.full(k)); isInFullPeriod(d, 0); d = movedByDays(d, 1)) {
      const auto m = static_cast<std::size_t>(getMonth(d) - 1);
      seen[m] = true;
      // Areas 0, 5, 13 and 15 all get the northern tints.
      for (const std::int64_t area : {0, 5, 13, 15}) EXPECT_EQ(getMoonColor(d, area, false), northern[m]) << m + 1;
      for (const std::int64_t area : {11, 12}) EXPECT_EQ(getMoonColor(d, area, false), southern[m]) << m + 1;
    }
  }
  for (int m = 0; m < 12; ++m) EXPECT_TRUE(seen[m]) << m + 1;
}

// adjust(20) adds 0.2 to each colour channel and caps it at 1, so 0.9 becomes 1.0, and it leaves
// alpha alone. darker subtracts the size of the percent whatever its sign, and a channel at 0 goes
// to -0.05 rather than staying at zero.
TEST(Color, AdjustRaisesCapsAndKeepsNegatives) {
  const Color c = Color{0.9, 0.5, 0.0, 0.7}.adjust(20);
  EXPECT_DOUBLE_EQ(c.red, 1.0);
  EXPECT_DOUBLE_EQ(c.green, 0.7);
  EXPECT_DOUBLE_EQ(c.blue, 0.2);
  EXPECT_DOUBLE_EQ(c.alpha, 0.7);
  for (const double p : {5.0, -5.0}) {
    const Color d = Color{1.0, 0.8, 0.0, 1}.darker(p);
    EXPECT_DOUBLE_EQ(d.red, 0.95) << p;
    EXPECT_DOUBLE_EQ(d.green, 0.75) << p;
    EXPECT_DOUBLE_EQ(d.blue, -0.05) << p;
  }
  // lighter also ignores the sign, and white already sits at the cap, so the tint cases can expect
  // colors::white where the table says white.lighter(10).
  EXPECT_EQ(colors::pink.lighter(-70), colors::pink.lighter(70));
  EXPECT_EQ(colors::white.lighter(), colors::white);
}

}  // namespace
}  // namespace tidewatch
