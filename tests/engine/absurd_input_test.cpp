// Inputs no caller means to send: each ends in an error that says what was
// wrong, never in an overflow or in an answer that is not a number.

#include <functional>
#include <limits>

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

// Just inside the limits the answers are still numbers.
TEST_F(AbsurdInputTest, TheLastInstantsWithAnswersStillGiveNumbers) {
  const MoonPosition p = MoonPosition::compute().on(at(1e113)).at(51.5, 0).execute();
  EXPECT_TRUE(std::isfinite(p.azimuth) && std::isfinite(p.altitude) && std::isfinite(p.distance)) << p.description();
  EXPECT_TRUE(std::isfinite(JulianDate(at(5e113)).getGreenwichMeanSiderealTime()));
  EXPECT_EQ(Double::ofDays(int64Max / 86400), 106751991167300.0 * 86400);
}

}  // namespace
}  // namespace Skyreckon::testing
