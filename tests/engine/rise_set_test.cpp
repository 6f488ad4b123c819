/*
 * Tests the rise and set machinery from the bottom up: a quadratic fitted through three samples,
 * scanRiseSet stepping over hours of a height function, the Twilight value type, and then the
 * MoonTimes and SunTimes builders over London and other places. scanRiseSet takes a limit in
 * seconds and a height function of hours, and reports optional rise, set and noon with alwaysUp
 * and alwaysDown flags. The builders chain on(), at(), limit(), twilight() and oneDay() before
 * execute() or executeRiseAndSet(), and the results use the same optional-plus-flags shape.
 * Failures are checked through expectError by kind and message: a scan bound past maxScanHours
 * raises arithmeticError, and an invalid limit raises illegalArgumentError while keeping the
 * previous limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <unordered_set>

#include "engine/moon_times.h"
#include "engine/quadratic_interpolation.h"
#include "engine/rise_set_scan.h"
#include "engine/sun.h"
#include "engine/sun_position.h"
#include "engine/sun_times.h"
#include "engine/twilight.h"
#include "engine_fixture.h"

namespace Skyreckon::testing {
namespace {

using Kind = SkyreckonError::Kind;

// The samples are y at x = -1, 0 and +1, giving y = a x^2 + b x + c with a = (y+ + y-)/2 - y0, b =
// (y+ - y-)/2 and c = y0. For example, (-2, -1, 1) gives a = 0.5, b = 1.5 and c = -1. Only roots
// in [-1, 1] are counted, and with one root both root1 and root2 report it. The vertex xe = -b/2a
// = -1.5 and ye = -2.125 are still reported even though the vertex lies outside the interval.
TEST(QuadraticInterpolation, VertexAndRoots) {
  struct Case {
    const char* name;
    double yMinus, y0, yPlus;
    int roots;
    double root1, root2, xe, ye;
    bool isMaximum;
  };
  const Case cases[] = {
      // 1 - 2x^2: roots at +-1/sqrt(2).
      {"a cap with two roots", -1, 1, -1, 2, -std::numbers::sqrt2 / 2, std::numbers::sqrt2 / 2, 0, 1, true},
      // x^2/2 + 3x/2 - 1: roots (-3 +- sqrt(17)) / 2.
      {"one root; the lower raw root lies below -1", -2, -1, 1, 1, (std::sqrt(17.0) - 3) / 2, (std::sqrt(17.0) - 3) / 2,
       -1.5, -2.125, false},
      // 2x^2 - 1.
      {"a bowl with its vertex inside", 1, -1, 1, 2, -std::numbers::sqrt2 / 2, std::numbers::sqrt2 / 2, 0, -1, false},
  };
  for (const auto& c : cases) {
    const QuadraticInterpolation q(c.yMinus, c.y0, c.yPlus);
    EXPECT_EQ(q.numberOfRoots(), c.roots) << c.name;
    EXPECT_NEAR(q.root1(), c.root1, 1e-12) << c.name;
    EXPECT_NEAR(q.root2(), c.root2, 1e-12) << c.name;
    EXPECT_NEAR(q.xe(), c.xe, 1e-12) << c.name;
    EXPECT_NEAR(q.ye(), c.ye, 1e-12) << c.name;
    EXPECT_EQ(q.isMaximum(), c.isMaximum) << c.name;
  }
  // With a = 0 the vertex formula divides by zero. The check passes whether xe is infinite or NaN,
  // since both fail the test of |xe| <= 1.
  const QuadraticInterpolation line(-1, 0, 1);
  EXPECT_EQ(line.numberOfRoots(), 0) << "samples on a straight line";
  EXPECT_FALSE(std::abs(line.xe()) <= 1);
  // 2x^2 + 1 has no real roots, and root2 comes back NaN rather than a number.
  const QuadraticInterpolation none(3, 1, 3);  // a bowl above zero
  EXPECT_EQ(none.numberOfRoots(), 0);
  EXPECT_TRUE(std::isnan(none.root2()));
}

TEST(ScanRiseSet, EventsAtTheEdgesOfTheScan) {
  // A cap whose top is at hour 0 and whose zeros are at -1 and +1.
  const RiseSetScan cap = scanRiseSet(36000, true, [](double t) { return 1 - t * t; });
  ASSERT_TRUE(cap.noon);
  EXPECT_EQ(*cap.noon, 0) << "a maximum at hour 0 is taken";
  EXPECT_FALSE(cap.rise) << "the rising at -1 lies before the start";
  ASSERT_TRUE(cap.set);
  EXPECT_NEAR(*cap.set, 1, 1e-12);
  EXPECT_FALSE(cap.alwaysUp);
  EXPECT_FALSE(cap.alwaysDown);

  // Rising through zero at exactly hour 2.
  auto rising = [](double t) { return (t - 2) * (t + 10); };
  const RiseSetScan atLimit = scanRiseSet(2 * 3600, false, rising);
  // A 7200-second limit ends exactly at the crossing. An event at the limit is excluded, and one
  // second more admits it.
  EXPECT_FALSE(atLimit.rise) << "a rise at the limit is not taken";
  EXPECT_TRUE(atLimit.alwaysDown);
  const RiseSetScan pastLimit = scanRiseSet(2 * 3600 + 1, false, rising);
  ASSERT_TRUE(pastLimit.rise);
  EXPECT_NEAR(*pastLimit.rise, 2, 1e-12);
  EXPECT_FALSE(pastLimit.alwaysDown);
}

TEST(ScanRiseSet, ALimitPastTenYearsEndsTheScanWithAnError) {
  // A height that never crosses the horizon, like a twilight the sun never reaches.
  auto below = [](double) { return -1.0; };
  // maxScanHours * 3600 converts the hour bound into the seconds that scanRiseSet takes.
  const double tenYears = maxScanHours * 3600;
  EXPECT_TRUE(scanRiseSet(tenYears, true, below).alwaysDown) << "ten years are scanned in full";
  // Limits just past the bound and absurdly large ones are both rejected with the same message,
  // not scanned.
  for (double limit : {tenYears + 3600, 1e300})
    expectError([&] { scanRiseSet(limit, true, below); }, SkyreckonError::Kind::arithmeticError,
                "Maximum number of iterations exceeded.");
}

// Each named Twilight carries an angle in degrees and an optional position. It counts as
// topocentric exactly when a position is set, which only visual (+1) and visualLower (-1) have.
// Twilight::values must list the nine names in this order.
TEST(Twilight, NamedValues) {
  struct Case {
    Twilight t;
    double angle;
    std::optional<double> position;
  };
  const Case cases[] = {
      {Twilight::visual, 0, 1.0},
      {Twilight::visualLower, 0, -1.0},
      {Twilight::horizon, 0, std::nullopt},
      {Twilight::civil, -6, std::nullopt},
      {Twilight::nautical, -12, std::nullopt},
      {Twilight::astronomical, -18, std::nullopt},
      {Twilight::goldenHour, 6, std::nullopt},
      {Twilight::blueHour, -4, std::nullopt},
      {Twilight::nightHour, -8, std::nullopt},
  };
  // Putting all nine into an unordered_set requires Twilight to be hashable, and a size of 9 shows
  // that no two compare equal.
  std::unordered_set<Twilight> seen;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(Twilight::values[i], c.t) << i;
    EXPECT_EQ(c.t.angle(), c.angle) << i;
    EXPECT_EQ(c.t.position(), c.position) << i;
    EXPECT_EQ(c.t.isTopocentric(), c.position.has_value()) << i;
    seen.insert(c.t);
  }
  EXPECT_EQ(seen.size(), 9u);
  EXPECT_DOUBLE_EQ(Twilight::civil.angleRad(), ExtendedMath::toRadians(-6));
  // A Twilight built from an angle alone compares equal to the named value with that angle.
  EXPECT_EQ(Twilight(-6), Twilight::civil);
}

class RiseSetTest : public EngineTest {};

// Reference events are stored as seconds since 1970 so they can be compared with a tolerance.
struct TimesCase {
  const char* name;
  double lat, lng;
  DateTime from;
  double rise, set;  // seconds since 1970
};

// Both events within a second of the reference, neither flag set.
template <typename Times>
void expectRiseAndSet(const Times& t, double rise, double set, const char* name) {
  // ASSERT returns from this helper when either event is missing, so the dereferences below never
  // touch an empty optional. Events must match within one second.
  ASSERT_TRUE(t.rise && t.set) << name;
  EXPECT_NEAR(t.rise->timeIntervalSince1970, rise, 1) << name;
  EXPECT_NEAR(t.set->timeIntervalSince1970, set, 1) << name;
  EXPECT_FALSE(t.alwaysUp) << name;
  EXPECT_FALSE(t.alwaysDown) << name;
}

TEST_F(RiseSetTest, LondonMoonAndSun) {
  const DateTime jan25 = utc(2024, 1, 25), jun21 = utc(2024, 6, 21);
  // The moon sets at 08:20 and rises at 15:59. The result holds the first event of each kind after
  // the start, not a rise-then-set pair.
  const TimesCase moon[] = {
      {"moon sets before it rises", londonLat, londonLng, jan25, utcSeconds(2024, 1, 25, 15, 59, 25),
       utcSeconds(2024, 1, 25, 8, 20, 37)},
  };
  for (const auto& c : moon)
    expectRiseAndSet(MoonTimes::compute().on(c.from).at({c.lat, c.lng}).execute(), c.rise, c.set, c.name);
  const TimesCase sun[] = {
      {"winter", londonLat, londonLng, jan25, utcSeconds(2024, 1, 25, 7, 49, 26), utcSeconds(2024, 1, 25, 16, 36, 49)},
      {"midsummer", londonLat, londonLng, jun21, utcSeconds(2024, 6, 21, 3, 43, 21),
       utcSeconds(2024, 6, 21, 20, 21, 50)},
  };
  for (const auto& c : sun)
    expectRiseAndSet(SunTimes::compute().on(c.from).at({c.lat, c.lng}).execute(), c.rise, c.set, c.name);
}

TEST_F(RiseSetTest, AHighObserverSeesTheBodyLongerThroughTheDipOfTheHorizon) {
  const DateTime jan25 = utc(2024, 1, 25);
  const MoonTimes moonLow = MoonTimes::compute().on(jan25).at({londonLat, londonLng}).execute();
  // The third braced value is the observer's height in metres.
  const MoonTimes moonHigh = MoonTimes::compute().on(jan25).at({londonLat, londonLng, 2000}).execute();
  const SunTimes sunLow = SunTimes::compute().on(jan25).at({londonLat, londonLng}).execute();
  const SunTimes sunHigh = SunTimes::compute().on(jan25).at({londonLat, londonLng, 2000}).execute();
  ASSERT_TRUE(moonLow.rise && moonLow.set && moonHigh.rise && moonHigh.set);
  ASSERT_TRUE(sunLow.rise && sunLow.set && sunHigh.rise && sunHigh.set);
  // 2000 m lower the horizon by about 1.4 degrees: several minutes either side.
  EXPECT_LT(moonHigh.rise->timeIntervalSince1970, moonLow.rise->timeIntervalSince1970 - 300);
  EXPECT_GT(moonHigh.set->timeIntervalSince1970, moonLow.set->timeIntervalSince1970 + 300);
  EXPECT_LT(sunHigh.rise->timeIntervalSince1970, sunLow.rise->timeIntervalSince1970 - 300);
  EXPECT_GT(sunHigh.set->timeIntervalSince1970, sunLow.set->timeIntervalSince1970 + 300);
}

TEST_F(RiseSetTest, TimesCarryTheBuildersZone) {
  pin().zone("Europe/Berlin");
  // The zone given to the builder must appear on the returned times, not only be used to read the
  // on() fields.
  const MoonTimes t = MoonTimes::compute().timezone("Europe/Berlin").on(2024, 1, 25).at(londonLat, londonLng).execute();
  ASSERT_TRUE(t.rise);
  EXPECT_EQ(zoneId(*t.rise), "Europe/Berlin");
}

TEST_F(RiseSetTest, NoonAndNadirAreTheSunsHighestAndLowestPoints) {
  const SunTimes t = SunTimes::compute().on(utc(2024, 1, 25)).at(londonLat, londonLng).execute();
  ASSERT_TRUE(t.noon && t.nadir);
  // Sampling the true altitude 300 seconds either side checks that noon is a local maximum and
  // nadir a local minimum.
  auto altitude = [](double seconds) {
    return SunPosition::compute()
        .at(londonLat, londonLng)
        .on(DateTime(seconds, *icu::TimeZone::getGMT()))
        .execute()
        .trueAltitude;
  };
  // The loop runs over a single instant, noon.
  for (const double instant : {t.noon->timeIntervalSince1970}) {
    EXPECT_GT(altitude(instant), altitude(instant - 300));
    EXPECT_GT(altitude(instant), altitude(instant + 300));
  }
  EXPECT_LT(altitude(t.nadir->timeIntervalSince1970), altitude(t.nadir->timeIntervalSince1970 - 300));
  EXPECT_LT(altitude(t.nadir->timeIntervalSince1970), altitude(t.nadir->timeIntervalSince1970 + 300));
  // 12:13 UTC agrees with the noon used for the sun's position over London.
  EXPECT_NEAR(t.noon->timeIntervalSince1970, utcSeconds(2024, 1, 25, 12, 13), 120);
}

TEST_F(RiseSetTest, PolarDayAndNight) {
  struct Case {
    const char* name;
    DateTime from;
    bool alwaysUp, alwaysDown;
  };
  const Case cases[] = {
      {"midsummer at 70 N", utc(2024, 6, 21), true, false},
      {"midwinter at 70 N", utc(2024, 12, 21), false, true},
  };
  for (const auto& c : cases) {
    // At 70 N and 20 E, oneDay() limits the scan to 86400 seconds, during which midsummer keeps
    // the sun up and midwinter keeps it down.
    const SunTimes t = SunTimes::compute().on(c.from).at(70, 20).oneDay().execute();
    EXPECT_FALSE(t.rise) << c.name;
    EXPECT_FALSE(t.set) << c.name;
    EXPECT_EQ(t.alwaysUp, c.alwaysUp) << c.name;
    EXPECT_EQ(t.alwaysDown, c.alwaysDown) << c.name;
  }
}

// Rise and set alone are the rise, set and flags of the whole computation,
// wherever the sun's day is long, short, split by midnight or missing.
TEST_F(RiseSetTest, RiseAndSetAloneAreThoseOfTheWholeComputation) {
  struct Case {
    const char* name;
    double lat, lng;
  };
  const Case places[] = {
      {"London", londonLat, londonLng}, {"Sydney", -33.87, 151.21},  {"Quito", -0.18, -78.47},
      {"Tromso", 69.65, 18.96},         {"McMurdo", -77.85, 166.67}, {"Auckland, date line near", -36.85, 174.76},
      {"Honolulu", 21.31, -157.86},
  };
  // Seven places and four days cover long, short, polar and date-line days.
  for (const Case& c : places) {
    for (const DateTime& day : {utc(2024, 1, 25), utc(2024, 3, 20), utc(2024, 6, 21), utc(2024, 12, 21)}) {
      SCOPED_TRACE(std::string(c.name) + " " + day.description());
      auto builder = SunTimes::compute().on(day).at(c.lat, c.lng);
      const SunTimes whole = builder.execute();
      const SunTimes alone = builder.executeRiseAndSet();
      // Only the instants are compared, as optional seconds since 1970.
      const auto seconds = [](const std::optional<DateTime>& t) {
        return t ? std::optional(t->timeIntervalSince1970) : std::nullopt;
      };
      EXPECT_EQ(seconds(alone.rise), seconds(whole.rise));
      EXPECT_EQ(seconds(alone.set), seconds(whole.set));
      EXPECT_EQ(alone.alwaysUp, whole.alwaysUp);
      EXPECT_EQ(alone.alwaysDown, whole.alwaysDown);
      // executeRiseAndSet leaves noon and nadir empty.
      EXPECT_FALSE(alone.noon);
      EXPECT_FALSE(alone.nadir);
    }
  }
}

TEST_F(RiseSetTest, TheLimitBoundsTheScan) {
  // A limit of 0 takes nothing; the flags come from the starting height.
  const MoonTimes none = MoonTimes::compute().on(utc(2024, 1, 25)).at(londonLat, londonLng).limit(0.0).execute();
  EXPECT_FALSE(none.rise);
  EXPECT_FALSE(none.set);
  EXPECT_TRUE(none.alwaysUp) << "the moon is up at midnight";
  EXPECT_FALSE(none.alwaysDown);
  // Eight hours see the 08:20 moonset but not the 15:59 moonrise.
  const MoonTimes morning =
      MoonTimes::compute().on(utc(2024, 1, 25)).at(londonLat, londonLng).limit(Double::ofHours(9)).execute();
  EXPECT_TRUE(morning.set);
  EXPECT_FALSE(morning.rise);
  EXPECT_FALSE(morning.alwaysUp);
  EXPECT_FALSE(morning.alwaysDown);
  // limit() with no argument reads the current bound in seconds: 86400 after oneDay(), and 365
  // days by default for both builders. The default refraction is
  // ExtendedMath::refractionAtHorizon.
  EXPECT_EQ(MoonTimes::compute().oneDay().limit(), 86400);
  EXPECT_EQ(SunTimes::compute().limit(), 365 * 86400);
  EXPECT_EQ(MoonTimes::compute().limit(), 365 * 86400);
  EXPECT_DOUBLE_EQ(MoonTimes::compute().refraction(), ExtendedMath::refractionAtHorizon);
}

TEST_F(RiseSetTest, AnUnreachableTwilightWithAHugeLimitFails) {
  // Over London the sun never stands 80 degrees high: nothing ends the scan but its bound.
  auto sun = SunTimes::compute();
  sun.on(utc(2024, 1, 1)).at(londonLat, londonLng).twilight(80.0).limit(1e300);
  expectError([&] { sun.execute(); }, Kind::arithmeticError, "Maximum number of iterations exceeded.");
}

TEST_F(RiseSetTest, ABadLimitFailsAndKeepsTheOldOne) {
  // nullopt, negative, NaN and both infinities are rejected, while zero is accepted as shown
  // earlier.
  const std::optional<double> bad[] = {std::nullopt, -1.0, nan, std::numeric_limits<double>::infinity(),
                                       -std::numeric_limits<double>::infinity()};
  for (const auto& limit : bad) {
    auto moon = MoonTimes::compute();
    moon.oneDay();
    expectError([&] { moon.limit(limit); }, Kind::illegalArgumentError, "Duration is nil or negative");
    // After a failed call, limit() still returns the earlier oneDay() value of 86400.
    EXPECT_EQ(moon.limit(), 86400);
    auto sun = SunTimes::compute();
    sun.oneDay();
    expectError([&] { sun.limit(limit); }, Kind::illegalArgumentError, "Duration is nil or negative");
    EXPECT_EQ(sun.limit(), 86400);
  }
}

TEST_F(RiseSetTest, TwilightWithoutAPositionUsesTheCentreAtTheAngle) {
  auto base = SunTimes::compute().on(utc(2024, 1, 25)).at(londonLat, londonLng);
  // copy() leaves base unchanged, so each variant and the final base.execute() start from the same
  // settings.
  const SunTimes named = base.copy().twilight(Twilight::civil).execute();
  const SunTimes angle = base.copy().twilight(-6.0).execute();
  ASSERT_TRUE(named.rise && angle.rise);
  EXPECT_EQ(named.rise->timeIntervalSince1970, angle.rise->timeIntervalSince1970);
  // The centre stands at -6 degrees at civil dawn.
  const SunPosition p = SunPosition::compute().at(londonLat, londonLng).on(*named.rise).execute();
  // The tolerance of 0.03 degrees allows for the hourly parabolic fit.
  EXPECT_NEAR(p.trueAltitude, -6, 0.03);  // hourly parabolas
  // Civil dawn, with the centre 6 degrees below the horizon, comes before the ordinary sunrise.
  EXPECT_LT(named.rise->timeIntervalSince1970, base.execute().rise->timeIntervalSince1970);
}

TEST_F(RiseSetTest, ALimbTwilightAboveTheHorizonTakesRefractionAtItsOwnAltitude) {
  // With the upper limb at 10 degrees, the sun's apparent upper limb stands at
  // 10 degrees when it crosses: refraction there is about 5', not the 34' of
  // the horizon.
  const Twilight tenDegrees(10, 1.0);
  const SunTimes t = SunTimes::compute().on(utc(2024, 6, 21)).at(londonLat, londonLng).twilight(tenDegrees).execute();
  ASSERT_TRUE(t.rise && t.set);
  for (const DateTime& at : {*t.rise, *t.set}) {
    const SunPosition p = SunPosition::compute().at(londonLat, londonLng).on(at).execute();
    // The apparent upper limb is the refracted altitude plus the angular radius at the sun's
    // current distance.
    const double upperLimb = p.altitude + ExtendedMath::toDegrees(Sun::angularRadius(p.distance));
    EXPECT_NEAR(upperLimb, 10, 0.02) << at.description();
  }
}

TEST_F(RiseSetTest, Descriptions) {
  const DateTime at = utc(2024, 1, 25, 8);
  // The aggregate order is rise, set, alwaysUp, alwaysDown. An empty optional prints as nil and a
  // present one as Optional(...).
  const MoonTimes moon{at, std::nullopt, false, true};
  EXPECT_EQ(moon.description(),
            "MoonTimes[rise=Optional(" + at.description() + "), set=nil, alwaysUp=false, alwaysDown=true]");
  // SunTimes holds rise, set, noon, nadir and then optional flags, which print as Optional(true)
  // and Optional(false).
  const SunTimes sun{std::nullopt, at, std::nullopt, std::nullopt, true, false};
  EXPECT_EQ(sun.description(), "SunTimes[rise=nil, set=Optional(" + at.description() +
                                   "), noon=nil, nadir=nil, alwaysUp=Optional(true), alwaysDown=Optional(false)]");
}

}  // namespace
}  // namespace Skyreckon::testing
