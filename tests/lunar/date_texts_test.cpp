/*
 * Tests the text helpers of lunar/date_texts under a zone, locale and clock pinned by DevicePin:
 * date and time strings, fixed-pattern short and long forms, month and weekday names, fields read
 * back from "yyyy-MM-dd" text, grapheme-aware padding, rounding, and grouped numbers. A missing
 * date gives "Unknown", times are cut rather than rounded, and non-Gregorian locales still show
 * Gregorian years. at() builds instants from local fields in the pinned zone; in Bangkok, 12:00
 * becomes 05:00 UTC.
 */
#include "lunar/date_texts.h"

#include <gtest/gtest.h>

#include "platform/foundation/device.h"
#include "tests/lunar/lunar_fixture.h"

namespace tidewatch {
namespace {

using platform::DevicePin;

using testing::at;

TEST(DateTexts, RoundTripTextsCutToWhatTheyShow) {
  DevicePin pin;
  pin.zone("Europe/London").locale("en_GB");
  EXPECT_EQ(dateStr(std::nullopt), "Unknown");
  EXPECT_EQ(timeStr(std::nullopt), "Unknown");
  EXPECT_EQ(timeNoSecStr(std::nullopt), "Unknown");
  // 23:59:59 still prints the same day, and 21:07:03.9 prints as 21:07:03: the fraction is cut,
  // not rounded up.
  EXPECT_EQ(dateStr(at(2023, 3, 26, 23, 59, 59)), "Sun 26 Mar 2023");
  EXPECT_EQ(timeNoSecStr(at(2023, 3, 26, 9, 5, 59)), "09:05");
  EXPECT_EQ(timeStr(at(2023, 3, 26, 21, 7, 3).addingTimeInterval(0.9)), "21:07:03");
  EXPECT_EQ(dateTimeStr(at(2023, 3, 26, 21, 7, 3)), "Sun 26 Mar 2023 at 21:07:03");
}

TEST(DateTexts, DateStrAgreesWithDateNoTimeStrEvenWithoutAMidnight) {
  DevicePin pin;
  pin.zone("America/Sao_Paulo").locale("en_US");
  // The four instants are a base second, twenty hours after it, one second before it, and a day
  // before, all around Sao Paulo's day without a midnight.
  const Date days[] = {Date(1541300400), Date(1541300400 + 3600 * 20), Date(1541300399), Date(1541300400 - 86400)};
  for (const Date d : days) EXPECT_EQ(dateStr(d), dateNoTimeStr(d)) << d.timeIntervalSince1970();
  EXPECT_EQ(dateStr(Date(1541300400)), "Sun 04 Nov 2018");
}

TEST(DateTexts, FixedPatternsWriteMonthsWhereMonthsBelong) {
  DevicePin pin;
  pin.zone("UTC").locale("en_US").now(1706140800);
  const Date d = at(2024, 1, 5, 14, 7, 9);
  // The short form is day/month/two-digit year, with the month in the middle.
  EXPECT_EQ(shortDate(d), "05/01/24") << "dd/MM/yy, not minutes";
  EXPECT_EQ(longDate(d), "5 Jan 2024");
  EXPECT_EQ(longTime(d), "2:07:09PM");
  EXPECT_EQ(shortTime(d), "2:07PM");
  // yearStr follows the pinned clock, not the 1999 passed in: two digits when the flag is true and
  // four when it is false.
  EXPECT_EQ(yearStr(1999, true), "24");
  EXPECT_EQ(yearStr(1999, false), "2024");
  // The long time style: seconds and the zone, no date (ICU versions differ in the blank before PM).
  const std::string longStyle = timeNoDateStr(d);
  // rfind with position 0 tests only whether the text starts with "2:07:09".
  EXPECT_EQ(longStyle.rfind("2:07:09", 0), 0u) << longStyle;
  EXPECT_NE(longStyle.find("UTC"), std::string::npos) << longStyle;
  EXPECT_EQ(longStyle.find("2024"), std::string::npos) << longStyle;
}

TEST(DateTexts, NonGregorianLocaleKeepsGregorianYears) {
  DevicePin pin;
  // numbers=latn keeps the digits Latin, so "2024" can be searched for in the Buddhist-calendar
  // text.
  pin.zone("Asia/Bangkok").locale("th_TH@calendar=buddhist;numbers=latn");
  EXPECT_NE(dateNoTimeStr(at(2024, 1, 25, 12)).find("2024"), std::string::npos);
  // The description is written in UTC with a +0000 offset.
  EXPECT_EQ(dateDescription(at(2024, 1, 25, 12)), "2024-01-25 05:00:00 +0000");
}

TEST(DateTexts, NamesOfMonthsAndDays) {
  struct Case {
    std::int64_t n;
    bool shortName;
    const char* month;
    const char* day;
  };
  // Month numbers 1 to 12 name months, and 0 and 13 both give December. Weekday numbers run from 1
  // for Sunday, and every number tried outside 1 to 7 (0, 8, 12, 13) gives Saturday.
  const Case cases[] = {
      {3, true, "Mar", "Tue"},
      {5, true, "May", "Thu"},
      {12, false, "December", "Saturday"},
      {0, false, "December", "Saturday"},
      {13, false, "December", "Saturday"},
      {1, false, "January", "Sunday"},
      {8, true, "Aug", "Sat"},
      {7, false, "July", "Saturday"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(monthName(c.n, c.shortName), c.month) << c.n;
    EXPECT_EQ(dayofWeekName(c.n, c.shortName), c.day) << c.n;
  }
  DevicePin pin;
  pin.zone("UTC");
  EXPECT_EQ(dayofTheWeek(at(2024, 1, 25)), "Thursday");
  EXPECT_EQ(dayofTheWeekShort(at(2024, 1, 28)), "Sun");
}

TEST(DateTexts, ReadsFieldsBackFromADescription) {
  struct Case {
    const char* text;
    std::int64_t year, month, day;
  };
  // Fields are read at fixed places in a yyyy-MM-dd prefix. A text too short for the day gives -1
  // for all three, and a field with non-digits gives -1 alone, so the day 26 is still read in the
  // last case.
  const Case cases[] = {
      {"2023-03-26", 2023, 3, 26},
      {"2023-03-26 10:00:00 +0000", 2023, 3, 26},
      {"2023-03-2", -1, -1, -1},
      {"20x3-0a-26", -1, -1, 26},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(getYearFromDDMMYY(c.text), c.year) << c.text;
    EXPECT_EQ(getMonthFromDDMMYY(c.text), c.month) << c.text;
    EXPECT_EQ(getDayFromDDMMYY(c.text), c.day) << c.text;
  }
  // A nil date gives a fixed "2023-03-26" text, while a given date gives its full UTC description.
  EXPECT_EQ(dateStrDDMMYYY(std::nullopt), "2023-03-26");
  EXPECT_EQ(dateStrDDMMYYY(Date(1679824800)), "2023-03-26 10:00:00 +0000");
}

TEST(DateTexts, PaddingCountsUserPerceivedCharacters) {
  struct Case {
    bool right;
    const char* text;
    std::int64_t width;
    const char* with;
    bool truncate;
    const char* want;
  };
  const Case cases[] = {
      {true, "7", 3, "0", false, "007"},
      {false, "ab", 4, "-", false, "ab--"},
      {true, "abcdef", 3, " ", true, "def"},
      {false, "abcdef", 3, " ", true, "abc"},
      {true, "abcdef", 3, " ", false, "abcdef"},
      {false, "abcdef", 3, " ", false, "abcdef"},
      {true, "7", 3, "ab", false, "abab7"},
      {false, "e\u0301x", 3, ".", false, "e\u0301x."},
      {true, "\u00e9t\u00e9", 2, " ", true, "t\u00e9"},
  };
  for (const auto& c : cases) {
    const std::string got =
        c.right ? padRight(c.text, c.width, c.with, c.truncate) : padLeft(c.text, c.width, c.with, c.truncate);
    EXPECT_EQ(got, c.want) << c.text << " width " << c.width;
  }
}

// 0.125 is exact in binary, so it is a true half and goes away from zero in both signs.
TEST(Rounding, HalvesAwayFromZero) {
  EXPECT_EQ(roundTo2f(0.125), 0.13);
  EXPECT_EQ(roundTo2f(-0.125), -0.13);
  EXPECT_EQ(roundTo3f(12.3456), 12.346);
  EXPECT_EQ(roundTo(2.25, 1), 2.3);
  EXPECT_EQ(roundTo(1234.5, 0), 1235.0);
}

TEST(FormattedWithSeparator, CommaGroupingInEveryLocale) {
  struct Case {
    const char* locale;
    double value;
    const char* want;
  };
  // Grouping always uses commas and keeps at most two decimals, with a half going to the even
  // digit. In de_DE the locale's decimal comma is kept, so grouping and decimal separators look
  // the same.
  const Case cases[] = {
      {"en_US", 1234567.891, "1,234,567.89"},
      {"en_US", 250000, "250,000"},
      {"en_US", 0.5, "0.5"},
      {"en_US", 0.125, "0.12"},  // half to even at the second decimal
      {"en_US", -384400.6, "-384,400.6"},
      {"de_DE", 1234567.891, "1,234,567,89"},  // the locale's own decimal comma stays
      {"de_DE", 384400, "384,400"},
      {"en_US_POSIX", 1234567.891, "1,234,567.89"},
  };
  for (const auto& c : cases) {
    DevicePin pin;
    pin.locale(c.locale);
    EXPECT_EQ(formattedWithSeparator(c.value), c.want) << c.locale << " " << c.value;
  }
  DevicePin pin;
  pin.locale("en_US");
  // A whole number prints without a decimal part.
  EXPECT_EQ(formattedWithSeparator(1000000), "1,000,000") << "integers too";
}

}  // namespace
}  // namespace tidewatch
