/*
 * Tests MoonPhase's builder search and its result type, and the Pegasus root finder, against fixed
 * reference instants and against Swiss Ephemeris. Each search is configured with phase() and on(),
 * and execute() returns the instant, in whole seconds, and the distance of the next phase at or
 * after the start. Further cases cover a target angle taken modulo a turn, searches that end with
 * an iteration error, strict super- and micro-moon thresholds, and the description format. The
 * last test walks all eight 45-degree phases from 2000 to 2035 and compares each instant with a
 * secant search over Swiss Ephemeris elongations.
 */
#include "engine/moon_phase.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/pegasus.h"
#include "engine_fixture.h"

namespace Skyreckon::testing {
namespace {

using Kind = SkyreckonError::Kind;

class MoonPhaseTest : public EngineTest {};

TEST_F(MoonPhaseTest, ReferenceInstants) {
  struct Case {
    const char* name;
    DateTime from;
    Phase phase;
    double want;      // seconds since 1970
    double distance;  // km, 0: not checked
  };
  const Case cases[] = {
      {"new moon", utc(2024, 1, 1), Phase::newMoon, utcSeconds(2024, 1, 11, 11, 59, 27), 365603},
      {"first quarter", utc(2024, 1, 1), Phase::firstQuarter, utcSeconds(2024, 1, 18, 3, 52, 26), 0},
      {"full moon", utc(2024, 1, 1), Phase::fullMoon, utcSeconds(2024, 1, 25, 17, 56, 20), 400866},
      {"last quarter", utc(2024, 1, 1), Phase::lastQuarter, utcSeconds(2024, 1, 4, 3, 29, 53), 0},
      {"full moon of January 2000", utc(2000, 1, 1), Phase::fullMoon, utcSeconds(2000, 1, 21, 4, 41, 7), 0},
  };
  for (const auto& c : cases) {
    const MoonPhase p = MoonPhase::compute().phase(c.phase).on(c.from).execute();
    // Seconds are compared exactly, so each reference instant must match to the second.
    EXPECT_EQ(p.dateTime.timeIntervalSince1970, c.want) << c.name << ": " << p.description();
    if (c.distance > 0) {
      EXPECT_NEAR(p.distance, c.distance, 1) << c.name;
    }
  }
}

TEST_F(MoonPhaseTest, FindsTheNextPhaseAtOrAfterTheStart) {
  const double fullMoon = utcSeconds(2024, 1, 25, 17, 56, 20);
  auto search = [](const DateTime& from) {
    return MoonPhase::compute().phase(Phase::fullMoon).on(from).execute().dateTime.timeIntervalSince1970;
  };
  const DateTime justBefore = utc(2024, 1, 25, 17, 50);
  const DateTime justAfter = utc(2024, 1, 25, 18, 5);
  // A start six minutes before the full moon finds that same full moon; a start fifteen minutes
  // after it moves on to the next one, 29.5 ± 0.4 days later.
  EXPECT_EQ(search(justBefore), fullMoon);
  const double next = search(justAfter);
  EXPECT_NEAR((next - fullMoon) / 86400, 29.5, 0.4);
}

TEST_F(MoonPhaseTest, TargetInDegreesAndTheResultsZone) {
  const auto tokyo = zone("Asia/Tokyo");
  auto b = MoonPhase::compute();
  // phase(180.0) takes degrees and stores radians, so phase() reads back pi, which is
  // Phase::fullMoon's angleRad. The start is given in the Tokyo zone, and the result keeps that
  // zone while its instant stays the same.
  b.on(DateTime(utcSeconds(2024, 1, 1), *tokyo)).phase(180.0);
  EXPECT_DOUBLE_EQ(b.phase(), Phase::fullMoon.angleRad());
  const MoonPhase p = b.execute();
  EXPECT_EQ(p.dateTime.timeIntervalSince1970, utcSeconds(2024, 1, 25, 17, 56, 20));
  EXPECT_EQ(zoneId(p.dateTime), "Asia/Tokyo");
  EXPECT_EQ(p.dateTime.timeIntervalSince1970, std::round(p.dateTime.timeIntervalSince1970));
  // execute leaves the builder reusable, and a second call returns the same instant.
  EXPECT_EQ(b.execute().dateTime.timeIntervalSince1970, p.dateTime.timeIntervalSince1970) << "executes again";
  // sunLightTimeTau is in Julian centuries; multiplied by 36525 days and 86400 s it gives 499.2 s.
  EXPECT_DOUBLE_EQ(b.sunLightTimeTau() * 36525 * 86400, 499.2);
  // A fresh builder defaults to the new moon, angle 0.
  EXPECT_EQ(MoonPhase::compute().phase(), Phase::newMoon.angleRad());
}

TEST_F(MoonPhaseTest, ATargetIsTakenModuloATurn) {
  // 1e12 = 2777777777 turns + 280 degrees; so is every power of ten from 1e3 on.
  struct Case {
    double angle, sameAs;
  };
  // -90 maps to 270, -360 to 0, and 3.6e8 + 45 to 45 (exactly 1,000,000 turns plus 45); the two
  // searches may differ by up to 60 s.
  const Case cases[] = {{540, 180}, {-90, 270}, {-360, 0}, {3.6e8 + 45, 45}, {1e12, 280}};
  auto search = [](double angle) {
    return MoonPhase::compute().phase(angle).on(utc(2024, 1, 1)).execute().dateTime.timeIntervalSince1970;
  };
  for (const auto& c : cases) EXPECT_NEAR(search(c.angle), search(c.sameAs), 60) << c.angle;
  // Whole turns of a huge target are dropped exactly: the very same search.
  for (const double huge : {1e14, 1e16, 1e18}) EXPECT_EQ(search(huge), search(280)) << huge;
}

TEST_F(MoonPhaseTest, SearchesThatCanNeverSucceedEndWithAnError) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double angle;    // degrees
    double instant;  // seconds since 1970
  };
  // The series are polynomials in time: far out the sun's and the moon's
  // longitudes lose every digit, and past 1e22 s a 7-day step no longer moves T.
  const Case cases[] = {
      {"infinite target", inf, utcSeconds(2024, 1, 1)},
      {"minus infinite target", -inf, utcSeconds(2024, 1, 1)},
      {"target that is no number", std::nan(""), utcSeconds(2024, 1, 1)},
      {"instant -1e19 s", 180, -1e19},
      {"instant 1e22 s", 180, 1e22},
      {"instant 1e300 s", 180, 1e300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto search = MoonPhase::compute();
    // Each row builds its DateTime straight from raw seconds in GMT.
    search.phase(c.angle).on(DateTime(c.instant, *icu::TimeZone::getGMT()));
    // Non-finite targets and far-off instants must all end with this same arithmeticError.
    expectError([&] { search.execute(); }, Kind::arithmeticError, "Maximum number of iterations exceeded.");
  }
}

TEST_F(MoonPhaseTest, SuperAndMicroMoonsAreStrict) {
  const DateTime at = utc(2024, 1, 1);
  // 360000 km is not a super moon while just below it is, and 405000 km is not a micro moon while
  // just above it is.
  EXPECT_FALSE((MoonPhase{at, 360000}).isSuperMoon());
  EXPECT_TRUE((MoonPhase{at, 359999.9}).isSuperMoon());
  EXPECT_FALSE((MoonPhase{at, 405000}).isMicroMoon());
  EXPECT_TRUE((MoonPhase{at, 405000.1}).isMicroMoon());
}

TEST_F(MoonPhaseTest, Description) {
  const MoonPhase p{utc(2024, 1, 25, 17, 56, 20), 400866.5};
  // The distance is printed with its fraction and a km suffix, and the date uses DateTime's own
  // description.
  EXPECT_EQ(p.description(), "MoonPhase[dateTime=" + p.dateTime.description() + ", distance=400866.5km]");
}

TEST(Pegasus, FindsABracketedRoot) {
  auto line = [](double x) { return x - 1; };
  // Pegasus::calculate(lower, upper, accuracy, f) needs f to change sign between the bounds; x - 1
  // on [0, 3] runs from -1 to 2.
  EXPECT_NEAR(Pegasus::calculate(0, 3, 1e-9, line), 1, 1e-9);
  // Wallis's cubic; its real root is 2.0945514815423265.
  auto cubic = [](double x) { return x * x * x - 2 * x - 5; };
  EXPECT_NEAR(Pegasus::calculate(2, 3, 1e-12, cubic), 2.0945514815423265, 1e-9);
}

TEST(Pegasus, Failures) {
  auto line = [](double x) { return x - 1; };
  struct Case {
    const char* name;
    double lower, upper;
  };
  // A root exactly at a bound makes f(1) zero, and that is rejected just like a bracket without a
  // sign change.
  const Case cases[] = {{"no sign change", 2, 3}, {"root exactly at a bound", 1, 3}};
  for (const auto& c : cases)
    expectError([&] { Pegasus::calculate(c.lower, c.upper, 1e-9, line); }, Kind::arithmeticError,
                "No root within the given boundaries");
  // A flat step never gets within the accuracy.
  auto step = [](double x) { return x < 0.5 ? -1.0 : 1.0; };
  // An accuracy of 1e-300 cannot be met here, so the iteration cap ends the search.
  expectError([&] { Pegasus::calculate(0, 1, 1e-300, step); }, Kind::arithmeticError,
              "Maximum number of iterations exceeded.");
  int calls = 0;
  auto failing = [&](double) -> double {
    ++calls;
    throw SkyreckonError::dateManipulationError("Could not determine day of year.");
  };
  expectError([&] { Pegasus::calculate(0, 1, 1e-9, failing); }, Kind::dateManipulationError,
              "Could not determine day of year.");
  // There is only one call, because the first evaluation's exception leaves calculate at once.
  EXPECT_EQ(calls, 1);
}

// Elongation of the moon from the sun in degrees, [0, 360), by Swiss Ephemeris.
double sweElongation(double seconds) {
  // Converts Unix seconds to a Julian Day: 86400 s per day, and 2440587.5 is the Julian Day of
  // 1970-01-01 00:00 UT.
  const double jdUt = seconds / 86400 + 2440587.5;
  double moon[6], sun[6];
  char error[AS_MAXCH];
  // A negative return from swe_calc_ut signals an error, with its text written into error.
  EXPECT_GE(swe_calc_ut(jdUt, SE_MOON, 0, moon, error), 0) << error;
  EXPECT_GE(swe_calc_ut(jdUt, SE_SUN, 0, sun, error), 0) << error;
  // Adding 720 keeps fmod's argument positive, since fmod keeps the sign of its first operand; for
  // example, moon 10 and sun 350 give 380, and 380 mod 360 = 20.
  return std::fmod(moon[0] - sun[0] + 720, 360);
}

// The instant nearest `guess` at which the elongation is `target`, to the second (secant steps).
double sweInstant(double guess, double target) {
  // std::remainder folds the difference into [-180, 180], so a wrap from 360 to 0 near the target
  // gives a small residual instead of a jump of 360.
  auto f = [&](double t) { return std::remainder(sweElongation(t) - target, 360.0); };
  // A second start 600 s later seeds the secant; the loop stops once a step is under half a second
  // or after 20 steps.
  double t0 = guess, t1 = guess + 600;
  double f0 = f(t0), f1 = f(t1);
  for (int i = 0; i < 20 && std::abs(t1 - t0) >= 0.5; ++i) {
    const double t2 = t1 - f1 * (t1 - t0) / (f1 - f0);
    t0 = t1;
    f0 = f1;
    t1 = t2;
    f1 = f(t1);
  }
  return t1;
}

TEST_F(MoonPhaseTest, AgreesWithSwissEphemerisFrom2000To2035) {
  const Phase phases[] = {Phase::newMoon,  Phase::waxingCrescent, Phase::firstQuarter, Phase::waxingGibbous,
                          Phase::fullMoon, Phase::waningGibbous,  Phase::lastQuarter,  Phase::waningCrescent};
  const double end = utcSeconds(2036, 1, 1);
  double largest = 0;
  int count = 0;
  for (const Phase& phase : phases) {
    double from = utcSeconds(2000, 1, 1);
    // NaN marks the first instant of each phase, which has no predecessor to compare with.
    double previous = std::numeric_limits<double>::quiet_NaN();
    for (;;) {
      const double t = MoonPhase::compute()
                           .phase(phase)
                           .on(DateTime(from, *icu::TimeZone::getGMT()))
                           .execute()
                           .dateTime.timeIntervalSince1970;
      if (t >= end) break;
      // Consecutive instants of one phase are one synodic month apart: none skipped, none doubled.
      if (!std::isnan(previous)) {
        EXPECT_GT(t - previous, 29.1 * 86400) << phase.angle() << " at " << t;
        EXPECT_LT(t - previous, 30.0 * 86400) << phase.angle() << " at " << t;
      }
      // The Swiss Ephemeris search starts from the engine's own instant, so it converges on the
      // same event.
      const double difference = std::abs(t - sweInstant(t, phase.angle()));
      EXPECT_LT(difference, 15 * 60) << phase.angle() << " at " << t;
      largest = std::max(largest, difference);
      ++count;
      previous = t;
      // Restarting one hour after a found instant steps past it; a search from that instant itself
      // would find it again, since results are at or after the start.
      from = t + 3600;
    }
  }
  // swe_close releases Swiss Ephemeris's files and state after its last use.
  swe_close();
  // 36 years hold about 445 synodic months, so 440 per phase is a lower bound with some margin.
  EXPECT_GE(count, 8 * 440);
  // The largest difference is only recorded as a test property, not checked.
  RecordProperty("largestDifferenceSeconds", std::to_string(largest));
}

}  // namespace
}  // namespace Skyreckon::testing
