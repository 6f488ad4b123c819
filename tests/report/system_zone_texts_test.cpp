// Local times in the report's texts by the system's zone rules: the date line
// and the sun's rise and set against the C library's reading of the same zone
// files, in zones whose rules changed after ICU's own copy of them.

#include <gtest/gtest.h>
#include <unicode/simpletz.h>

#include <string>
#include <vector>

#include "lunar/date_texts.h"
#include "platform/foundation/formatters.h"
#include "report/report_texts.h"
#include "report_fixture.h"
#include "settings/preference_codes.h"
#include "swe_reference.h"
#include "tests/platform/foundation/zone_fixture.h"

namespace tidewatch::testing {
namespace {

using platform::testing::LibcZone;

// The instant as the C library reads it in `libc`: a clock in a fixed zone
// at the C library's offset, so ICU's own zone rules play no part.
struct LibcTexts {
  std::string dateLine, clock;
  std::vector<std::string> zoneTexts;  // the abbreviation, or the offset as ICU writes it
};

LibcTexts libcTexts(const LibcZone& libc, double seconds) {
  const platform::testing::LibcLocal local = libc.at(static_cast<std::int64_t>(seconds));
  const icu::SimpleTimeZone fixed(static_cast<int32_t>(local.offset * 1000), "Test/Fixed");
  return {platform::formatDate(seconds, "EEE dd MMM yyyy", &fixed) + " at " +
              platform::formatDate(seconds, "HH:mm", &fixed),
          platform::formatStyled(seconds, platform::Style::none, platform::Style::medium, &fixed),
          {local.abbreviation, platform::formatDate(seconds, "O", &fixed)}};
}

// The line the window shows for the chosen instant.
std::string dateLine(Date date) { return dateNoTimeStr(date) + " at " + timeNoSecStr(date); }

// `shown` is `label`, then a time within five minutes of `reference` as the
// C library reads it, with its zone.
void expectLocalTime(const std::string& shown, const std::string& label, double reference, const LibcZone& libc) {
  SCOPED_TRACE(label);
  ASSERT_TRUE(shown.starts_with(label)) << shown;
  const std::string time = shown.substr(label.size());
  for (int s = -300; s <= 300; ++s) {
    const LibcTexts want = libcTexts(libc, reference + s);
    for (const std::string& zone : want.zoneTexts)
      if (time == want.clock + " " + zone) return;
  }
  const LibcTexts want = libcTexts(libc, reference);
  ADD_FAILURE() << time << " | want about " << want.clock << " " << want.zoneTexts[0] << " or " << want.zoneTexts[1];
}

struct LocalCase {
  const char* zone;
  int year, month, day;
  double latitude, longitude;
};

TEST(UpdateInfo, LocalTimesFollowTheSystemsZoneRules) {
  const LocalCase cases[] = {
      {"America/Mexico_City", 2025, 7, 1, 19.43, -99.13},     // no daylight time since 2022
      {"Africa/Cairo", 2024, 7, 1, 30.04, 31.24},             // daylight time again since 2023
      {"Asia/Almaty", 2025, 1, 15, 43.24, 76.89},             // UTC+5 since 2024
      {"America/Nuuk", 2026, 5, 20, 64.18, -51.72},           // UTC-2 with daylight time since 2023
      {"America/Asuncion", 2025, 7, 1, -25.26, -57.58},       // UTC-3 all year since 2024
      {"America/Ciudad_Juarez", 2025, 7, 1, 31.69, -106.42},  // unknown to ICU 72
      {"Europe/London", 2025, 7, 1, 51.51, -0.13},            // unchanged
  };
  for (const LocalCase& c : cases) {
    SCOPED_TRACE(c.zone);
    const double at = utc(c.year, c.month, c.day, 15, 23);
    platform::DevicePin pin;
    pin.zone(c.zone).locale("en_US").now(at);
    const LibcZone libc(std::string(":") + c.zone);
    Screen screen;
    screen.placeAt(c.latitude, c.longitude);
    screen.view.theDate = Date(at);
    consoleLines([&] { screen.view.updateInfo(); });

    EXPECT_EQ(dateLine(screen.view.theDate), libcTexts(libc, at).dateLine);
    const double midnight =
        at - (static_cast<std::int64_t>(at) + libc.at(static_cast<std::int64_t>(at)).offset) % 86400;
    const auto rise = sweNextRiseOrSet(SE_SUN, true, midnight, c.latitude, c.longitude);
    const auto set = sweNextRiseOrSet(SE_SUN, false, midnight, c.latitude, c.longitude);
    ASSERT_TRUE(rise && set);
    const std::string& sun = screen.view.report.strSunTimes;
    const auto cut = sun.find('\n');
    ASSERT_NE(cut, std::string::npos) << sun;
    expectLocalTime(sun.substr(0, cut), "Sunrise: ", *rise, libc);
    expectLocalTime(sun.substr(cut + 1), "Sunset: ", *set, libc);
  }
}

// The machine's zone changed while the program runs shows at the next
// refresh of the report, not before.
TEST(UpdateInfo, AChangedMachineZoneShowsAtTheNextRefresh) {
  const platform::testing::ScratchLocaltime localtime;
  localtime.linkTo("America/Mexico_City");
  const double at = utc(2025, 7, 1, 15, 23);
  platform::DevicePin pin;
  pin.machineZone({std::nullopt, localtime.file()}).locale("en_US").now(at);
  Screen screen;
  screen.view.theDate = Date(at);
  consoleLines([&] { screen.view.updateInfo(); });
  EXPECT_EQ(dateLine(screen.view.theDate), "Tue 01 Jul 2025 at 09:23");

  localtime.linkTo("Asia/Almaty");
  EXPECT_EQ(dateLine(screen.view.theDate), "Tue 01 Jul 2025 at 09:23");
  consoleLines([&] { screen.view.updateInfo(); });
  EXPECT_EQ(dateLine(screen.view.theDate), libcTexts(LibcZone(":Asia/Almaty"), at).dateLine);
  EXPECT_EQ(dateLine(screen.view.theDate), "Tue 01 Jul 2025 at 20:23");
}

}  // namespace
}  // namespace tidewatch::testing
