/*
 * Tests the report's Moon-distance helpers: how the drawn image's side shrinks from the perigee
 * band to the apogee band, where each band starts and ends, the super and micro moon limits, the
 * engine's distance against Swiss Ephemeris, the results without a usable place, and the trend
 * texts. All but the super and micro test pin the zone, locale and clock with DevicePin before
 * building a Screen, whose view holds the two bands and answers for its own theDate and settings.
 */
#include <gtest/gtest.h>

#include <string>

#include "lunar/phase_codes.h"
#include "report/ephemeris.h"
#include "report_fixture.h"

namespace tidewatch::testing {
namespace {

// The astronomical unit in km, used to turn Swiss Ephemeris distances, given in AU, into the km
// the engine reports.
constexpr double kmPerAu = 149597870.7;

struct SizeCase {
  double km;
  double wantPoints;
};

TEST(ImageSize, ShrinksOverThePerigeeAndApogeeBands) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(utc(2024, 1, 25));
  // The expected sides lie on a line from 256 points at 356400 km to 156 at 485168 km and are
  // clamped outside it. For example, 370400 km is 14000 km along, and 256 − 14000 × 100 / 128768 ≈
  // 245.13.
  const SizeCase cases[] = {
      {356400, 256.0},  {370400, 245.13}, {381550, 236.47}, {404000, 219.03},
      {406700, 216.94}, {350000, 256.0},  {485168, 156.0},  {600000, 156.0},
  };
  Screen screen;
  for (const SizeCase& c : cases) {
    EXPECT_DOUBLE_EQ(imageSizeForDistance(c.km, screen.view.moonPerigee, screen.view.moonApogee), c.wantPoints) << c.km;
  }
}

struct BandCase {
  double km;
  bool perigee;
  bool apogee;
};

TEST(DistanceBands, BothEndsBelongToTheBand) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(utc(2024, 1, 25));
  // Both bands are closed: 370400 km is still perigee, but half a km more is neither. 404000 km is
  // the first apogee distance.
  const BandCase cases[] = {
      {356400.0, true, false},  {370400.0, true, false}, {370400.5, false, false},
      {403999.5, false, false}, {404000.0, false, true}, {406700.0, false, true},
  };
  Screen screen;
  for (const BandCase& c : cases) {
    EXPECT_EQ(screen.view.moonPerigee.contains(c.km), c.perigee) << c.km;
    EXPECT_EQ(screen.view.moonApogee.contains(c.km), c.apogee) << c.km;
  }
}

struct SuperMicroCase {
  double km;
  std::int64_t moonType;
  bool super;
  bool micro;
};

TEST(SuperAndMicroMoon, OnlyOnNewAndFullMoonDays) {
  // The limits are strict: 360000 km on a full moon is not super, and 405000 km on a new moon is
  // not micro. Other phases count as neither, even far past either limit.
  const SuperMicroCase cases[] = {
      {359999.9, isFull, true, false},           {360000.0, isFull, false, false},
      {405000.0, isNew, false, false},           {405000.1, isNew, false, true},
      {355000.0, isWaxingGibbous, false, false}, {410000.0, isLastQuarter, false, false},
  };
  for (const SuperMicroCase& c : cases) {
    EXPECT_EQ(isSuperMoon(c.km, c.moonType), c.super) << c.km << " " << c.moonType;
    EXPECT_EQ(isMicroMoon(c.km, c.moonType), c.micro) << c.km << " " << c.moonType;
  }
}

TEST(MoonDistance, AgreesWithSwissEphemeris) {
  platform::DevicePin pin;
  pin.zone("Europe/London").locale("en_US").now(utc(2024, 2, 1, 9));
  Screen screen;
  screen.view.haveLocation = true;
  SwissEphemeris swiss;
  // The dates the trend test names as apogee and perigee, with one between, so the check covers
  // the near and far ends.
  for (const double at : {utc(2024, 1, 1, 15), utc(2024, 1, 13, 10), utc(2024, 1, 25, 22)}) {
    const double want = swiss.bodyPosition(Body::moon, Date(at)).distance * kmPerAu;
    // The engine's short lunar series is good to a few hundred km.
    EXPECT_NEAR(screen.view.getMoonDistance(Date(at)), want, 500.0) << at;
  }
}

TEST(MoonDistance, NothingWithoutAPlaceTheEngineAccepts) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(utc(2024, 2, 1, 9));
  Screen screen;
  screen.view.theDate = Date(utc(2024, 1, 13, 10));
  screen.settings.setDepictDistance(true);

  // No location yet: nothing is asked of the engine.
  EXPECT_EQ(screen.view.getMoonDistance(screen.view.theDate), 0.0);
  EXPECT_FALSE(screen.view.isPerigee());
  EXPECT_EQ(screen.view.movingAwayOrComingCloser(), "");
  // With no place, the size stays at 256 points, the largest in the table above, even though
  // depicting distance is on.
  EXPECT_EQ(screen.view.getImageSize(), 256.0);

  // A typed latitude beyond the pole makes every query fail.
  screen.view.haveLocation = true;
  screen.settings.setSpecificCoords(true);
  screen.settings.setCoordsLat(95.0);
  EXPECT_EQ(screen.view.getMoonDistance(screen.view.theDate), 0.0);
  EXPECT_FALSE(screen.view.isPerigee());
  EXPECT_FALSE(screen.view.isApogee());
  EXPECT_EQ(screen.view.getImageSize(), 256.0);
  EXPECT_EQ(screen.view.movingAwayOrComingCloser(), "moving closer to Earth");
}

struct TrendCase {
  double theDate;
  const char* want;
};

TEST(MovingAwayOrComingCloser, NamesTheTrendAndTheApsides) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(utc(2024, 2, 1, 10));
  const TrendCase cases[] = {
      {utc(2024, 1, 1, 15), "farthest away from Earth (apogee)"},
      {utc(2024, 1, 13, 10), "closest to Earth (perigee)"},
      {utc(2024, 1, 20, 10), "moving away from Earth"},
      {utc(2024, 1, 7, 10), "moving closer to Earth"},
  };
  Screen screen;
  screen.view.haveLocation = true;
  for (const TrendCase& c : cases) {
    screen.view.theDate = Date(c.theDate);
    EXPECT_EQ(screen.view.movingAwayOrComingCloser(), c.want) << c.theDate;
  }
}

TEST(ImageSize, FollowsTheDistanceOnlyWhenAskedTo) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(utc(2024, 2, 1, 10));
  Screen screen;
  screen.view.haveLocation = true;
  screen.view.theDate = Date(utc(2024, 1, 1, 15));  // near apogee
  screen.settings.setDepictDistance(false);
  EXPECT_EQ(screen.view.getImageSize(), 256.0);
  screen.settings.setDepictDistance(true);
  const double size = screen.view.getImageSize();
  // The distance from Swiss Ephemeris; 500 km of the engine's error moves the side by under 3 points.
  const double km = SwissEphemeris().bodyPosition(Body::moon, screen.view.theDate).distance * kmPerAu;
  EXPECT_NEAR(size, imageSizeForDistance(km, screen.view.moonPerigee, screen.view.moonApogee), 3.0);
  // Near apogee the expected line falls below 220 points only beyond about 402760 km, so this also
  // checks that the distance really shrank the image.
  EXPECT_LT(size, 220.0);
}

}  // namespace
}  // namespace tidewatch::testing
