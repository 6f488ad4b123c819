// The report in a machine's zone given as a POSIX rule that ICU reads as
// another zone of its own ("GMT+5" is five hours behind UTC for the C
// library, ahead for ICU): the same report as in its twin zone, and the moon
// where Swiss Ephemeris has it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "lunar/date_texts.h"
#include "lunar/random_source.h"
#include "platform/foundation/formatters.h"
#include "report_fixture.h"
#include "swe_reference.h"
#include "tests/platform/foundation/process_zone.h"
#include "tests/platform/foundation/zone_fixture.h"

namespace tidewatch::testing {
namespace {

using platform::shortestText;

struct TwinCase {
  const char* name;
  const char* tz;    // the machine's TZ
  const char* twin;  // the same zone for the C library, by another name
  long offset;       // seconds east of UTC
  double latitude, longitude;
  double at;
};

// Everything the report shows and says, one item a line: its texts and
// figures, the date line, the console lines and the queued reminders. With
// no `tz` the device's zone is the process's.
std::vector<std::string> wholeReport(const TwinCase& c, const char* tz) {
  platform::DevicePin pin;
  pin.locale("en_US").now(c.at);
  if (tz != nullptr) pin.machineZone({tz});
  Screen screen;
  screen.placeAt(c.latitude, c.longitude);
  screen.settings.setWantNotifications(true);
  screen.view.notificationsAllowed = true;
  screen.view.theDate = Date(c.at);
  // The warning and the reminders' bodies are drawn at random: the same draws for both zones.
  seedRandomSource(37);
  std::vector<std::string> out = consoleLines([&] {
    screen.view.updateInfo();
    screen.view.setupNotifications();
  });
  const MoonReport& r = screen.view.report;
  const std::vector<std::string> texts = {
      dateNoTimeStr(screen.view.theDate) + " at " + timeNoSecStr(screen.view.theDate),
      r.strTropicalZodiac,
      r.strSiderealZodiac,
      r.strMonthEvents,
      r.strScientifically,
      r.strSpiritually,
      r.imgMoon,
      r.strPhase,
      r.strPercentLit,
      r.strMoonPosition,
      r.strMoonDistance,
      r.strMoonTimes,
      r.strSunTimes,
      r.strMoonRise,
      r.strMoonSet,
      r.strMoonRisePosition,
      r.strMoonSetPosition,
      r.fullMoonName,
      r.strWarning,
      r.strPeriod,
      r.strNextFullMoon,
      r.strLastFullMoon,
      r.strNextNewMoon,
      r.strLastNewMoon,
      "type " + std::to_string(r.moonType) + " size " + shortestText(r.imgSize) + " lit " + shortestText(r.percentLit) +
          " angle " + shortestText(r.moonAngle) + " altitude " + shortestText(r.moonAlt) + " super " +
          std::to_string(r.moonSuper) + " micro " + std::to_string(r.moonMicro) + " blue " +
          std::to_string(r.blueMoonWestern)};
  out.insert(out.end(), texts.begin(), texts.end());
  for (const platform::NotificationRequest& n : screen.view.ncArray) {
    const platform::CalendarTrigger& t = n.trigger;
    out.push_back(n.content.title + " | " + n.content.subtitle + " | " + n.content.body + " | " + n.content.sound +
                  " | " + std::to_string(t.year) + "-" + std::to_string(t.month) + "-" + std::to_string(t.day) + " " +
                  std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second));
  }
  return out;
}

// The figure in front of the degree sign, as in "292.33° NW".
double degreesIn(const std::string& text, std::size_t from = 0) {
  const auto sign = text.find("°", from);
  EXPECT_NE(sign, std::string::npos) << text;
  auto start = text.rfind(' ', sign);
  start = start == std::string::npos || start < from ? from : start + 1;
  return std::stod(text.substr(start, sign - start));
}

const TwinCase kTwins[] = {
    {"New York, GMT+5", "GMT+5", "Etc/GMT+5", -5 * 3600, 40.71, -74.01, utc(2025, 7, 15, 12)},
    {"Antananarivo, GMT-3", "GMT-3", "Etc/GMT-3", 3 * 3600, -18.91, 47.54, utc(2024, 1, 20, 13)},
    {"Tromsø, GMT-3", "GMT-3", "Etc/GMT-3", 3 * 3600, 69.65, 18.96, utc(2024, 1, 20, 18)},
    {"Ushuaia, GMT+5", "GMT+5", "Etc/GMT+5", -5 * 3600, -54.8, -68.3, utc(2024, 1, 18, 23)},
    {"Iqaluit, GMT+5:30", "GMT+5:30", "<-0530>5:30", -(5 * 3600 + 1800), 63.75, -68.52, utc(2025, 3, 10, 3)},
};

TEST(UpdateInfo, APosixZoneGivesTheReportOfItsTwin) {
  for (const TwinCase& c : kTwins) {
    SCOPED_TRACE(c.name);
    // Twins for the C library, at the offset the case says.
    EXPECT_EQ(platform::testing::LibcZone(c.tz).at(static_cast<std::int64_t>(c.at)).offset, c.offset);
    EXPECT_EQ(platform::testing::LibcZone(c.twin).at(static_cast<std::int64_t>(c.at)).offset, c.offset);
    const std::vector<std::string> posix = wholeReport(c, c.tz), twin = wholeReport(c, c.twin);
    ASSERT_EQ(posix.size(), twin.size());
    for (std::size_t i = 0; i < posix.size(); ++i) EXPECT_EQ(posix[i], twin[i]);
  }
}

TEST(UpdateInfo, APosixZoneShowsTheMoonWhereSwissEphemerisHasIt) {
  for (const TwinCase& c : kTwins) {
    SCOPED_TRACE(c.name);
    platform::DevicePin pin;
    pin.machineZone({c.tz}).locale("en_US").now(c.at);
    Screen screen;
    screen.placeAt(c.latitude, c.longitude);
    screen.view.theDate = Date(c.at);
    consoleLines([&] { screen.view.updateInfo(); });
    const MoonReport& r = screen.view.report;

    // "... 237.14° clockwise from North and 27.47° above the horizon.", the
    // altitude refracted above the horizon. The texts carry two decimals.
    const double azimuth = degreesIn(r.strMoonPosition);
    const double altitude = degreesIn(r.strMoonPosition, r.strMoonPosition.find("from North"));
    const double trueAltitude = sweMoonAltitude(c.at, c.latitude, c.longitude);
    const double sweAltitude = trueAltitude > 0 ? swe_refrac(trueAltitude, 1013.25, 10, SE_TRUE_TO_APP) : trueAltitude;
    EXPECT_NEAR(angleBetween(azimuth, sweMoonAzimuth(c.at, c.latitude, c.longitude)), 0, 0.1) << r.strMoonPosition;
    EXPECT_NEAR(r.strMoonPosition.find("above") != std::string::npos ? altitude : -altitude, sweAltitude, 0.1)
        << r.strMoonPosition;

    // The first rise and set after the local midnight, at Swiss Ephemeris's
    // instants: a few minutes either way move a rising moon's azimuth by a tenth.
    const double midnight = c.at - std::fmod(c.at + static_cast<double>(c.offset), 86400.0);
    const auto rise = sweNextRiseOrSet(SE_MOON, true, midnight, c.latitude, c.longitude);
    const auto set = sweNextRiseOrSet(SE_MOON, false, midnight, c.latitude, c.longitude);
    ASSERT_TRUE(rise && set);
    ASSERT_FALSE(r.strMoonRisePosition.empty() || r.strMoonSetPosition.empty());
    EXPECT_NEAR(angleBetween(degreesIn(r.strMoonRisePosition), sweMoonAzimuth(*rise, c.latitude, c.longitude)), 0, 0.3)
        << r.strMoonRisePosition;
    EXPECT_NEAR(angleBetween(degreesIn(r.strMoonSetPosition), sweMoonAzimuth(*set, c.latitude, c.longitude)), 0, 0.3)
        << r.strMoonSetPosition;
  }
}

// A machine zone file refused for what it is or what it holds: the process
// runs on UTC, and every text is a TZ=UTC run's, the zone named UTC as there.
TEST(UpdateInfo, ARefusedMachineZoneGivesTheReportOfUtc) {
  const TwinCase london = {"London", "", "", 0, 51.51, -0.13, utc(2024, 6, 22, 12)};
  const std::vector<std::string> control = wholeReport(london, "UTC");
  ASSERT_TRUE(std::any_of(control.begin(), control.end(),
                          [](const std::string& line) { return line.find("UTC") != std::string::npos; }));
  struct Folder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tidewatch-refused-" + std::to_string(::getpid()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() { std::filesystem::remove_all(path); }
  } const folder;
  const std::filesystem::path file = folder.path / "zone";
  std::ifstream in(std::filesystem::path(platform::zoneFolder()) / "Europe/London", std::ios::binary);
  const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  struct RefusedCase {
    const char* name;
    std::function<void()> make;
  };
  const RefusedCase cases[] = {
      {"a folder", [&] { std::filesystem::create_directory(file); }},
      {"a cut file", [&] { std::ofstream(file, std::ios::binary) << whole.substr(0, whole.size() - 4); }},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(file);
    c.make();
    const platform::testing::ProcessTz tz(file.string());
    ::testing::internal::CaptureStderr();
    const bool refused = platform::settleMachineZone().has_value();
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(refused);
    const std::vector<std::string> settled = wholeReport(london, nullptr);
    ASSERT_EQ(settled.size(), control.size());
    for (std::size_t i = 0; i < settled.size(); ++i) EXPECT_EQ(settled[i], control[i]);
  }
}

}  // namespace
}  // namespace tidewatch::testing
