/*
 * Tests updateInfo, which fills view.report for the chosen date. The report covers the day's phase
 * span, position, distance and travel texts, light and drawing angle, rise and set, the named
 * period and warning colour, the next and last full and new moons, both zodiac signs, the badge
 * and the icon request. Most tests pin the device to a fixed moment, sometimes place the screen in
 * London or override the fake ephemeris, run updateInfo while capturing console lines, and compare
 * report fields, some against Swiss Ephemeris values. Further tests cover moonPositionQuery's use
 * of the device zone and getWarningColor. ReportLog collects the report category's Qt debug lines.
 */
#include <gtest/gtest.h>
#include <swephexp.h>

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <numbers>

#include <string>
#include <string_view>
#include <vector>

#include "engine/moon_phase.h"
#include "engine/moon_position.h"
#include "engine/skyreckon_error.h"
#include "lunar/color.h"
#include "lunar/full_moon_names.h"
#include "lunar/moon_cycle.h"
#include "lunar/phase_codes.h"
#include "report/moon_queries.h"
#include "report_fixture.h"
#include "settings/preference_codes.h"
#include "sky_cases.h"
#include "swe_reference.h"

namespace tidewatch::testing {
namespace {

// London on the evening of the full moon of 2024-01-25 (17:54 UTC).
const double fullMoonEvening = utc(2024, 1, 25, 22);

// The tilt of the lit side: the declination of the normal of the plane
// through the Earth, the moon and the sun.
double sweLitSideTilt(double seconds) {
  const double jd = julianDayUT(Date(seconds));
  double m[6], s[6];
  char error[AS_MAXCH];
  // A negative result is an error, with its message left in error.
  EXPECT_GE(swe_calc_ut(jd, SE_MOON, SEFLG_EQUATORIAL | SEFLG_XYZ, m, error), 0) << error;
  EXPECT_GE(swe_calc_ut(jd, SE_SUN, SEFLG_EQUATORIAL | SEFLG_XYZ, s, error), 0) << error;
  // With the Earth at the origin, the cross product moon × sun of the equatorial Cartesian
  // positions is normal to the Earth–moon–sun plane. Its declination is atan2 of z over the length
  // in the x–y plane, turned into degrees by dividing by kDegree.
  const double n[3] = {m[1] * s[2] - m[2] * s[1], m[2] * s[0] - m[0] * s[2], m[0] * s[1] - m[1] * s[0]};
  return std::atan2(n[2], std::hypot(n[0], n[1])) / kDegree;
}

void placeInLondon(Screen& screen) { screen.placeAt(LondonLat, LondonLon); }

struct SpanCase {
  double theDate;
  std::int64_t want;
  const char* title;
  const char* spanLine;
};

TEST(UpdateInfo, FindsThePhaseSpanOfTheDay) {
  // Phase days around the full moon: waxing gibbous 21 Jan, full 25 Jan,
  // waning gibbous 29 Jan, waning crescent 6 Feb, new moon 9 Feb.
  const SpanCase cases[] = {
      {utc(2024, 1, 21, 0, 5), isWaxingGibbous, "Waxing gibbous",
       "In a waxing gibbous period  2024-01-21 00:00:00 +0000  to  2024-01-24 00:00:00 +0000"},
      {utc(2024, 1, 24, 12), isWaxingGibbous, "Waxing gibbous",
       "In a waxing gibbous period  2024-01-21 00:00:00 +0000  to  2024-01-24 00:00:00 +0000"},
      {utc(2024, 1, 25, 0, 10), isFull, "Full moon",
       "In a full moon period  2024-01-25 00:00:00 +0000  to  2024-01-28 00:00:00 +0000"},
      {utc(2024, 1, 25, 23, 59), isFull, "Full moon",
       "In a full moon period  2024-01-25 00:00:00 +0000  to  2024-01-28 00:00:00 +0000"},
      {utc(2024, 1, 28, 23, 59), isFull, "Full moon",
       "In a full moon period  2024-01-25 00:00:00 +0000  to  2024-01-28 00:00:00 +0000"},
      {utc(2024, 1, 29, 0, 1), isWaningGibbous, "Waning gibbous",
       "In a waning gibbous period  2024-01-29 00:00:00 +0000  to  2024-02-01 00:00:00 +0000"},
      // The fallback span: its line runs to the next new moon's own day.
      {utc(2024, 2, 8, 12), isWaningCrescent, "Waning crescent",
       "In a waning crescent period  2024-02-06 00:00:00 +0000  to  2024-02-09 00:00:00 +0000"},
      {utc(2024, 2, 9, 12), isNew, "New moon",
       "In a new moon period  2024-02-09 00:00:00 +0000  to  2024-02-12 00:00:00 +0000"},
  };
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(utc(2024, 1, 25, 12));
  Screen screen;
  // One Screen serves every case, so each updateInfo must overwrite the previous day's report.
  for (const SpanCase& c : cases) {
    screen.view.theDate = Date(c.theDate);
    const auto lines = consoleLines([&] { screen.view.updateInfo(); });
    EXPECT_EQ(screen.view.report.moonType, c.want) << c.theDate;
    EXPECT_EQ(screen.view.report.strPhase, c.title) << c.theDate;
    // Without a place only nine lines are printed: one per phase, with the span line last. The
    // span ends at the midnight that starts its last day, so 28 January 23:59 is still full and 29
    // January 00:01 is not.
    ASSERT_EQ(lines.size(), 9u) << c.theDate;
    EXPECT_EQ(lines[8], c.spanLine) << c.theDate;
  }
}

TEST(UpdateInfo, LondonOnTheFullMoonEvening) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(fullMoonEvening);
  Screen screen;
  placeInLondon(screen);
  screen.view.theDate = Date(fullMoonEvening);
  // The fake ephemeris supplies this moon position; its longitude and latitude reappear verbatim
  // at the end of strMoonPosition.
  screen.ephemeris.moon = BodyPosition{123.456789, 0.00005, 0.00257, 0, 0, 0};

  consoleLines([&] { screen.view.updateInfo(); });
  const MoonReport& r = screen.view.report;

  EXPECT_EQ(r.strMoonPosition,
            "The moon is in the South East, 121.59° clockwise from North and 50.1° above the horizon.\n\n"
            "Moon longitude 123.456789\nMoon latitude 5e-05");
  EXPECT_NEAR(r.moonAlt, 50.1, 0.01);
  // The settings are untouched here, so the texts use miles and mph.
  EXPECT_TRUE(
      r.strMoonDistance.starts_with("The moon is about 249,325.8 miles away on Thu 25 Jan 2024 at 22:00."
                                    "\n\nIt is moving away from Earth.\n\nIf you drove to the moon at 60mph "
                                    "you would arrive there Wed 17 Jul 2024 at 01:00."))
      << r.strMoonDistance;
  EXPECT_TRUE(
      r.strMoonDistance.ends_with("at a speed of 24,791 mph when it left Earth's orbit and began its journey "
                                  "to the moon, about 6.9 miles per second. 🚀"))
      << r.strMoonDistance;
  EXPECT_FALSE(r.moonSuper);
  EXPECT_FALSE(r.moonMicro);
  EXPECT_EQ(r.strPercentLit, "The moon is 99.8% lit");
  // Near the full moon the lit side still faces the sun, low in the north below the horizon.
  EXPECT_NEAR(angleBetween(r.moonAngle, sweBrightLimbOnScreen(fullMoonEvening, LondonLat, LondonLon)), 0, 2);
  EXPECT_EQ(r.imgMoon, "full_moon");
  EXPECT_EQ(r.strMoonTimes, "Moonrise: " + r.strMoonRise + "\nMoonset: " + r.strMoonSet);
  EXPECT_EQ(r.strMoonRisePosition, "49.58° NE");
  EXPECT_EQ(r.strMoonSetPosition, "312.36° NW");
  EXPECT_FALSE(r.strSunTimes.empty());
  EXPECT_EQ(r.strPeriod, "Full moon period");
  // A day inside a full moon period sets mad, and mad alone makes the warning colour red.
  EXPECT_TRUE(screen.view.mad);
  EXPECT_EQ(screen.view.getWarningColor(), colors::red);
  // The full moon at 17:54 still counts as the next one at 22:00, 0 days away, and December's is
  // 29 days back, so the counts are whole calendar days.
  EXPECT_EQ(r.strNextFullMoon, "Thu 25 Jan 2024 - 0 days away");
  EXPECT_EQ(r.strLastFullMoon, "Wed 27 Dec 2023 - 29 days ago");
  EXPECT_EQ(r.strNextNewMoon, "Fri 09 Feb 2024 - 15 days away");
  EXPECT_EQ(r.strLastNewMoon, "Thu 11 Jan 2024 - 14 days ago");
  EXPECT_FALSE(r.fullMoonName.empty());

  // Switching to km and kph on the same screen changes three things. The distance becomes
  // 401,251.11 km, and the drive speed stays the number 60 with only its unit changed. The escape
  // speed of 24,791 mph is converted to 39,897.25 kph.
  screen.settings.setDistance(distanceKm);
  screen.settings.setSpeed(speedKPH);
  consoleLines([&] { screen.view.updateInfo(); });
  EXPECT_TRUE(r.strMoonDistance.starts_with("The moon is about 401,251.11 km away on Thu 25 Jan 2024 at 22:00."))
      << r.strMoonDistance;
  EXPECT_NE(r.strMoonDistance.find("at 60kph"), std::string::npos);
  EXPECT_NE(r.strMoonDistance.find("39,897.25 kph"), std::string::npos);
}

TEST(UpdateInfo, ALatitudeOutOfRangeStillWritesTheLight) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(fullMoonEvening);
  Screen screen;
  placeInLondon(screen);
  screen.view.theDate = Date(fullMoonEvening);
  consoleLines([&] { screen.view.updateInfo(); });
  const double londonAlt = screen.view.report.moonAlt;

  // A latitude past 90 makes updateInfo skip the place-dependent blocks for this run.
  screen.settings.setCoordsLat(95.0);
  // Seeded with wrong values so the test shows the second run rewrites the light and resets the
  // super and micro flags.
  screen.view.report.percentLit = -1;
  screen.view.report.moonSuper = true;
  screen.view.report.moonMicro = true;
  consoleLines([&] { screen.view.updateInfo(); });
  const MoonReport& r = screen.view.report;

  for (const std::string* text : {&r.strMoonPosition, &r.strMoonDistance, &r.strMoonTimes, &r.strSunTimes,
                                  &r.strMoonRise, &r.strMoonSet, &r.strMoonRisePosition, &r.strMoonSetPosition}) {
    EXPECT_EQ(*text, "");
  }
  // The place texts are emptied, while moonAlt keeps the London value from the first run.
  EXPECT_EQ(r.moonAlt, londonAlt);
  EXPECT_FALSE(r.moonSuper);
  EXPECT_FALSE(r.moonMicro);
  EXPECT_NEAR(r.percentLit, 99.8, 0.01);
  EXPECT_EQ(r.strPercentLit, "The moon is 99.8% lit");
  // Without a position the drawn moon keeps the tilt of its lit side (the
  // parallactic angle here would be about -35 degrees).
  EXPECT_NEAR(r.moonAngle, sweLitSideTilt(fullMoonEvening), 0.5);
  EXPECT_EQ(r.imgSize, 256.0);
}

// Collects the debug lines of the report's category while it lives.
class ReportLog {
 public:
  // Installs collect as Qt's message handler and keeps the old one for the destructor. It also
  // enables debug output for the tidewatch.report category and clears lines left by an earlier
  // ReportLog.
  ReportLog() : previous_(qInstallMessageHandler(&ReportLog::collect)) {
    QLoggingCategory::setFilterRules("tidewatch.report.debug=true");
    lines().clear();
  }
  ~ReportLog() {
    qInstallMessageHandler(previous_);
    QLoggingCategory::setFilterRules("");
  }
  // A function-local static, so that collect, which is static and has no object, can reach the
  // same storage.
  static std::vector<std::string>& lines() {
    static std::vector<std::string> collected;
    return collected;
  }

 private:
  static void collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Keeps only debug messages of exactly this category. Every other message is dropped, not
    // passed to the previous handler, while a ReportLog lives.
    if (type == QtDebugMsg && std::string_view(context.category) == "tidewatch.report")
      lines().push_back(message.toStdString());
  }
  QtMessageHandler previous_;
};

TEST(UpdateInfo, ASkippedBlockLeavesADebugLineAndNothingOnTheConsole) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(fullMoonEvening);
  Screen screen;
  placeInLondon(screen);
  screen.settings.setCoordsLat(95.0);
  screen.view.theDate = Date(fullMoonEvening);
  ReportLog log;
  const auto lines = consoleLines([&] { screen.view.updateInfo(); });

  // Each of the three skipped blocks logs at debug level its name, " skipped: " and this reason.
  const std::string outOfRange = "Latitude out of range, -90 <= 95.0 <= 90";
  for (const char* block : {"Moon position and distance", "Moon light and angle", "Rise and set times"}) {
    const std::string want = std::string(block) + " skipped: " + outOfRange;
    EXPECT_NE(std::find(ReportLog::lines().begin(), ReportLog::lines().end(), want), ReportLog::lines().end()) << want;
  }
  // The console keeps its own lines only: the eight phases and the span, no azimuth.
  EXPECT_EQ(lines.size(), 9u);
  for (const std::string& line : lines) EXPECT_EQ(line.find("out of range"), std::string::npos) << line;
}

TEST(UpdateInfo, WithoutALocationThePlaceTextsStayEmpty) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(fullMoonEvening);
  Screen screen;
  screen.view.theDate = Date(fullMoonEvening);
  // Seeded so the test shows that without a location the place texts are cleared, left-over text
  // included. moonAlt keeps its old value and the light is still written.
  screen.view.report.moonAlt = 12.5;
  screen.view.report.strMoonPosition = "left over";
  const auto lines = consoleLines([&] { screen.view.updateInfo(); });
  EXPECT_EQ(screen.view.report.strMoonPosition, "");
  EXPECT_EQ(screen.view.report.strMoonDistance, "");
  EXPECT_EQ(screen.view.report.strMoonTimes, "");
  EXPECT_EQ(screen.view.report.moonAlt, 12.5);
  EXPECT_EQ(screen.view.report.strPercentLit, "The moon is 99.8% lit");
  EXPECT_EQ(lines.size(), 9u) << "eight phase lines and the span line";
}

struct PeriodCase {
  double theDate;
  std::int64_t daysEitherSide;
  bool mad;
  const char* period;
};

TEST(UpdateInfo, NamesThePeriodOfTheChosenDay) {
  // True periods: full moon 25 to 28 January, new moon 9 February on.
  const PeriodCase cases[] = {
      {utc(2024, 1, 26, 12), 0, true, "Full moon period"},
      {utc(2024, 2, 10, 12), 0, true, "New moon period"},
      {utc(2024, 2, 3, 12), 2, false, "No full or new moon period yet"},
      {utc(2024, 1, 23, 12), 2, true, "Full moon period"},
      {utc(2024, 1, 23, 12), 0, false, "No full or new moon period yet"},
      // Seven days either side: 2 February lies in both widened periods.
      {utc(2024, 2, 2, 12), 7, true, "Full moon period"},
      {utc(2024, 2, 7, 12), 2, true, "New moon period"},
  };
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(utc(2024, 1, 20));
  Screen screen;
  // Same screen, with dates and daysEitherSide changed. With 0 only the true periods count, so 26
  // January is full and 23 January is nothing. With 2, 23 January and 7 February lie two days
  // before a full and a new moon and count, while 3 February lies outside both. With 7, 2 February
  // is in both widened periods and the full moon is named.
  for (const PeriodCase& c : cases) {
    screen.view.theDate = Date(c.theDate);
    screen.settings.setDaysEitherSide(c.daysEitherSide);
    consoleLines([&] { screen.view.updateInfo(); });
    EXPECT_EQ(screen.view.mad, c.mad) << c.theDate << " " << c.daysEitherSide;
    EXPECT_EQ(screen.view.report.strPeriod, c.period) << c.theDate << " " << c.daysEitherSide;
  }
}

TEST(UpdateInfo, TintsTheFullMoonOnlyWhenColoursAreShown) {
  // The full moon of 2024-05-23, in a month whose tint is not white.
  const double mayFullMoon = utc(2024, 5, 24, 12);
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(mayFullMoon);
  Screen screen;
  screen.view.theDate = Date(mayFullMoon);
  screen.settings.setMoonNameFor(MoonNameArea_Celtic);
  // The Celtic tint of the May full moon, asserted not white so the two runs below can tell the
  // settings apart.
  const Color tint = getMoonColor(Date(mayFullMoon), MoonNameArea_Celtic, false);
  ASSERT_NE(tint, colors::white);

  screen.settings.setShowFullMoonColours(true);
  consoleLines([&] { screen.view.updateInfo(); });
  EXPECT_EQ(screen.view.report.moonColor, tint);
  EXPECT_FALSE(screen.view.report.fullMoonName.empty());

  screen.settings.setShowFullMoonColours(false);
  consoleLines([&] { screen.view.updateInfo(); });
  EXPECT_EQ(screen.view.report.moonColor, colors::white);
}

struct ZodiacCase {
  double sun;
  double ayanamsa;
  const char* tropical;
  const char* sidereal;
};

TEST(UpdateInfo, TheSunsSignInBothZodiacs) {
  // The sidereal longitude is the sun's longitude less the ayanamsa, brought back into range by
  // adding 360: 10 - 24 + 360 = 346 is Pisces, and 305.2 - 24.2 = 281 is Capricorn.
  const ZodiacCase cases[] = {
      {10.0, 24.0, "Aries ♈︎", "Pisces ♓︎"},
      {305.2, 24.2, "Aquarius ♒︎", "Capricorn ♑︎"},
      {359.99, 0.0, "Pisces ♓︎", "Pisces ♓︎"},
      // 10 - 10.000000000000002 + 360 rounds to exactly 360.
      {10.0, 10.000000000000002, "Aries ♈︎", "Pisces ♓︎"},
  };
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(fullMoonEvening);
  Screen screen;
  screen.view.theDate = Date(fullMoonEvening);
  for (const ZodiacCase& c : cases) {
    screen.ephemeris.sunLongitude = c.sun;
    screen.ephemeris.fixedAyanamsa = c.ayanamsa;
    consoleLines([&] { screen.view.updateInfo(); });
    EXPECT_EQ(screen.view.report.strTropicalZodiac, c.tropical) << c.sun << " " << c.ayanamsa;
    EXPECT_EQ(screen.view.report.strSiderealZodiac, c.sidereal) << c.sun << " " << c.ayanamsa;
  }
  // The last case leaves siderealZodiac.longitude at exactly 360.0, which is still named Pisces,
  // not Aries.
  EXPECT_EQ(screen.view.report.siderealZodiac.longitude, 360.0);
}

TEST(UpdateInfo, TheRealLibrarysZodiac) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(fullMoonEvening);
  Screen screen;
  screen.view.theDate = Date(fullMoonEvening);
  consoleLines([&] { screen.view.updateInfo(); });
  EXPECT_EQ(screen.view.report.strTropicalZodiac, "Aquarius ♒︎");
  EXPECT_EQ(screen.view.report.strSiderealZodiac, "Capricorn ♑︎");
}

struct BadgeCase {
  const char* name;
  double now;
  std::int64_t notifyWhen;
  std::int64_t notifyDaysBefore;
  bool allowed;
  // Each badge number posted by updateInfo, in order; an empty list means none was posted.
  std::vector<int> want;
};

TEST(UpdateInfo, BadgeCountsDaysToTheNextFullOrNewMoon) {
  // From 23 Jan 2024: full moon in 2 days, new moon in 17.
  const BadgeCase cases[] = {
      {"within the days before", utc(2024, 1, 23, 12), notifyWhen_DaysBefore, 2, true, {2}},
      {"too early", utc(2024, 1, 23, 12), notifyWhen_DaysBefore, 1, true, {0}},
      {"no permission", utc(2024, 1, 23, 12), notifyWhen_DaysBefore, 2, false, {0}},
      {"out-of-range days count as 2", utc(2024, 1, 23, 12), notifyWhen_DaysBefore, 12, true, {2}},
      {"on the day itself", utc(2024, 1, 25, 20), notifyWhen_DaysBefore, 2, true, {0}},
      {"left to the reminders in the entire-period mode", utc(2024, 1, 23, 12), notifyWhen_EntirePeriod, 2, true, {}},
  };
  for (const BadgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::DevicePin pin;
    pin.zone("UTC").locale("en_US").now(c.now);
    Screen screen;
    // The chosen day is months earlier, so the expected numbers only hold if the count runs from
    // now. The numbers are read without draining the queue.
    screen.view.theDate = Date(utc(2023, 6, 1));
    screen.view.notificationsAllowed = c.allowed;
    screen.settings.setNotifyWhen(c.notifyWhen);
    screen.settings.setNotifyDaysBefore(c.notifyDaysBefore);
    consoleLines([&] { screen.view.updateInfo(); });
    EXPECT_EQ(screen.badge.numbers, c.want);
  }
}

TEST(UpdateInfo, TheBadgeSearchesTheNextFullAndNewMoonOnceEach) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(utc(2024, 1, 23, 12));
  // Only the badge searches from the real today's midnight: the chosen day is months away.
  const double todayMidnight = utc(2024, 1, 23);
  int fullSearches = 0, newSearches = 0;
  // Wraps every phase search. Searches that start at today's midnight are counted, and each still
  // returns the engine's own result, so the report is unchanged.
  PhaseSearchPin counting([&](const Skyreckon::Phase& phase, const Skyreckon::DateTime& start) {
    if (start.timeIntervalSince1970 == todayMidnight) {
      if (phase == Skyreckon::Phase::fullMoon) ++fullSearches;
      if (phase == Skyreckon::Phase::newMoon) ++newSearches;
    }
    return Date(Skyreckon::MoonPhase::compute().phase(phase).on(start).execute().dateTime.timeIntervalSince1970);
  });
  Screen screen;
  screen.view.theDate = Date(utc(2023, 6, 1));
  screen.view.notificationsAllowed = true;
  screen.settings.setNotifyWhen(notifyWhen_DaysBefore);
  screen.settings.setNotifyDaysBefore(2);
  consoleLines([&] { screen.view.updateInfo(); });
  EXPECT_EQ(screen.badge.numbers, std::vector<int>{2});
  // The chosen day is in 2023, so searches from today's midnight can only be the badge's: one per
  // kind.
  EXPECT_EQ(fullSearches, 1);
  EXPECT_EQ(newSearches, 1);
}

TEST(UpdateInfo, CountsFromTheRealTodayForAnEarlierDay) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(utc(2024, 2, 29, 12));
  Screen screen;
  screen.view.theDate = Date(utc(2024, 1, 20, 12));  // five and a half weeks earlier
  consoleLines([&] { screen.view.updateInfo(); });
  // 25 January is the full moon after the chosen 20 January. The 35 is the number of days between
  // it and the real today, 29 February, still worded as away.
  EXPECT_EQ(screen.view.report.strNextFullMoon, "Thu 25 Jan 2024 - 35 days away");
  EXPECT_EQ(screen.view.report.strPeriod, "No full or new moon period yet");
  EXPECT_FALSE(screen.view.mad);
  EXPECT_EQ(screen.view.report.fullMoonName, "");
}

TEST(UpdateInfo, ConsoleLinesOfOneReport) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(fullMoonEvening);
  Screen screen;
  placeInLondon(screen);
  screen.view.theDate = Date(fullMoonEvening);
  const auto lines = consoleLines([&] { screen.view.updateInfo(); });

  // With London placed, a tenth line is printed: the moon's azimuth alone.
  ASSERT_EQ(lines.size(), 10u);
  const char* labels[] = {"New  ",  "Waxing crescent  ", "First quarter  ", "Waxing gibbous  ",
                          "Full  ", "Waning gibbous  ",  "Last quarter  ",  "Waning crescent  "};
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(lines[i].starts_with(labels[i])) << lines[i];
    EXPECT_NE(lines[i].find(" UTC     MoonPhase[dateTime="), std::string::npos) << lines[i];
  }
  // The full moon of 17:54 UTC, in the en_US medium date and short time form.
  EXPECT_TRUE(lines[4].starts_with("Full  Jan 25, 2024, 5:5")) << lines[4];
  EXPECT_EQ(lines[8], "In a full moon period  2024-01-25 00:00:00 +0000  to  2024-01-28 00:00:00 +0000");
  EXPECT_NEAR(std::stod(lines[9]), 121.59, 0.01) << "the azimuth alone";
}

TEST(UpdateInfo, IconFollowsThePreferences) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(fullMoonEvening);
  Screen screen;
  screen.settings.setChangeAppIcon(true);
  screen.settings.setAppIconType(iconErieGlow);
  // -3 is out of range and reaches the icon request as 2.
  screen.settings.setDaysEitherSide(-3);
  consoleLines([&] { screen.view.updateInfo(); });
  ASSERT_EQ(screen.icon.calls.size(), 1u);
  EXPECT_TRUE(screen.icon.calls[0].change);
  EXPECT_EQ(screen.icon.calls[0].iconType, iconErieGlow);
  EXPECT_EQ(screen.icon.calls[0].daysEitherSide, 2);
}

// The fields are read in the device's zone object, also when the machine's
// zone is a POSIX rule whose text ICU does not know or knows as another zone.
TEST(MoonPositionQuery, ReadsTheFieldsInTheDevicesZone) {
  // One set of calendar fields, 22:00 on 25 January 2024, read as wall-clock time in whichever
  // zone the machine has.
  const CalendarFields fields{2024, 1, 25, 22, 0, 0};
  const auto positionIn = [&](const char* tz) {
    platform::DevicePin pin;
    pin.machineZone({tz}).locale("en_US");
    return moonPositionQuery(LondonLat, LondonLon, fields);
  };
  const auto tokyo = positionIn("Asia/Tokyo");
  // POSIX TZ rules for UTC+9, with the sign written inverted. Each must give the same azimuth and
  // distance as the named Asia/Tokyo zone.
  for (const char* tz : {"TOKYO-9", "GMT-9", "<+09>-9"}) {
    const auto asked = positionIn(tz);
    EXPECT_EQ(asked.azimuth, tokyo.azimuth) << tz;
    EXPECT_EQ(asked.distance, tokyo.distance) << tz;
  }
}

// Asked again, the same fields follow the device's zone, also after it moved.
TEST(MoonPositionQuery, AskedAgainFollowsTheZone) {
  platform::DevicePin pin;
  pin.locale("en_US");
  const CalendarFields fields{2024, 1, 25, 22, 0, 0};
  const auto engine = [](const char* zone) {
    return Skyreckon::MoonPosition::compute()
        .at(LondonLat, LondonLon)
        .timezone(zone)
        .on(2024, 1, 25, 22, 0, 0)
        .execute()
        .azimuth;
  };
  // Runs Tokyo, London and Tokyo again, asking twice in each, and compares against the engine
  // given the zone name directly. A result kept from an earlier zone would differ.
  for (const char* device : {"Asia/Tokyo", "Europe/London", "Asia/Tokyo"}) {
    SCOPED_TRACE(device);
    pin.zone(device);
    for (int asked = 0; asked < 2; ++asked)
      EXPECT_EQ(moonPositionQuery(LondonLat, LondonLon, fields).azimuth, engine(device));
  }
}

struct WarningCase {
  bool mad;
  std::int64_t theme;
  platform::ColorScheme scheme;
  Color want;
};

TEST(GetWarningColor, RedInAPeriodElseByThemeAndScheme) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(utc(2024, 1, 25));
  const Color black{0, 0, 0, 1};
  // mad gives red in any theme and scheme. Otherwise the dark scheme gives white, while the light
  // scheme gives white for theme 2 and black for themes 0 and 1.
  const WarningCase cases[] = {
      {true, 1, platform::ColorScheme::light, colors::red},    {true, 2, platform::ColorScheme::dark, colors::red},
      {false, 2, platform::ColorScheme::light, colors::white}, {false, 0, platform::ColorScheme::dark, colors::white},
      {false, 1, platform::ColorScheme::dark, colors::white},  {false, 0, platform::ColorScheme::light, black},
      {false, 1, platform::ColorScheme::light, black},
  };
  Screen screen;
  for (const WarningCase& c : cases) {
    screen.view.mad = c.mad;
    screen.settings.setTheme(c.theme);
    screen.view.colorScheme = c.scheme;
    EXPECT_EQ(screen.view.getWarningColor(), c.want) << c.mad << " " << c.theme;
  }
}

}  // namespace
}  // namespace tidewatch::testing
