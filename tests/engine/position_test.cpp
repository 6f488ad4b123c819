/*
 * Checks the sun and moon position, illumination and angular-radius calculations against fixed
 * reference values, mostly at J2000 and over London in January 2024. Each test builds a record
 * either through the fluent compute().at().on().execute() builder or directly through fromRadians,
 * fromVectors or aggregate initialisation, then compares fields within stated tolerances. The
 * EngineTest fixture supplies utc(), the London coordinates and pin(), which lets a test change
 * the device locale. Several tests execute one builder twice, or compare one builder's result with
 * a second builder's raw engine values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/moon.h"
#include "engine/moon_illumination.h"
#include "engine/moon_position.h"
#include "engine/sun.h"
#include "engine/sun_position.h"
#include "engine_fixture.h"

namespace Skyreckon::testing {
namespace {

using M = ExtendedMath;

// Empty subclass so that the TEST_F cases below share EngineTest's setup and helpers.
class PositionTest : public EngineTest {};

// std::fmod keeps the sign of its dividend, so a negative angle leaves a negative remainder that
// must be lifted by 360. For example, -90 degrees stays -90 after fmod and is returned as 270, and
// 450 degrees becomes 90.
double degrees0To360(double radians) {
  const double d = std::fmod(M::toDegrees(radians), 360);
  return d < 0 ? d + 360 : d;
}

// Phi is normalised before comparing because the series can return unreduced longitudes. The sun's
// theta is compared exactly with 0, not within a tolerance.
TEST_F(PositionTest, SeriesAtJ2000) {
  const JulianDate j2000(utc(2000, 1, 1, 12));
  const Vector moon = Moon::positionEquatorial(j2000);
  EXPECT_NEAR(degrees0To360(moon.getPhi()), 223.3219, 1e-4);
  EXPECT_NEAR(M::toDegrees(moon.getTheta()), 5.1683, 1e-4);
  EXPECT_NEAR(moon.getR(), 402128.96, 0.01);
  EXPECT_NEAR(degrees0To360(Sun::positionEquatorial(j2000).getPhi()), 280.3839, 1e-4);
  EXPECT_EQ(Sun::positionEquatorial(j2000).getTheta(), 0);
}

// Phi from positionEquatorial is checked to lie in (-pi2, 0), while Moon::position recomputes its
// angle from Cartesian components and lands in [0, pi2).
TEST_F(PositionTest, EclipticLongitudesAreNotReduced) {
  // Before J2000 the series' fractions are mostly negative, and so are the longitudes.
  const JulianDate before(utc(1990, 6, 1));
  EXPECT_LT(Moon::positionEquatorial(before).getPhi(), 0);
  EXPECT_GT(Moon::positionEquatorial(before).getPhi(), -M::pi2);
  const Vector equatorial = Moon::position(before);
  EXPECT_GE(equatorial.getPhi(), 0) << "right ascension is recomputed from the components";
  EXPECT_LT(equatorial.getPhi(), M::pi2);
}

// Degrees are multiplied by 60 to compare in arcminutes: 384400 km gives about 15.53' for the
// moon, and 149598000 km gives about 15.99' for the sun.
TEST_F(PositionTest, AngularRadii) {
  EXPECT_NEAR(M::toDegrees(Moon::angularRadius(384400)) * 60, 15.53, 0.01);
  EXPECT_NEAR(M::toDegrees(Sun::angularRadius(149598000)) * 60, 15.99, 0.01);
}

// timezone("UTC") makes the six on() fields read as UTC. The parallactic angle comes out negative
// for this evening position.
TEST_F(PositionTest, MoonOverLondon) {
  const auto b = MoonPosition::compute().at(londonLat, londonLng).timezone("UTC").on(2024, 1, 25, 22, 0, 0);
  const MoonPosition p = b.execute();
  EXPECT_NEAR(p.azimuth, 121.587, 1e-3);
  EXPECT_NEAR(p.altitude, 50.098, 1e-3);
  EXPECT_NEAR(p.distance, 401251.1, 0.1);
  EXPECT_NEAR(p.parallacticAngle, -35.175, 1e-3);
  // Executing the same builder again must not depend on anything the first execution changed.
  const MoonPosition again = b.execute();
  EXPECT_EQ(again.azimuth, p.azimuth) << "executing twice gives the same record";
  EXPECT_EQ(again.parallacticAngle, p.parallacticAngle);
}

// The results fit azimuth = (phi in degrees + 180) mod 360, with phi counted from south: 0 gives
// 180, pi/2 gives 270, and 3pi/2 gives 450 mod 360 = 90. The two factories take their other
// arguments in different orders; only phi varies here.
TEST_F(PositionTest, AzimuthCountsFromNorth) {
  struct Case {
    const char* name;
    double phi, want;
  };
  const Case cases[] = {{"south", 0, 180}, {"east", 3 * std::numbers::pi / 2, 90}, {"west", std::numbers::pi / 2, 270}};
  for (const auto& c : cases) {
    EXPECT_NEAR(MoonPosition::fromRadians(c.phi, 0, 1, 0).azimuth, c.want, 1e-12) << c.name;
    EXPECT_NEAR(SunPosition::fromRadians(c.phi, 0, 0, 1).azimuth, c.want, 1e-12) << c.name;
  }
}

TEST_F(PositionTest, RefractionOnlyAboveTheHorizon) {
  // London, 2024-01-25: the sun is up at noon and down at midnight.
  for (int hour = 0; hour < 24; ++hour) {
    // trueAltitude is the altitude before refraction, and altitude is the apparent value reported.
    const SunPosition p = SunPosition::compute().at(londonLat, londonLng).on(utc(2024, 1, 25, hour)).execute();
    if (p.trueAltitude < 0) {
      EXPECT_EQ(p.altitude, p.trueAltitude) << hour;
    } else {
      // Above the horizon the added amount is exactly M::refraction of the true altitude, computed
      // in radians and converted back to degrees.
      EXPECT_NEAR(p.altitude - p.trueAltitude, M::toDegrees(M::refraction(M::toRadians(p.trueAltitude))), 1e-12)
          << hour;
    }
  }
  // 12:13 UTC is close to the sun's meridian passage over London, where its altitude is 90 minus
  // latitude plus declination.
  const SunPosition noon = SunPosition::compute().at(londonLat, londonLng).on(utc(2024, 1, 25, 12, 13)).execute();
  EXPECT_NEAR(noon.azimuth, 180, 0.5);
  EXPECT_NEAR(noon.trueAltitude, 90 - londonLat - 19, 0.5);  // declination about -19 degrees
  // About 147.2 million km, close to the January perihelion distance.
  EXPECT_NEAR(noon.distance, 147.2e6, 0.1e6);
}

TEST_F(PositionTest, MoonBelowTheHorizonGetsNoRefraction) {
  // About 08:20 the moon sets over London; by noon it is well down.
  const MoonPosition p = MoonPosition::compute().at(londonLat, londonLng).on(utc(2024, 1, 25, 12)).execute();
  ASSERT_LT(p.altitude, 0);
  // A second builder with the same inputs exposes the Julian date and the radian coordinates, so
  // the raw horizontal theta can be compared with the reported altitude. Equality within 1e-12
  // shows that no refraction was added below the horizon.
  const auto b = MoonPosition::compute().at(londonLat, londonLng).on(utc(2024, 1, 25, 12));
  const JulianDate jd = b.julianDate();
  EXPECT_NEAR(p.altitude, M::toDegrees(Moon::positionHorizontal(jd, b.latitudeRad(), b.longitudeRad()).getTheta()),
              1e-12);
}

// Waxing phases are negative in this convention, so the first quarter sits near -90 with a
// fraction near one half.
TEST_F(PositionTest, IlluminationAtTheFirstQuarter) {
  const auto b = MoonIllumination::compute().on(utc(2024, 1, 18, 3, 52, 26));
  const MoonIllumination m = b.execute();
  EXPECT_NEAR(m.fraction, 0.49995, 1e-5);
  EXPECT_NEAR(m.phase, -90.006, 1e-3);
  EXPECT_NEAR(m.angle, -66.231, 1e-3);
  EXPECT_EQ(m.closestPhase(), Phase::firstQuarter);
  EXPECT_EQ(b.execute().fraction, m.fraction);
}

// The phase runs from -180 at new moon through -90 at first quarter, 0 at full and +90 at last
// quarter, back to +180. Each case only bounds the fraction and phase inside the stretch of the
// cycle it names.
TEST_F(PositionTest, IlluminationThroughTheCycle) {
  struct Case {
    const char* name;
    DateTime at;
    double fractionMin, fractionMax;
    double phaseMin, phaseMax;
    bool signless;  // the new moon sits at +-180
  };
  const Case cases[] = {
      {"new moon", utc(2024, 1, 11, 11, 59, 27), 0, 0.002, 174, 180, true},
      {"waxing crescent", utc(2024, 1, 14), 0.05, 0.45, -180, -90, false},
      {"waxing gibbous", utc(2024, 1, 21), 0.55, 0.95, -90, 0, false},
      {"full moon", utc(2024, 1, 25, 17, 56, 20), 0.998, 1, -6, 6, false},
      {"waning gibbous", utc(2024, 1, 29), 0.55, 0.95, 0, 90, false},
      {"waning crescent", utc(2024, 2, 6), 0.05, 0.45, 90, 180, false},
  };
  for (const auto& c : cases) {
    const MoonIllumination m = MoonIllumination::compute().on(c.at).execute();
    EXPECT_GE(m.fraction, c.fractionMin) << c.name;
    EXPECT_LE(m.fraction, c.fractionMax) << c.name;
    // A new moon can come out just below +180 or just above -180, so the absolute value is checked
    // against [174, 180].
    const double phase = c.signless ? std::abs(m.phase) : m.phase;
    EXPECT_GE(phase, c.phaseMin) << c.name;
    EXPECT_LE(phase, c.phaseMax) << c.name;
  }
}

TEST_F(PositionTest, IlluminationOfExactlyAlignedBodiesIsNew) {
  // Parallel vectors whose rounded cosine lands just above 1.
  const Vector moon(0.1 * 1e5, 0.2 * 1e5, 0.3 * 1e5);
  const Vector sun(0.1 * 3e8, 0.2 * 3e8, 0.3 * 3e8);
  // This assertion makes sure the chosen vectors really overshoot 1 by rounding, so the test below
  // exercises that edge case.
  ASSERT_GT(moon.dot(sun) / (moon.getR() * sun.getR()), 1.0) << "pick vectors that overshoot";
  // Even with a cosine above 1, fromVectors must produce zeros; a NaN would fail every EXPECT_EQ
  // below.
  const MoonIllumination m = MoonIllumination::fromVectors(moon, sun);
  EXPECT_EQ(m.fraction, 0);
  EXPECT_EQ(m.phase, 0) << "theta of the zero cross product is 0, so the sign is 0";
  EXPECT_EQ(m.angle, 0);
}

// Both +180 and -180 map to the new moon. -135, midway between new moon and first quarter, maps to
// the waxing crescent.
TEST_F(PositionTest, ClosestPhase) {
  struct Case {
    double phase;
    Phase want;
  };
  const Case cases[] = {{-90, Phase::firstQuarter}, {180, Phase::newMoon},    {-180, Phase::newMoon},
                        {0, Phase::fullMoon},       {90, Phase::lastQuarter}, {-135, Phase::waxingCrescent}};
  // The aggregate fields are fraction, phase and angle in that order; only the phase varies.
  for (const auto& c : cases) EXPECT_EQ((MoonIllumination{0.5, c.phase, 0}).closestPhase(), c.want) << c.phase;
}

// Switching to a Persian-calendar locale must leave the sun's distance unchanged, so the day of
// the year is taken from the Gregorian calendar.
TEST_F(PositionTest, SunDistanceUsesTheGregorianDayOfTheYear) {
  const JulianDate jd(utc(2024, 1, 1, 12));
  const double gregorian = Sun::positionEquatorial(jd).getR();
  pin().locale("fa_IR@calendar=persian");
  EXPECT_EQ(Sun::positionEquatorial(jd).getR(), gregorian);
  // Early January, a day after perihelion in the series' reckoning.
  EXPECT_NEAR(gregorian, 149598000 * (1 - 0.016718 * std::cos(-4 / 365.256363 * M::pi2)), 1e-6);
}

// Numbers print with at least one decimal (90 becomes 90.0) and keep any further digits they have
// (12.25, 149598000.5). Aggregate order: MoonPosition is azimuth, altitude, distance, parallactic
// angle; SunPosition puts true altitude before distance.
TEST_F(PositionTest, Descriptions) {
  EXPECT_EQ((MoonPosition{90, -0.5, 360000, 12.25}).description(),
            "MoonPosition[azimuth=90.0°, altitude=-0.5°, distance=360000.0km, parallactic angle=12.25°]");
  EXPECT_EQ((SunPosition{180, 10.5, 10.25, 149598000.5}).description(),
            "SunPosition[azimuth=180.0°, altitude=10.5°, true altitude=10.25°, distance=149598000.5km]");
  EXPECT_EQ((MoonIllumination{0.5, -90, 12}).description(),
            "MoonIllumination[fraction=0.5, phase=-90.0°, angle=12.0°]");
}

}  // namespace
}  // namespace Skyreckon::testing
