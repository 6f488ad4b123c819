#include <gtest/gtest.h>

#include <limits>

#include "app/mask_flip.h"
#include "lunar/moon_light.h"
#include "lunar/phase_codes.h"
#include "settings/preference_codes.h"
#include "tests/report/report_fixture.h"

namespace tidewatch {
namespace {

struct FlipCase {
  const char* what;
  std::int64_t moonType;
  double percentLit, nextDayLit;
  double north;  // degrees in the northern hemisphere; the south sees the other side
};

const FlipCase kRows[] = {
    {"new, still waning: left", isNew, 1.2, 0.4, 0},
    {"new, waxing again: right", isNew, 0.4, 1.2, 180},
    {"new, equal percentages: right", isNew, 0.8, 0.8, 180},
    {"new, failed next day (0): left", isNew, 0.8, 0, 0},
    {"new, nothing lit and next failed: right", isNew, 0, 0, 180},
    {"waxing crescent: right", isWaxingCrescent, 20, 30, 180},
    {"first quarter: right", isFirstQuarter, 50, 60, 180},
    {"waxing gibbous: right whatever next says", isWaxingGibbous, 80, 70, 180},
    {"full, still waxing: right", isFull, 98.5, 99.7, 180},
    {"full, waning: left", isFull, 99.7, 98.5, 0},
    {"full, equal percentages: left", isFull, 99.9, 99.9, 0},
    {"full, failed next day (0): left", isFull, 99.9, 0, 0},
    {"waning gibbous: left whatever next says", isWaningGibbous, 80, 90, 0},
    {"last quarter: left", isLastQuarter, 50, 40, 0},
    {"waning crescent: left", isWaningCrescent, 20, 10, 0},
};

TEST(MaskFlipDegrees, EveryRowInBothHemispheres) {
  // The equator and -0.0 count as northern; NaN and beyond the pole do not.
  const double northern[] = {51.5, 0, -0.0, 90};
  const double southern[] = {-33.9, -0.0001, std::numeric_limits<double>::quiet_NaN(), 90.5};
  for (const FlipCase& c : kRows) {
    for (double latitude : northern)
      EXPECT_EQ(maskFlipDegrees(c.moonType, c.percentLit, c.nextDayLit, latitude), c.north)
          << c.what << " at " << latitude;
    for (double latitude : southern)
      EXPECT_EQ(maskFlipDegrees(c.moonType, c.percentLit, c.nextDayLit, latitude), 180 - c.north)
          << c.what << " at " << latitude;
  }
}

// The light is the same for every place at one instant, so typing southern
// coordinates leaves percentLit as it was: the rule has to be asked again with
// the new latitude, and then it turns the lit side over.
TEST(MaskFlipDegrees, HemisphereChangeAtTheSameInstantTurnsTheLitSide) {
  const double evening = testing::utc(2024, 1, 14, 18);  // a waxing crescent
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(evening);
  testing::Screen screen;
  screen.view.theDate = Date(evening);
  screen.view.haveLocation = true;
  screen.settings.setSpecificCoords(true);
  const auto reportAt = [&](double latitude, double longitude) {
    screen.settings.setCoordsLat(latitude);
    screen.settings.setCoordsLon(longitude);
    testing::consoleLines([&] {
      screen.view.getLocation();
      screen.view.updateInfo();
    });
    const MoonReport& r = screen.view.report;
    return std::pair{r.percentLit, maskFlipDegrees(r.moonType, r.percentLit, getNextDayLitValue(screen.view.theDate),
                                                   screen.global.Latitude())};
  };
  const auto [londonLit, londonDegrees] = reportAt(LondonLat, LondonLon);
  const auto [sydneyLit, sydneyDegrees] = reportAt(-33.87, 151.21);
  EXPECT_EQ(screen.view.report.moonType, isWaxingCrescent);
  EXPECT_EQ(sydneyLit, londonLit);
  EXPECT_EQ(londonDegrees, 180);
  EXPECT_EQ(sydneyDegrees, 0);
}

}  // namespace
}  // namespace tidewatch
