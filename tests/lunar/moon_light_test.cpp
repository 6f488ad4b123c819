/*
 * Checks the lit-percentage lookup against known values and across a day that starts at 01:00
 * because of a daylight-saving gap. The eclipse-phase lookup is expected to return an empty
 * string.
 */
#include "lunar/moon_light.h"

#include <gtest/gtest.h>

#include "platform/foundation/device.h"
#include "tests/lunar/lunar_fixture.h"

namespace tidewatch {
namespace {

using platform::DevicePin;

using testing::at;

// The value is the lit percentage at the start of the next local day, so any time on a day reads
// the same instant. Expected values are held to within half a point.
TEST(NextDayLitValue, LightAtTheNextLocalMidnight) {
  DevicePin pin;
  pin.zone("UTC").now(1700000000);
  // Swiss Ephemeris: lit percentage at 00:00 UTC of the next day.
  struct Case {
    Date date;
    double want;
    const char* proves;
  };
  const Case cases[] = {
      {at(2024, 1, 25, 18), 99.77, "six hours after the full moon of 25 January 2024"},
      {at(2024, 1, 10, 7), 0.54, "half a day before the new moon of 11 January 2024"},
      {at(2024, 1, 17, 23, 59, 59), 48.33, "near the first quarter"},
  };
  for (const auto& c : cases) EXPECT_NEAR(getNextDayLitValue(c.date), c.want, 0.5) << c.proves;
}

TEST(NextDayLitValue, EveryInstantOfADayGivesTheSameValue) {
  DevicePin pin;
  pin.zone("America/Sao_Paulo").now(1700000000);
  // 3 November 2018: the next day has no midnight; its first instant is 01:00 -02.
  const double want = getNextDayLitValue(at(2018, 11, 3));
  // Noon and the last second of the day must equal the value at its start exactly, while the next
  // day's differs, so the value depends only on the calendar day.
  EXPECT_EQ(getNextDayLitValue(at(2018, 11, 3, 12)), want);
  EXPECT_EQ(getNextDayLitValue(at(2018, 11, 3, 23, 59, 59)), want);
  EXPECT_NE(getNextDayLitValue(at(2018, 11, 4, 12)), want);
}

TEST(EclipsePhase, AlwaysEmpty) {
  EXPECT_EQ(getEclipsePhase(Date(0)), "");
  EXPECT_EQ(getEclipsePhase(Date(1706205240)), "");
}

}  // namespace
}  // namespace tidewatch
