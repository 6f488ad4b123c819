/*
 * Tests DateTime, the engine's value pairing an instant in seconds since 1970 with a zone, and
 * JulianDate, which is built from it. DateTime is checked for turning wall-clock fields into
 * instants across zones, gaps, overlaps, invalid fields and far years. The offsets it keeps for
 * each span between transitions are compared with ICU's getOffset at many instants. Shifts, now,
 * midnight, day of year, year and description are checked under a pinned device zone, clock and
 * locale. The JulianDate tests cover modified Julian date, centuries, sidereal time against Swiss
 * Ephemeris, rounding to whole seconds and true anomaly, and the Double duration helpers close the
 * file.
 */
#include "engine/date_time.h"

#include <gtest/gtest.h>
#include <swephexp.h>
#include <unicode/basictz.h>
#include <unicode/tztrans.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/device_zone.h"
#include "engine/duration.h"
#include "engine/julian_date.h"
#include "engine/sun.h"
#include "engine_fixture.h"
#include "platform/foundation/formatters.h"

namespace Skyreckon::testing {
namespace {

using Kind = SkyreckonError::Kind;

class DateTimeTest : public EngineTest {};

// want is in seconds since 1970 UTC; the fields are a wall clock in the named zone.
struct FieldsCase {
  const char* name;
  int year, month, day, hour, minute, second;
  const char* zone;
  double want;
};

TEST_F(DateTimeTest, FieldsAreReadInTheGivenZone) {
  // The London gap and overlap, worked through: 01:30 on 31 March 2024 does not exist, so it moves
  // forward by the one-hour gap to 02:30 BST, which is 01:30 UTC, 1711848600. 01:30 on 27 October
  // happens twice, and the first, BST, occurrence is 00:30 UTC, 1729989000.
  const FieldsCase cases[] = {
      {"keeps the seconds", 2024, 3, 10, 14, 25, 37, "UTC", 1710080737},
      {"epoch", 1970, 1, 1, 0, 0, 0, "UTC", 0},
      {"J2000", 2000, 1, 1, 12, 0, 0, "UTC", 946728000},
      {"zone ahead of UTC", 2024, 1, 25, 22, 0, 0, "Europe/Berlin", 1706216400},
      {"leap day", 2024, 2, 29, 0, 0, 0, "UTC", 1709164800},
      {"leap day of a fourth century", 2000, 2, 29, 23, 59, 59, "UTC", 951868799},
      {"the last second of a year", 1999, 12, 31, 23, 59, 59, "UTC", 946684799},
      {"the first year", 1, 1, 1, 0, 0, 0, "UTC", -62135596800},
      {"skipped wall time moves forward by the gap", 2024, 3, 31, 1, 30, 0, "Europe/London", 1711848600},
      {"repeated wall time takes its first occurrence", 2024, 10, 27, 1, 30, 0, "Europe/London", 1729989000},
  };
  for (const auto& c : cases) {
    const auto tz = zone(c.zone);
    const DateTime dt(c.year, c.month, c.day, c.hour, c.minute, c.second, tz.get());
    EXPECT_EQ(dt.timeIntervalSince1970, c.want) << c.name;
    // zoneId confirms the value keeps the zone it was built with.
    EXPECT_EQ(zoneId(dt), c.zone) << c.name;
  }
}

// One calendar reads the fields of every zone in turn: a zone given after
// another, after a check of fields that are not plainly a date (which reads
// them in UTC), and in a zone object made anew each time, is the one used.
TEST_F(DateTimeTest, FieldsFollowTheirOwnZoneWhateverCameBefore) {
  const auto london = zone("Europe/London");
  const auto sydney = zone("Australia/Sydney");
  const double londonNoon = 1721214000;  // 2024-07-17 12:00 BST
  const double sydneyNoon = 1721181600;  // 2024-07-17 12:00 AEST
  struct Step {
    const char* name;
    std::shared_ptr<const icu::TimeZone> zone;
    int year;
    double want;
  };
  // The year-10000 step sends the fields through the UTC check first. The next step, Sydney again,
  // must still be read in Sydney, so a calendar left set to UTC would show up there.
  const Step steps[] = {
      {"London", london, 2024, londonNoon},
      {"Sydney after London", sydney, 2024, sydneyNoon},
      {"Sydney again", sydney, 2024, sydneyNoon},
      {"a year past 9999, checked in UTC first", sydney, 10000, 253419415200},
      {"Sydney after the check", sydney, 2024, sydneyNoon},
      {"London after Sydney", london, 2024, londonNoon},
  };
  for (const Step& s : steps) {
    // Each step builds once from the shared zone object and once from a clone that is destroyed at
    // the end of the loop body, so a zone object that is new every time must give the same
    // instant.
    EXPECT_EQ(DateTime(s.year, 7, 17, 12, 0, 0, s.zone).timeIntervalSince1970, s.want) << s.name;
    // A copy of the zone, made and dropped for each value.
    const std::unique_ptr<icu::TimeZone> copy(s.zone->clone());
    EXPECT_EQ(DateTime(s.year, 7, 17, 12, 0, 0, copy.get()).timeIntervalSince1970, s.want) << s.name << " (copy)";
  }
}

// The offset kept for the span between a zone's transitions is ICU's offset
// at every instant: on both sides of each transition, in zones whose
// daylight-saving changes run north and south, by half an hour, or ended,
// asked in turn so that the kept spans of several zones are in use.
TEST_F(DateTimeTest, KeptOffsetsAreTheZonesOffsetsAtEveryInstant) {
  const char* const ids[] = {"Europe/London",     "Australia/Sydney", "Australia/Lord_Howe",
                             "America/Sao_Paulo", "Pacific/Chatham",  "UTC"};
  std::vector<std::shared_ptr<const icu::TimeZone>> zones;
  for (const char* id : ids) zones.push_back(zone(id));
  std::vector<double> instants;
  // Every six hours through 2018 and 2019 (Sao Paulo's last change was in
  // February 2019), in 2050 (past the zone tables, on the final rules), and
  // 1890 (local mean time).
  for (const double from : {utcSeconds(2018, 1, 1), utcSeconds(2050, 1, 1), utcSeconds(1890, 1, 1)}) {
    // The 2018 start gets 2 × 366 days so it reaches through 2019, and the other two starts get
    // one 366-day year. At one instant per 6 h that is 2928 + 1464 + 1464 instants.
    const double span = from == utcSeconds(2018, 1, 1) ? 2 * 366 * 86400.0 : 366 * 86400.0;
    for (double t = from; t < from + span; t += 6 * 3600) instants.push_back(t);
  }
  // Each zone's transitions in 2018 and a millisecond either side.
  for (const auto& tz : zones) {
    // Transitions come from ICU's BasicTimeZone; if zone() returns any other kind, the ASSERT
    // stops the test.
    const auto* rules = dynamic_cast<const icu::BasicTimeZone*>(tz.get());
    ASSERT_TRUE(rules);
    icu::TimeZoneTransition next;
    double at = utcSeconds(2018, 1, 1) * 1000.0;
    // With inclusive set to false, getNextTransition returns the first transition strictly after
    // at, so moving at to each one found walks through 2018 in order. ICU counts in milliseconds,
    // hence the × 1000.
    while (rules->getNextTransition(at, false, next) && next.getTime() < utcSeconds(2019, 1, 1) * 1000.0) {
      at = next.getTime();
      // One millisecond before, at, and after each transition, converted back to seconds, lands on
      // both sides of a kept span's boundary.
      for (const double ms : {at - 1, at, at + 1}) instants.push_back(ms / 1000.0);
    }
  }
  // getOffset with local set to false takes UTC milliseconds and splits the offset into raw and
  // daylight parts, also in milliseconds. Their sum over 1000 is what offsetAt must return in
  // seconds; London in summer gives 0 + 3600000, so 3600.
  const auto check = [&](const std::shared_ptr<const icu::TimeZone>& tz, double t) {
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    tz->getOffset(t * 1000.0, false, raw, dst, status);
    ASSERT_TRUE(U_SUCCESS(status));
    ASSERT_EQ(offsetAt(tz, t), (raw + dst) / 1000) << zoneId(DateTime(t, tz)) << " at " << t;
  };
  // Each zone alone, then two in turn.
  for (const auto& tz : zones) {
    for (const double t : instants) check(tz, t);
  }
  // Checking neighbouring zones alternately at the same instant keeps the spans of two zones in
  // use at once.
  for (std::size_t i = 0; i + 1 < zones.size(); ++i) {
    for (const double t : instants) {
      check(zones[i], t);
      check(zones[i + 1], t);
    }
  }
  // NaN falls in no span, so offsetAt returns nullopt rather than a number.
  EXPECT_EQ(offsetAt(zones[0], std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

TEST_F(DateTimeTest, WithoutAZoneTheFieldsAreReadInTheDeviceZone) {
  pin().zone("Asia/Tokyo");
  const DateTime dt(2024, 1, 1, 9, 0, 0);
  // 1704067200 is 2024-01-01 00:00 UTC, which is 09:00 in Tokyo (UTC+9).
  EXPECT_EQ(dt.timeIntervalSince1970, 1704067200);
  EXPECT_EQ(zoneId(dt), "Asia/Tokyo");
}

TEST_F(DateTimeTest, FieldsThatFormNoDateFail) {
  struct Case {
    const char* name;
    int year, month, day, hour, minute, second;
  };
  // Besides fields out of range, the cases include 29 February in 2023 and in 1900 (not leap
  // years) and year 0, which is also refused.
  const Case cases[] = {
      {"month 13", 2024, 13, 1, 0, 0, 0},
      {"month 0", 2024, 0, 1, 0, 0, 0},
      {"30 February", 2023, 2, 30, 0, 0, 0},
      {"29 February", 2023, 2, 29, 0, 0, 0},
      {"hour 24", 2024, 1, 1, 24, 0, 0},
      {"minute 60", 2024, 1, 1, 0, 60, 0},
      {"second 60", 2024, 1, 1, 0, 0, 60},
      {"day 0", 2024, 1, 0, 0, 0, 0},
      {"29 February of a century", 1900, 2, 29, 0, 0, 0},
      {"31 April", 2024, 4, 31, 0, 0, 0},
      {"day -1", 2024, 1, -1, 0, 0, 0},
      {"hour -1", 2024, 1, 1, -1, 0, 0},
      {"year 0", 0, 6, 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    try {
      DateTime(c.year, c.month, c.day, c.hour, c.minute, c.second);
      ADD_FAILURE() << c.name;
    } catch (const SkyreckonError& e) {
      EXPECT_EQ(e.kind(), Kind::dateManipulationError) << c.name;
      // rfind(prefix, 0) == 0 only checks that the message starts with the prefix, because the
      // field list that follows differs from case to case.
      EXPECT_EQ(e.message().rfind("Could not construct date from given date components: ", 0), 0u) << e.message();
    }
  }
}

TEST_F(DateTimeTest, ShiftsMoveTheSecondsAndKeepTheZone) {
  const auto tokyo = zone("Asia/Tokyo");
  const DateTime base(1000, *tokyo);
  struct Case {
    const char* name;
    DateTime got;
    double want;
  };
  // All from base 1000 s: plusHours(-1) gives 1000 - 3600 = -2600, plusDays(0.5) gives 1000 +
  // 43200 = 44200, and minusDays(1) gives 1000 - 86400 = -85400. The negative arguments work in
  // the opposite direction.
  const Case cases[] = {
      {"plusSeconds", base.plusSeconds(1.5), 1001.5},  {"plusMinutes", base.plusMinutes(2), 1120},
      {"plusHours", base.plusHours(-1), -2600},        {"plusDays", base.plusDays(0.5), 44200},
      {"minusSeconds", base.minusSeconds(1.5), 998.5}, {"minusMinutes", base.minusMinutes(2), 880},
      {"minusHours", base.minusHours(-1), 4600},       {"minusDays", base.minusDays(1), -85400},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.got.timeIntervalSince1970, c.want) << c.name;
    EXPECT_EQ(zoneId(c.got), "Asia/Tokyo") << c.name;
  }
}

TEST_F(DateTimeTest, ADayIs86400SecondsAcrossADaylightSavingChange) {
  const auto london = zone("Europe/London");
  // plusDays adds 86400 s, not a calendar day. 12:00 GMT on 30 March plus 86400 s reads 13:00 BST
  // on 31 March, because the clocks went forward in between.
  const DateTime before(2024, 3, 30, 12, 0, 0, london.get());
  const DateTime after = before.plusDays(1);
  EXPECT_EQ(tidewatch::platform::formatDate(after.timeIntervalSince1970, "yyyy-MM-dd HH:mm", london.get()),
            "2024-03-31 13:00");
}

TEST_F(DateTimeTest, ToLocalDateMovesByTheDifferenceOfTheOffsetsNow) {
  pin().zone("Etc/GMT-2");  // two hours ahead of UTC
  const auto utcZone = zone("UTC");
  // toLocalDate adds the device zone's offset minus the value's own offset. That is +7200 - 0 for
  // UTC, so 1000 becomes 8200, and the result takes the device zone.
  const DateTime fromUtc = DateTime(1000, *utcZone).toLocalDate();
  EXPECT_EQ(fromUtc.timeIntervalSince1970, 8200);
  EXPECT_EQ(zoneId(fromUtc), "Etc/GMT-2");
  // now() is already in the device zone, so the offset difference is 0 and only the three added
  // hours remain on the pinned 1706140800.
  EXPECT_EQ(DateTime::now().plusHours(3).toLocalDate().timeIntervalSince1970, 1706140800 + 3 * 3600);
}

TEST_F(DateTimeTest, NowAndMidnightFollowTheDeviceClockAndZone) {
  pin().zone("America/New_York").now(1706184000);  // 2024-01-25 12:00 UTC
  EXPECT_EQ(DateTime::now().timeIntervalSince1970, 1706184000);
  // 1706184000 is 12:00 UTC, which is 07:00 in New York (UTC-5 in January). That day's local
  // midnight is therefore 05:00 UTC, 7 × 3600 s earlier: 1706158800.
  EXPECT_EQ(DateTime::midnight().timeIntervalSince1970, 1706158800);
  EXPECT_EQ(zoneId(DateTime::midnight()), "America/New_York");
}

TEST_F(DateTimeTest, MidnightOnADayWithoutMidnightIsTheDaysFirstMoment) {
  // Chile moves its clocks from 00:00 to 01:00.
  pin().zone("America/Santiago").now(1725811200);  // 2024-09-08 16:00 UTC
  // 1725768000 is 04:00 UTC, 43200 s before the pinned instant. In Chile's UTC-3 after the change
  // that reads 01:00, the first moment of that day.
  EXPECT_EQ(DateTime::midnight().timeIntervalSince1970, 1725768000);
}

TEST_F(DateTimeTest, DayOfYearAndYearAreGregorianInTheValuesZone) {
  // A Persian-calendar locale must not change the day of the year.
  pin().locale("fa_IR@calendar=persian");
  const auto tokyo = zone("Asia/Tokyo");
  struct Case {
    const char* name;
    DateTime dt;
    int dayOfYear, year;
  };
  // Worked: 20:00 UTC on 31 December 2023 is 05:00 on 1 January 2024 in Tokyo, and 1 March 1969 is
  // day 31 + 28 + 1 = 60.
  const Case cases[] = {
      {"first day", utc(2024, 1, 1), 1, 2024},
      {"last day of a leap year", utc(2024, 12, 31, 23, 59, 59), 366, 2024},
      {"read in the zone: already next year in Tokyo", DateTime(utcSeconds(2023, 12, 31, 20), *tokyo), 1, 2024},
      {"before 1970", utc(1969, 3, 1), 60, 1969},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.dt.getDayOfYear(), c.dayOfYear) << c.name;
    EXPECT_EQ(c.dt.getYear(), c.year) << c.name;
  }
}

TEST_F(DateTimeTest, BeforeOctober1582TheCalendarIsStillGregorian) {
  // Proleptic Gregorian instants: 0001-01-01 is day 1 of the common era
  // (-62135596800 s), 1582-10-15 is the Gregorian epoch of version 1 UUIDs
  // (-12219292800 s); the Julian calendar skipped 5 to 14 October 1582.
  struct Case {
    const char* name;
    int year, month, day;
    double want;
    int dayOfYear;
    const char* text;
  };
  // In a proleptic Gregorian calendar no days are skipped. 10 October 1582 is day 273 + 10 = 283,
  // five days before 15 October (day 288), and description starts with the medium date.
  const Case cases[] = {
      {"first day of year 1", 1, 1, 1, -62135596800, 1, "Jan 1, 1,"},
      {"a day the Julian switch skipped", 1582, 10, 10, -12219292800 - 5 * 86400, 283, "Oct 10, 1582"},
      {"first day of the switch", 1582, 10, 15, -12219292800, 288, "Oct 15, 1582"},
  };
  const auto utcZone = zone("UTC");
  for (const auto& c : cases) {
    const DateTime dt(c.year, c.month, c.day, 0, 0, 0, utcZone.get());
    EXPECT_EQ(dt.timeIntervalSince1970, c.want) << c.name;
    EXPECT_EQ(dt.getYear(), c.year) << c.name;
    EXPECT_EQ(dt.getDayOfYear(), c.dayOfYear) << c.name;
    EXPECT_EQ(dt.description().rfind(c.text, 0), 0u) << c.name << ": " << dt.description();
  }
}

TEST_F(DateTimeTest, AnInstantWithoutADateHasNoDayOfYearOrYear) {
  const DateTime nan(std::numeric_limits<double>::quiet_NaN(), *zone("UTC"));
  // A NaN instant has no year and no day of year; the year message embeds the value's own
  // description.
  expectError([&] { nan.getDayOfYear(); }, Kind::dateManipulationError, "Could not determine day of year.");
  expectError([&] { nan.getYear(); }, Kind::dateManipulationError,
              "Could not determine year from DateTime: " + nan.description());
  // Sun::positionEquatorial reaches the same day-of-year error through a JulianDate made from the
  // NaN value.
  expectError([&] { Sun::positionEquatorial(JulianDate(nan)); }, Kind::dateManipulationError,
              "Could not determine day of year.");
}

// Zones with annual rules or negative and half-hour daylight time: an instant
// that is no number has no local date there either, and says so.
TEST_F(DateTimeTest, AnInstantWithoutANumberHasNoDateInAnyZone) {
  const char* zones[] = {"Europe/London",    "America/New_York", "Australia/Lord_Howe",
                         "Antarctica/Troll", "America/St_Johns", "Europe/Dublin"};
  for (const char* id : zones) {
    for (const double seconds : {nan, inf, -inf}) {
      SCOPED_TRACE(std::string(id) + " at " + std::to_string(seconds));
      const DateTime odd(seconds, *zone(id));
      expectError([&] { odd.getYear(); }, Kind::dateManipulationError,
                  "Could not determine year from DateTime: " + odd.description());
      expectError([&] { odd.getDayOfYear(); }, Kind::dateManipulationError, "Could not determine day of year.");
      // With the device clock pinned to the same instant, today, tomorrow and midnight, which
      // start from the device clock, throw as well.
      pin().zone(id).now(seconds);
      EXPECT_THROW(MoonPosition::compute().today(), SkyreckonError);
      EXPECT_THROW(SunTimes::compute().tomorrow(), SkyreckonError);
      EXPECT_THROW(MoonTimes::compute().midnight(), SkyreckonError);
    }
  }
}

TEST_F(DateTimeTest, DescriptionIsMediumDateLongTimeInTheValuesZone) {
  // 17:56:20 UTC is 18:56:20 in Berlin (GMT+1 in January). The checks look for pieces of the text,
  // not the whole string, so 6:56:20 is matched on its own.
  const DateTime dt(1706205380, *zone("Europe/Berlin"));  // 2024-01-25 17:56:20 UTC
  const std::string text = dt.description();
  EXPECT_NE(text.find("Jan 25, 2024"), std::string::npos) << text;
  EXPECT_NE(text.find("6:56:20"), std::string::npos) << text;
  EXPECT_NE(text.find("GMT+1"), std::string::npos) << text;
}

TEST_F(DateTimeTest, DurationHelpers) {
  EXPECT_EQ(Double::ofDays(365), 31536000);
  EXPECT_EQ(Double::ofDays(1), 86400);
  EXPECT_EQ(Double::ofHours(-2), -7200);
  EXPECT_EQ(Double::between(utc(2024, 1, 1), utc(2024, 1, 2)), 86400);
  // between(a, b) is b minus a: 2.5 - 5.0 = -2.5, and one day between two UTC midnights is 86400.
  EXPECT_EQ(Double::between(5.0, 2.5), -2.5);
}

class JulianDateTest : public EngineTest {};

TEST_F(JulianDateTest, ModifiedJulianDateAndCenturies) {
  struct Case {
    const char* name;
    double seconds, mjd, century;
  };
  // Worked: 1970 is MJD 40587, and the century count is (40587 - 51544.5) / 36525 = -10957.5 /
  // 36525 = -0.3.
  const Case cases[] = {
      {"epoch 1970", 0, 40587, -0.3},
      {"J2000", 946728000, 51544.5, 0},
  };
  for (const auto& c : cases) {
    const JulianDate jd(DateTime(c.seconds, *zone("UTC")));
    EXPECT_DOUBLE_EQ(jd.mjd(), c.mjd) << c.name;
    EXPECT_NEAR(jd.julianCentury(), c.century, 1e-15) << c.name;
  }
}

TEST_F(JulianDateTest, SiderealTimeKeepsTheSignOfThePolynomial) {
  struct Case {
    const char* name;
    double seconds, radians;
  };
  // The published mean sidereal time at J2000.0 is 280.46061837 degrees.
  EXPECT_NEAR(JulianDate(DateTime(946728000, *zone("UTC"))).getGreenwichMeanSiderealTime(),
              ExtendedMath::toRadians(280.46061837), 1e-9);
  // Before J2000 the polynomial is negative and stays so; modulo a turn it is
  // Swiss Ephemeris' sidereal time (apparent: nutation moves it by under 1e-4).
  const double gmst1970 = JulianDate(DateTime(0, *zone("UTC"))).getGreenwichMeanSiderealTime();
  EXPECT_LT(gmst1970, 0);
  // swe_sidtime takes a Julian day in UT, where 2440587.5 is 1970-01-01 00:00, and returns hours;
  // × 15 turns them into degrees. std::remainder by a full turn compares the two values modulo 2π.
  EXPECT_NEAR(std::remainder(gmst1970 - ExtendedMath::toRadians(swe_sidtime(2440587.5) * 15), ExtendedMath::pi2), 0,
              1e-4);
}

TEST_F(JulianDateTest, AtModifiedJulianDateLandsOnWholeSecondsHalvesAwayFromZero) {
  const auto tokyo = zone("Asia/Tokyo");
  const JulianDate jd(DateTime(0, *tokyo));
  struct Case {
    const char* name;
    double mjd, seconds;
  };
  // 1/256 day is exactly 337.5 s.
  const Case cases[] = {
      {"half a day", 40587.5, 43200},
      {"positive half second", 40587 + 1.0 / 256, 338},
      {"negative half second", 40587 - 1.0 / 256, -338},
      {"rounds down below the half", 40587 + 0.4 / 86400, 0},
  };
  for (const auto& c : cases) {
    const JulianDate got = jd.atModifiedJulianDate(c.mjd);
    EXPECT_EQ(got.dateTime().timeIntervalSince1970, c.seconds) << c.name;
    EXPECT_EQ(zoneId(got.dateTime()), "Asia/Tokyo") << c.name;
  }
  // Century 0 is J2000, 946728000 s. atHour(1.5) from instant 0 gives 5400 s, so the hour is
  // counted from 00:00 UTC, not from Tokyo's midnight.
  EXPECT_EQ(jd.atJulianCentury(0).dateTime().timeIntervalSince1970, 946728000);
  EXPECT_EQ(jd.atHour(1.5).dateTime().timeIntervalSince1970, 5400);
}

TEST_F(JulianDateTest, TrueAnomalyFromTheDayOfTheYear) {
  // Four days before day 5, of a sidereal year of 365.256363 days.
  EXPECT_DOUBLE_EQ(JulianDate(utc(2024, 1, 1, 12)).getTrueAnomaly(), -4 / 365.256363 * ExtendedMath::pi2);
  // The anomaly is 0 on 5 January. Noon on 1 January counts as four whole days before it, not 3.5,
  // so only the day number is used.
  EXPECT_EQ(JulianDate(utc(2024, 1, 5)).getTrueAnomaly(), 0);
}

TEST_F(JulianDateTest, Description) {
  // The description gives the MJD, then the hour, minute and second of the UTC day, each printed
  // with one decimal.
  EXPECT_EQ(JulianDate(DateTime(946728000, *zone("UTC"))).description(), "51544.5d 12.0h 0.0m 0.0s");
}

}  // namespace
}  // namespace Skyreckon::testing
