// Rise and set texts of the report on days whose first rise or set after
// midnight falls on another day, against Swiss Ephemeris.

#include <gtest/gtest.h>

#include <string>

#include "lunar/calendar_day.h"
#include "lunar/date_texts.h"
#include "report/report_texts.h"
#include "report_fixture.h"
#include "swe_reference.h"

namespace tidewatch::testing {
namespace {

struct RiseSetCase {
  const char* name;
  const char* zone;
  double latitude, longitude;
  int year, month, day;
  // Which of the four instants Swiss Ephemeris puts on another day (checked too).
  bool sunRiseElsewhere, sunSetElsewhere, moonRiseElsewhere, moonSetElsewhere;
};

// `shown` is `label` and an instant within five minutes of `reference`, with
// the date in front exactly when the reference is not on `day`.
void expectRiseSetText(const std::string& shown, const std::string& label, double reference, Date day, bool elsewhere,
                       const char* name) {
  SCOPED_TRACE(std::string(name) + ", " + label);
  EXPECT_EQ(!sameDate(Date(reference), day), elsewhere) << "reference on " << dateStr(Date(reference));
  const std::string prefix = label + (elsewhere ? dateStr(Date(reference)) + ", " : "");
  ASSERT_TRUE(shown.starts_with(prefix)) << shown << " | want " << prefix;
  const std::string time = shown.substr(prefix.size());
  bool near = false;
  for (int s = -300; s <= 300 && !near; ++s) near = time == timeNoDateStr(Date(reference + s));
  EXPECT_TRUE(near) << time << " | reference " << timeNoDateStr(Date(reference));
}

TEST(UpdateInfo, RiseAndSetOnAnotherDayShowTheirDate) {
  const RiseSetCase cases[] = {
      // Polar night: the sun next rises and sets on 15 January.
      {"Tromsø, polar night", "Europe/Oslo", 69.65, 18.96, 2024, 12, 20, true, true, false, false},
      // Midnight sun: the sun next sets and rises late in July; the full moon
      // stays below the horizon until the 26th.
      {"Tromsø, midnight sun", "Europe/Oslo", 69.65, 18.96, 2024, 6, 20, true, true, true, true},
      {"London, a day without a moonrise", "Europe/London", 51.509865, -0.118092, 2024, 2, 1, false, false, true,
       false},
      {"Sydney, a day without a moonset", "Australia/Sydney", -33.87, 151.21, 2024, 1, 18, false, false, false, true},
      {"Quito, a day without a moonset", "America/Guayaquil", -0.18, -78.47, 2024, 2, 16, false, false, false, true},
      {"London, everything on the day", "Europe/London", 51.509865, -0.118092, 2024, 1, 25, false, false, false, false},
  };
  for (const RiseSetCase& c : cases) {
    platform::DevicePin pin;
    pin.zone(c.zone).locale("en_GB").now(utc(c.year, c.month, c.day, 12));
    Screen screen;
    screen.placeAt(c.latitude, c.longitude);
    const Date midnight = dateFrom(c.day, c.month, c.year, 0, 0, 0);
    screen.view.theDate = Date(midnight.timeIntervalSince1970() + 13 * 3600);
    consoleLines([&] { screen.view.updateInfo(); });
    const MoonReport& r = screen.view.report;

    const double from = midnight.timeIntervalSince1970();
    const auto sunRise = sweNextRiseOrSet(SE_SUN, true, from, c.latitude, c.longitude);
    const auto sunSet = sweNextRiseOrSet(SE_SUN, false, from, c.latitude, c.longitude);
    const auto moonRise = sweNextRiseOrSet(SE_MOON, true, from, c.latitude, c.longitude);
    const auto moonSet = sweNextRiseOrSet(SE_MOON, false, from, c.latitude, c.longitude);
    ASSERT_TRUE(sunRise && sunSet && moonRise && moonSet) << c.name;

    const auto lines = [](const std::string& text) {
      const auto cut = text.find('\n');
      return std::pair{text.substr(0, cut), cut == std::string::npos ? std::string() : text.substr(cut + 1)};
    };
    const auto [sunRiseLine, sunSetLine] = lines(r.strSunTimes);
    const auto [moonRiseLine, moonSetLine] = lines(r.strMoonTimes);
    const Date day = screen.view.theDate;
    expectRiseSetText(sunRiseLine, "Sunrise: ", *sunRise, day, c.sunRiseElsewhere, c.name);
    expectRiseSetText(sunSetLine, "Sunset: ", *sunSet, day, c.sunSetElsewhere, c.name);
    expectRiseSetText(moonRiseLine, "Moonrise: ", *moonRise, day, c.moonRiseElsewhere, c.name);
    expectRiseSetText(moonSetLine, "Moonset: ", *moonSet, day, c.moonSetElsewhere, c.name);
    // The rows above the moon show the same, a date on a line of its own.
    const auto oneLine = [](std::string text) {
      if (const auto cut = text.find('\n'); cut != std::string::npos) text.replace(cut, 1, ", ");
      return text;
    };
    EXPECT_EQ("Moonrise: " + oneLine(r.strMoonRise), moonRiseLine) << c.name;
    EXPECT_EQ("Moonset: " + oneLine(r.strMoonSet), moonSetLine) << c.name;
    EXPECT_EQ(r.strMoonRise.find('\n') != std::string::npos, c.moonRiseElsewhere) << c.name;
    EXPECT_EQ(r.strMoonSet.find('\n') != std::string::npos, c.moonSetElsewhere) << c.name;
  }
}

TEST(RiseSetTime, ADateOnlyForAnotherDay) {
  platform::DevicePin pin;
  pin.zone("Australia/Sydney").locale("en_US");
  const Date day(utc(2024, 1, 17, 14));  // 01:00 on 18 Jan in Sydney
  EXPECT_EQ(riseSetTime(Date(utc(2024, 1, 18, 12, 59, 59)), day), timeNoDateStr(Date(utc(2024, 1, 18, 12, 59, 59))));
  // Local midnight starts the next day: 19 Jan 00:00 AEDT.
  const Date next(utc(2024, 1, 18, 13));
  EXPECT_EQ(riseSetTime(next, day), "Fri 19 Jan 2024, " + timeNoDateStr(next));
  const Date before(utc(2024, 1, 17, 12, 59, 59));
  EXPECT_EQ(riseSetTime(before, day), "Wed 17 Jan 2024, " + timeNoDateStr(before));
  EXPECT_EQ(riseSetTime(before, day, "\n"), "Wed 17 Jan 2024\n" + timeNoDateStr(before));
}

}  // namespace
}  // namespace tidewatch::testing
