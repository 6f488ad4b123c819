// Inputs no caller means to send: each ends in an error that says what was
// wrong, never in an overflow or in an answer that is not a number.

#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "engine_fixture.h"

namespace Skyreckon::testing {
namespace {

using Kind = SkyreckonError::Kind;

constexpr int intMin = std::numeric_limits<int>::min();
constexpr int intMax = std::numeric_limits<int>::max();
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

class AbsurdInputTest : public EngineTest {
 protected:
  static DateTime at(double seconds) { return DateTime(seconds, *icu::TimeZone::getGMT()); }
  static void moonPosition(double seconds) { MoonPosition::compute().on(at(seconds)).at(51.5, 0).execute(); }
  static void moonTimes(double seconds) { MoonTimes::compute().on(at(seconds)).at(51.5, 0).execute(); }
};

TEST_F(AbsurdInputTest, EndsInAClearError) {
  struct Case {
    const char* name;
    std::function<void()> run;
    Kind kind;
    std::string message;
  };
  const std::string fields = "Could not construct date from given date components: timeZone: UTC year: 2024 month: ";
  const std::string moon = "Instant out of range for the moon's position: ";
  const Case cases[] = {
      {"smallest int as month", [] { DateTime(2024, intMin, 1, 0, 0, 0, zone("UTC").get()); },
       Kind::dateManipulationError, fields + "-2147483648 day: 1 hour: 0 minute: 0 second: 0"},
      {"largest int as month", [] { DateTime(2024, intMax, 1, 0, 0, 0, zone("UTC").get()); },
       Kind::dateManipulationError, fields + "2147483647 day: 1 hour: 0 minute: 0 second: 0"},
      {"smallest int as month, through a builder",
       [] { MoonPosition::compute().timezone("UTC").on(2024, intMin, 1, 12, 0, 0); }, Kind::dateManipulationError,
       fields + "-2147483648 day: 1 hour: 12 minute: 0 second: 0"},
      {"days beyond 64-bit seconds", [] { Double::ofDays(int64Max); }, Kind::illegalArgumentError,
       "Duration out of range: 9223372036854775807 days"},
      {"days below 64-bit seconds", [] { Double::ofDays(int64Min); }, Kind::illegalArgumentError,
       "Duration out of range: -9223372036854775808 days"},
      {"one day count too many", [] { Double::ofDays(int64Max / 86400 + 1); }, Kind::illegalArgumentError,
       "Duration out of range: 106751991167301 days"},
      {"hours beyond 64-bit seconds", [] { Double::ofHours(int64Max / 3600 + 1); }, Kind::illegalArgumentError,
       "Duration out of range: 2562047788015216 hours"},
      {"moon position at no instant", [] { moonPosition(nan); }, Kind::illegalArgumentError, moon + "nan s"},
      {"moon position at infinity", [] { moonPosition(inf); }, Kind::illegalArgumentError, moon + "inf s"},
      {"moon position at minus infinity", [] { moonPosition(-inf); }, Kind::illegalArgumentError, moon + "-inf s"},
      {"moon position beyond 2e113 s", [] { moonPosition(2e113); }, Kind::illegalArgumentError, moon + "2e+113 s"},
      {"moon position before -2e113 s", [] { moonPosition(-2e113); }, Kind::illegalArgumentError, moon + "-2e+113 s"},
      {"sidereal time beyond 2e114 s", [] { JulianDate(at(2e114)).getGreenwichMeanSiderealTime(); },
       Kind::illegalArgumentError, "Instant out of range for sidereal time: 2e+114 s"},
      {"sidereal time at no instant", [] { JulianDate(at(nan)).getGreenwichMeanSiderealTime(); },
       Kind::illegalArgumentError, "Instant out of range for sidereal time: nan s"},
      {"moonrise at no instant", [] { moonTimes(nan); }, Kind::illegalArgumentError, moon + "nan s"},
      {"moonrise beyond 2e113 s", [] { moonTimes(5e113); }, Kind::illegalArgumentError, moon + "5e+113 s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectError(c.run, c.kind, c.message);
  }
}

// A named phase's angle is reduced in degrees like a bare angle: a huge one
// lands on the very instant of its remainder, never hours or days off, and
// never fails to find it.
TEST_F(AbsurdInputTest, AHugePhaseTargetLandsOnItsRemainder) {
  struct Case {
    double angle;
    double remainder;  // angle mod 360, keeping the sign
  };
  // 10^n mod 360 is 280 from 10^3 on; 1e23 and 1e300 are not exact powers of ten.
  const Case cases[] = {{1e17, 280},   {1e18, 280}, {1e20, 280}, {-1e17, -280},
                        {2.5e19, 160}, {1e23, 32},  {1e300, 0},  {-1e300, -0.0}};
  auto instant = [](auto target) {
    return MoonPhase::compute().phase(target).on(at(1704067200)).execute().dateTime.timeIntervalSince1970;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_EQ(instant(Phase(c.angle)), instant(c.remainder));
    EXPECT_EQ(instant(Phase(c.angle)), instant(c.angle));
  }
}

// A twilight no sun can meet fails where it is set, like any bad argument,
// rather than after a year's scan that answers "always up" or "always down".
TEST_F(AbsurdInputTest, AnAbsurdTwilightFailsAtTheSetter) {
  struct Case {
    const char* name;
    std::function<void(SunTimesBuilder&)> set;
    std::string message;
  };
  const std::string angle = "Twilight angle out of range, -90 <= ";
  const std::string position = "Twilight position out of range, -1 <= ";
  const Case cases[] = {
      {"angle that is no number", [](auto& b) { b.twilight(nan); }, angle + "nan <= 90"},
      {"infinite angle", [](auto& b) { b.twilight(inf); }, angle + "inf <= 90"},
      {"minus infinite angle", [](auto& b) { b.twilight(-inf); }, angle + "-inf <= 90"},
      {"huge angle", [](auto& b) { b.twilight(1e300); }, angle + "1e+300 <= 90"},
      {"just past the zenith", [](auto& b) { b.twilight(90.000001); }, angle + "90.000001 <= 90"},
      {"just past the nadir", [](auto& b) { b.twilight(-90.5); }, angle + "-90.5 <= 90"},
      {"twilight angle that is no number", [](auto& b) { b.twilight(Twilight(nan, 1)); }, angle + "nan <= 90"},
      {"twilight angle past the zenith", [](auto& b) { b.twilight(Twilight(91, 1)); }, angle + "91.0 <= 90"},
      {"position that is no number", [](auto& b) { b.twilight(Twilight(0, nan)); }, position + "nan <= 1"},
      {"huge position", [](auto& b) { b.twilight(Twilight(0, 1e300)); }, position + "1e+300 <= 1"},
      {"minus infinite position", [](auto& b) { b.twilight(Twilight(0, -inf)); }, position + "-inf <= 1"},
      {"position past the upper limb", [](auto& b) { b.twilight(Twilight(0, 1.5)); }, position + "1.5 <= 1"},
      {"position past the lower limb", [](auto& b) { b.twilight(Twilight(0, -1.01)); }, position + "-1.01 <= 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sun = SunTimes::compute();
    sun.twilight(Twilight::civil);
    expectError([&] { c.set(sun); }, Kind::illegalArgumentError, c.message);
    EXPECT_EQ(sun.angle(), Twilight::civil.angleRad()) << "unchanged";
    EXPECT_EQ(sun.position(), std::nullopt) << "unchanged";
  }
}

TEST_F(AbsurdInputTest, TwilightsAtTheirBoundsAreTaken) {
  const Twilight edges[] = {Twilight(90), Twilight(-90), Twilight(90, 1), Twilight(-90, -1), Twilight(0, 0)};
  for (const Twilight& t : edges) {
    auto sun = SunTimes::compute();
    sun.twilight(t);
    EXPECT_EQ(sun.angle(), t.angleRad()) << t.angle();
    EXPECT_EQ(sun.position(), t.position()) << t.angle();
  }
  EXPECT_EQ(SunTimes::compute().twilight(-90.0).angle(), ExtendedMath::toRadians(-90));
}

// Just inside the limits the answers are still numbers.
TEST_F(AbsurdInputTest, TheLastInstantsWithAnswersStillGiveNumbers) {
  const MoonPosition p = MoonPosition::compute().on(at(1e113)).at(51.5, 0).execute();
  EXPECT_TRUE(std::isfinite(p.azimuth) && std::isfinite(p.altitude) && std::isfinite(p.distance)) << p.description();
  EXPECT_TRUE(std::isfinite(JulianDate(at(5e113)).getGreenwichMeanSiderealTime()));
  EXPECT_EQ(Double::ofDays(int64Max / 86400), 106751991167300.0 * 86400);
}

// Builders fed instants of every kind, normal to absurd, in zones with annual
// rules, negative and half-hour daylight time, through the device clock too:
// each call answers or throws the engine's error, and never crashes (the
// sanitizer build runs this as well).
TEST_F(AbsurdInputTest, BuildersInZonesWithRulesAnswerOrFailCleanly) {
  const char* zones[] = {"Europe/London",    "America/New_York", "Australia/Lord_Howe", "Antarctica/Troll",
                         "America/St_Johns", "Europe/Dublin",    "Africa/Casablanca",   "UTC"};
  const double odd[] = {nan, inf, -inf, 1e300, -1e300, 2e113, -2e113, 1e17, -1e17, 253402300800, -62135596800};
  std::mt19937_64 random(20261215);
  const auto instant = [&] {
    if (random() % 3 == 0) return odd[random() % std::size(odd)];
    return std::uniform_real_distribution<double>(-4e9, 7e9)(random);  // 1843 to 2191
  };
  int answered = 0, failed = 0;
  for (int i = 0; i < 300; ++i) {
    const char* id = zones[random() % std::size(zones)];
    const double seconds = instant();
    SCOPED_TRACE(std::string(id) + " at " + std::to_string(seconds));
    pin().zone(id).now(instant());
    const DateTime when(seconds, *zone(id));
    const std::function<void()> calls[] = {
        [&] { MoonPosition::compute().on(when).at(-33.87, 151.21).execute(); },
        [&] { MoonIllumination::compute().on(when).execute(); },
        [&] { MoonPhase::compute().on(when).execute(); },
        [&] { SunPosition::compute().on(when).at(69.65, 18.96).execute(); },
        [&] { MoonTimes::compute().today().at(69.65, 18.96).execute(); },
        [&] { SunTimes::compute().tomorrow().at(-77.85, 166.67).execute(); },
        [&] { MoonPhase::compute().midnight().timezone(id).execute(); },
        [&] { (void)when.getYear(), (void)when.description(), (void)when.plusDays(1.5).getDayOfYear(); },
    };
    for (const auto& call : calls) {
      try {
        call();
        ++answered;
      } catch (const SkyreckonError&) {
        ++failed;
      }
    }
  }
  // Both kinds of outcome were met, so the mix reached past the normal instants.
  EXPECT_GT(answered, 0);
  EXPECT_GT(failed, 0);
}

}  // namespace
}  // namespace Skyreckon::testing
