// The report's turn of the drawn moon: where the bright limb points for a
// viewer facing the moon, against Swiss Ephemeris positions and the textbook
// formulas.

#include "report/bright_limb.h"

#include <gtest/gtest.h>

#include "report_fixture.h"
#include "sky_cases.h"
#include "swe_reference.h"

namespace tidewatch::testing {
namespace {

TEST(BrightLimbOnScreen, PointsTowardsTheSun) {
  struct Case {
    const char* what;
    double moonAzimuth, moonAltitude, sunAzimuth, sunAltitude, want;
  };
  const Case cases[] = {
      {"facing south, the sun setting in the west: right", 180, 30, 270, 0, 90},
      {"facing south, the sun rising in the east: left", 180, 30, 90, 0, -90},
      {"the sun straight below: down", 180, 30, 180, -20, 180},
      {"the sun straight above: up", 180, 10, 180, 60, 0},
      {"facing north, the sun in the east: right", 0, 30, 90, 0, 90},
  };
  for (const Case& c : cases) {
    const double got = brightLimbOnScreen({c.moonAzimuth, c.moonAltitude, 384400, 0},
                                          {c.sunAzimuth, c.sunAltitude, c.sunAltitude, 1.496e8});
    EXPECT_NEAR(angleBetween(got, c.want), 0, 1e-9) << c.what;
    EXPECT_GT(got, -180) << c.what;
    EXPECT_LE(got, 180) << c.what;
  }
}

TEST(UpdateInfo, TheMoonAngleIsWhereTheSkysBrightLimbPoints) {
  for (const SkyCase& c : kSkyCases) {
    platform::DevicePin pin;
    pin.zone(c.zone).locale("en_US").now(c.at);
    Screen screen;
    screen.placeAt(c.latitude, c.longitude);
    screen.view.theDate = Date(c.at);
    consoleLines([&] { screen.view.updateInfo(); });
    ASSERT_GT(sweMoonAltitude(c.at, c.latitude, c.longitude), 0) << c.name;
    // The engine's low-precision series against the library: about a degree.
    EXPECT_NEAR(angleBetween(screen.view.report.moonAngle, sweBrightLimbOnScreen(c.at, c.latitude, c.longitude)), 0,
                1.5)
        << c.name;
  }
}

}  // namespace
}  // namespace tidewatch::testing
