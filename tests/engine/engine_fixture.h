/*
 * Shared helpers for the engine tests: NaN and infinity constants, reference coordinates, a
 * fixture that pins the device's zone, locale and clock for every test, helpers that build UTC
 * DateTimes and read a DateTime's zone id, and expectError, which checks that a callable throws a
 * SkyreckonError of a given kind and message.
 */
#pragma once

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/skyreckon.h"
#include "platform/foundation/device.h"

namespace Skyreckon::testing {

inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();
inline constexpr double inf = std::numeric_limits<double>::infinity();

// London, as the reference figures use it.
inline constexpr double londonLat = 51.509865;
inline constexpr double londonLng = -0.118092;

// Pins the device to UTC, en_US and 2024-01-25 00:00:00 UTC.
class EngineTest : public ::testing::Test {
 protected:
  // The pin is set in the constructor, so every TEST_F body already runs against the pinned zone,
  // locale and clock.
  EngineTest() { pin_.zone("UTC").locale("en_US").now(1706140800); }

  tidewatch::platform::DevicePin& pin() { return pin_; }

  static std::shared_ptr<const icu::TimeZone> zone(const std::string& id) {
    auto tz = tidewatch::platform::zoneNamed(id);
    // EXPECT_TRUE does not stop the test, so an unknown id is reported but the empty pointer is
    // still returned to the caller.
    EXPECT_TRUE(tz) << id;
    return tz;
  }
  static std::string zoneId(const DateTime& dt) {
    icu::UnicodeString id;
    dt.timeZone().getID(id);
    return tidewatch::platform::toUtf8(id);
  }
  // Seconds since 1970 of a UTC wall-clock reading.
  static double utcSeconds(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime(year, month, day, hour, minute, second, icu::TimeZone::getGMT()).timeIntervalSince1970;
  }
  static DateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime(year, month, day, hour, minute, second, icu::TimeZone::getGMT());
  }

 private:
  tidewatch::platform::DevicePin pin_;
};

// Runs `f` and expects a SkyreckonError of that kind and message.
template <typename F>
void expectError(F&& f, SkyreckonError::Kind kind, const std::string& message) {
  try {
    f();
    // Reached only if f returns normally; a SkyreckonError skips it, and any other exception
    // propagates out of the helper.
    ADD_FAILURE() << "no error, expected: " << message;
  } catch (const SkyreckonError& e) {
    EXPECT_EQ(e.kind(), kind) << e.message();
    EXPECT_EQ(e.message(), message);
    // what() must carry the same text as message().
    EXPECT_STREQ(e.what(), message.c_str());
  }
}

}  // namespace Skyreckon::testing
