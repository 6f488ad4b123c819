/*
 * Tests the calendar helpers of lunar/calendar_day under a device zone, locale and clock pinned
 * per test or per case with DevicePin. The helpers find local midnight, count local days, step to
 * neighbouring noons, move a time of day onto a date, read date fields, give month lengths and
 * take signed intervals. Expected instants are built either with utc(), which computes UTC seconds
 * by plain arithmetic, or with at(), whose fields are read in the pinned zone. The cases
 * concentrate on daylight-saving changes: London's 23- and 25-hour days, Sao Paulo's day without a
 * midnight and the Azores' repeated midnight.
 */
#include "lunar/calendar_day.h"

#include <gtest/gtest.h>

#include "platform/foundation/device.h"
#include "tests/lunar/lunar_fixture.h"

namespace tidewatch {
namespace {

using platform::DevicePin;

using testing::at;

// An instant written as UTC fields, independent of the calendar under test.
Date utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  // Days from civil (proleptic Gregorian), March-based year.
  y -= mo <= 2;
  // Shifting January and February into the previous year makes each year run from March, so the
  // leap day comes last. This division floors for negative years, giving the 400-year era, and
  // each era holds 146097 days.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  // Months are renumbered so that March is 0 and February is 11, and (153m + 2)/5 sums the month
  // lengths before month m. For April, m = 1 gives 31.
  const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The subtraction makes 1970-01-01 day 0. For 2000-03-01: era 5, yoe 0, doy 0, so days = 730485
  // - 719468 = 11017, which is 10957 days to 2000 plus 60.
  const double days = era * 146097.0 + doe - 719468.0;
  return Date(days * 86400 + h * 3600 + mi * 60 + s);
}

// zeroTime must return the first local instant of the instant's day: no later than the instant and
// on the same local date. When midnight is skipped that is 01:00, and when midnight repeats it is
// the first 00:00.
TEST(ZeroTime, CutsToLocalMidnightAndNeverPassesTheInstant) {
  struct Case {
    const char* zone;
    Date instant;
    Date midnight;
    const char* proves;
  };
  const Case cases[] = {
      {"Europe/London", utc(2023, 3, 26, 22, 59, 59), utc(2023, 3, 26), "23:59:59 BST on the spring-forward day"},
      {"Europe/London", utc(2023, 3, 26), utc(2023, 3, 26), "a midnight stays itself"},
      {"Europe/London", utc(2023, 10, 29, 23, 59, 59), utc(2023, 10, 28, 23), "23:59:59 GMT on the fall-back day"},
      {"Europe/London", utc(2023, 10, 29, 0, 30), utc(2023, 10, 28, 23), "00:30 BST on the fall-back day"},
      // Sao Paulo skipped 00:00-01:00 on 2018-11-04: the day starts at 01:00 -02, 03:00 UTC.
      {"America/Sao_Paulo", utc(2018, 11, 4, 6), utc(2018, 11, 4, 3), "04:00 on the day without a midnight"},
      {"America/Sao_Paulo", utc(2018, 11, 4, 3), utc(2018, 11, 4, 3), "the first instant of that day"},
      {"America/Sao_Paulo", utc(2018, 11, 4, 2, 59, 59), utc(2018, 11, 3, 3), "the last second before it"},
      // Azores repeated 00:00-01:00 on 2023-10-29: the first 00:00 (+00) is 00:00 UTC, the second 01:00 UTC.
      {"Atlantic/Azores", utc(2023, 10, 29, 1), utc(2023, 10, 29), "the second 00:00 falls back to the first"},
      {"Atlantic/Azores", utc(2023, 10, 29), utc(2023, 10, 29), "the first 00:00 stays itself"},
      {"Atlantic/Azores", utc(2023, 10, 29, 0, 59, 59), utc(2023, 10, 29), "00:59:59 of the first pass"},
      {"Atlantic/Azores", utc(2023, 10, 30, 0, 59, 59), utc(2023, 10, 29), "23:59:59 of the 25-hour day"},
  };
  for (const auto& c : cases) {
    // A fresh pin per case sets that case's zone before zeroTime reads it.
    DevicePin pin;
    pin.zone(c.zone);
    const Date z = zeroTime(c.instant);
    EXPECT_EQ(z, c.midnight) << c.zone << ": " << c.proves << " got " << z.timeIntervalSince1970();
    EXPECT_LE(z, c.instant) << c.proves;
    EXPECT_TRUE(sameDate(z, c.instant)) << c.proves;
  }
}

// Calendar days are counted in the pinned zone, not elapsed 24-hour spans, so 23- and 25-hour days
// still count as one. Each case is also checked with its arguments swapped, so the count is
// unsigned.
TEST(DaysBetween, CountsLocalDaysAcrossDaylightSavingChanges) {
  struct Case {
    const char* zone;
    Date a, b;
    std::int64_t want;
    const char* proves;
  };
  const Case cases[] = {
      {"Europe/London", utc(2023, 3, 26, 1), utc(2023, 3, 26, 22, 59, 59), 0, "two instants of the 23-hour day"},
      {"Europe/London", utc(2023, 3, 26, 12), utc(2023, 3, 27, 12), 1, "the spring-forward day and the next"},
      {"Europe/London", utc(2023, 3, 25, 12), utc(2023, 3, 27, 12), 2, "the day before and after spring forward"},
      {"Europe/London", utc(2023, 10, 29, 12), utc(2023, 10, 30, 12), 1, "the fall-back day and the next"},
      {"Europe/London", utc(2023, 10, 30, 12), utc(2023, 10, 28, 12), 2, "either order"},
      {"Europe/London", utc(2023, 1, 1, 12), utc(2024, 1, 1, 12), 365, "a year with both changes"},
      {"America/Sao_Paulo", utc(2018, 11, 4, 2, 59, 59), utc(2018, 11, 4, 3), 1, "into the day without a midnight"},
      {"America/Sao_Paulo", utc(2018, 11, 3, 12), utc(2018, 11, 5, 12), 2, "across the day without a midnight"},
      {"Atlantic/Azores", utc(2023, 10, 29, 1), utc(2023, 10, 29), 0, "both passes of a repeated midnight"},
      {"Atlantic/Azores", utc(2023, 10, 28, 12), utc(2023, 10, 30, 0, 59, 59), 1, "the day before and the 25-hour day"},
      {"Atlantic/Azores", utc(2023, 10, 28, 12), utc(2023, 10, 30, 1, 0, 0), 2, "two days on"},
      // The same instants in turn in two zones: each zone counts its own days.
      {"UTC", utc(2023, 3, 26, 23, 30), utc(2023, 3, 27, 0, 30), 1, "either side of midnight in UTC"},
      {"Europe/London", utc(2023, 3, 26, 23, 30), utc(2023, 3, 27, 0, 30), 0, "one day in London"},
  };
  for (const auto& c : cases) {
    DevicePin pin;
    pin.zone(c.zone);
    EXPECT_EQ(daysBetween(c.a, c.b), c.want) << c.zone << ": " << c.proves;
    EXPECT_EQ(daysBetween(c.b, c.a), c.want) << c.zone << ": " << c.proves;
  }
}

// yesterday and tomorrow land at 12:00 local on the neighbouring date, across a month end, a year
// end, a leap day and the spring-forward day.
TEST(NoonSteps, YesterdayAndTomorrowLandOnNoonOfTheNeighbouringDay) {
  DevicePin pin;
  pin.zone("Europe/London");
  EXPECT_EQ(yesterday(at(2024, 3, 1, 0, 30)), at(2024, 2, 29, 12));
  EXPECT_EQ(tomorrow(at(2024, 1, 10, 23, 30)), at(2024, 1, 11, 12));
  EXPECT_EQ(tomorrow(at(2023, 12, 31, 8)), at(2024, 1, 1, 12));
  EXPECT_EQ(tomorrow(at(2024, 2, 28, 8)), at(2024, 2, 29, 12));
  EXPECT_EQ(tomorrow(at(2023, 3, 25, 8)), at(2023, 3, 26, 12)) << "noon kept across spring forward";
  EXPECT_TRUE(isLastDayOfMonth(at(2024, 2, 29, 23)));
  EXPECT_FALSE(isLastDayOfMonth(at(2023, 2, 27, 23)));
}

TEST(TimeOfDay, PutsATimeOntoADayWithoutChangingTheDay) {
  DevicePin pin;
  // The pinned clock fixes now to 2024-01-25 09:00:00.75 in Tokyo, which timeFrom, setTimeToNow
  // and dayOfWeek read.
  pin.zone("Asia/Tokyo").now(1706140800.75);  // 2024-01-25 09:00:00.75 in Tokyo
  const Date day = at(2023, 7, 4, 22, 15, 40);
  const Date time = at(2020, 1, 1, 6, 45, 59);
  // setTime2 takes hours and minutes from the second date and zeroes the seconds, while
  // useTimeFromDate keeps the seconds as well. Both keep the first date's day.
  EXPECT_EQ(setTime2(day, time), at(2023, 7, 4, 6, 45, 0));
  EXPECT_EQ(useTimeFromDate(day, time), at(2023, 7, 4, 6, 45, 59));
  EXPECT_EQ(setTime(day, 23, 5), at(2023, 7, 4, 23, 5, 0));
  // The 0.75-second fraction of now is dropped.
  EXPECT_EQ(setTimeToNow(day), at(2023, 7, 4, 9, 0, 0)) << "whole seconds of the current time";
  EXPECT_EQ(timeFrom(7, 8, 9), at(2024, 1, 25, 7, 8, 9));
  // Thursday is 5, so days are numbered from Sunday as 1.
  EXPECT_EQ(dayOfWeek(), 5) << "a Thursday";
}

// Under Buddhist and Japanese calendar locales the year still reads 2024, so the field readers use
// the Gregorian calendar, not the locale's.
TEST(Fields, ReadTheDeviceCalendarEvenForNonGregorianLocales) {
  DevicePin pin;
  pin.zone("Asia/Tokyo").locale("th_TH@calendar=buddhist");
  const Date d(1706140800);  // 2024-01-25 09:00 in Tokyo
  EXPECT_EQ(getYearOf(d), 2024);
  EXPECT_EQ(getYear(d), 2024);
  EXPECT_EQ(getMonthOf(d), 1);
  EXPECT_EQ(getDayOf(d), 25);
  EXPECT_EQ(getHourOf(d), 9);
  EXPECT_EQ(getDOW(d), 5);
  pin.locale("ja_JP@calendar=japanese");
  EXPECT_EQ(getYear(d), 2024);
  // dateFrom takes day, month and year in that order, followed by the time.
  EXPECT_EQ(dateFrom(25, 1, 2024, 9, 0, 0), d);
  EXPECT_EQ(getDateFor(9, 0, 99, 2024, 1, 25), d);
}

// A date's six fields, read in any order: the first one asked reads the
// others with it, and each still gives its own value, in any zone.
TEST(Fields, EachGivesItsOwnValueWhicheverIsAskedFirst) {
  // Reading fields in every rotation guards against one field being served from values cached by
  // an earlier read.
  struct Case {
    const char* zone;
    int offsetMinutes;       // east of UTC on these days
    int y, mo, d, h, mi, s;  // local fields of the first day
  };
  const Case cases[] = {
      {"UTC", 0, 2024, 1, 2, 23, 59, 58},
      {"Asia/Tokyo", 9 * 60, 2024, 12, 1, 0, 0, 1},
      {"America/Sao_Paulo", -3 * 60, 2025, 2, 3, 12, 34, 56},
      {"Pacific/Chatham", 13 * 60 + 45, 2024, 1, 1, 5, 6, 7},
  };
  using Getter = std::int64_t (*)(Date);
  const Getter getters[] = {getYearOf, getMonthOf, getDayOf, getHourOf, getMinutesOf, getSecondsOf};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    DevicePin pin;
    pin.zone(c.zone).locale("en_US");
    for (int first = 0; first < 6; ++first) {
      // A day later for each order: an instant not read before.
      const int day = c.d + first;
      // The local fields are turned into UTC seconds and then moved back by the zone's offset.
      const Date instant = utc(c.y, c.mo, day, c.h, c.mi, c.s).addingTimeInterval(-60.0 * c.offsetMinutes);
      const std::int64_t want[] = {c.y, c.mo, day, c.h, c.mi, c.s};
      for (int k = 0; k < 6; ++k) {
        // Rotating by first makes getter number first the first one called for this instant.
        const int i = (first + k) % 6;
        EXPECT_EQ(getters[i](instant), want[i]) << "field " << i << ", first asked " << first;
      }
    }
  }
}

// daysInMonth takes the month before the year. 1900 is not a leap year, being a century, while
// 2000 is, being divisible by 400. isLeapYear also accepts a Date.
TEST(Months, DaysInMonthAndLeapYears) {
  DevicePin pin;
  pin.zone("UTC");
  EXPECT_EQ(daysInMonth(2, 2024), 29);
  EXPECT_EQ(daysInMonth(2, 2023), 28);
  EXPECT_EQ(daysInMonth(4, 2023), 30);
  EXPECT_EQ(daysInMonth(12, 2023), 31);
  const std::pair<int, bool> leap[] = {{1900, false}, {2000, true}, {2024, true}, {2023, false}};
  for (const auto& [year, want] : leap) EXPECT_EQ(isLeapYear(year), want) << year;
  EXPECT_TRUE(isLeapYear(at(2024, 6, 1)));
}

// interval(a, unit, b) is a minus b counted in local calendar units and signed. The 25th at 23:00
// to the 27th at 01:00 is 2 days although only 25 hours pass, and November 30 to February 1 is 3
// months.
TEST(Interval, CountsSignedLocalDays) {
  DevicePin pin;
  pin.zone("Europe/London");
  EXPECT_EQ(interval(at(2023, 3, 27, 1), CalendarUnit::day, at(2023, 3, 25, 23)), 2);
  EXPECT_EQ(interval(at(2023, 3, 25, 23), CalendarUnit::day, at(2023, 3, 27, 1)), -2);
  EXPECT_EQ(interval(at(2024, 2, 1), CalendarUnit::month, at(2023, 11, 30)), 3);
  EXPECT_EQ(interval(at(2024, 2, 1), CalendarUnit::era, at(2023, 11, 30)), 0);
}

// 200 draws all have years from 1970 to 2040 inclusive.
TEST(RandomDate, StaysInsideItsYears) {
  DevicePin pin;
  pin.zone("UTC");
  for (int i = 0; i < 200; ++i) {
    const Date d = randomDate();
    EXPECT_GE(getYear(d), 1970);
    EXPECT_LE(getYear(d), 2040);
  }
}

}  // namespace
}  // namespace tidewatch
