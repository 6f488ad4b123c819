/*
 * Checks the builder part that all of the engine's compute builders share. It covers how a fresh
 * builder starts, how the place setters check their ranges and what they leave behind when they
 * throw, and how the zone and date setters turn a wall clock into an instant. It also covers how
 * copy(), sameLocationAs and sameTimeAs carry settings from one builder to another. Each test
 * makes builders through compute(), chains setters, and reads the values back through getters of
 * the same name. The device zone and clock come from pin(), so tests that call now, today,
 * localTime or take a platform Date pin the zone first.
 */
#include "engine/base_builder.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/moon_phase.h"
#include "engine/moon_position.h"
#include "engine/moon_times.h"
#include "engine/sun_times.h"
#include "engine_fixture.h"

namespace Skyreckon::testing {
namespace {

using Kind = SkyreckonError::Kind;

// Adds nothing of its own; it gives this file's tests the engine fixture, whose header provides
// pin(), zone(), zoneId(), utc(), utcSeconds() and expectError().
class BaseBuilderTest : public EngineTest {};

TEST_F(BaseBuilderTest, AFreshBuilderIsAtZeroNowInTheDeviceZone) {
  pin().zone("Asia/Tokyo");
  const auto b = MoonPosition::compute();
  EXPECT_EQ(b.latitude(), 0);
  EXPECT_EQ(b.longitude(), 0);
  EXPECT_EQ(b.height(), 0);
  // Only the zone is pinned here, so the instant is the fixture's pinned now: 1706140800 is
  // 2024-01-25 00:00 UTC, the same instant the date-time tests add three hours to.
  EXPECT_EQ(b.dateTime().timeIntervalSince1970, 1706140800);
  EXPECT_EQ(zoneId(b.dateTime()), "Asia/Tokyo");
}

TEST_F(BaseBuilderTest, PlaceSettersCheckTheirRange) {
  struct Case {
    const char* name;
    double lat, lng;
    const char* error;  // nullptr: accepted
  };
  // Both bounds are inclusive, so ±90 and ±180 pass. The messages print a whole number with one
  // decimal (91 as 91.0) but keep 90.5 as written, and print non-finite values as nan, inf or
  // -inf.
  const Case cases[] = {
      {"north pole", 90, 0, nullptr},
      {"south pole", -90, 0, nullptr},
      {"date line east", 0, 180, nullptr},
      {"date line west", 0, -180, nullptr},
      {"latitude past the pole", 90.5, 0, "Latitude out of range, -90 <= 90.5 <= 90"},
      {"whole latitude written with a point", 91, 0, "Latitude out of range, -90 <= 91.0 <= 90"},
      {"longitude past 180", 0, 181, "Longitude out of range, -180 <= 181.0 <= 180"},
      {"longitude past -180", 0, -181, "Longitude out of range, -180 <= -181.0 <= 180"},
      {"NaN latitude", nan, 0, "Latitude out of range, -90 <= nan <= 90"},
      {"NaN longitude", 0, nan, "Longitude out of range, -180 <= nan <= 180"},
      {"infinite latitude", -inf, 0, "Latitude out of range, -90 <= -inf <= 90"},
      {"infinite longitude", 0, inf, "Longitude out of range, -180 <= inf <= 180"},
  };
  for (const auto& c : cases) {
    auto b = MoonPosition::compute();
    // Starting from 10 and 20 instead of the default zeros shows whether a failed setter kept the
    // old value or overwrote it.
    b.latitude(10).longitude(20);
    try {
      // Latitude is set first, so a bad latitude throws before longitude is tried. Every case has
      // at most one bad value, which lets the catch block tell which setter failed.
      b.latitude(c.lat);
      b.longitude(c.lng);
      EXPECT_FALSE(c.error) << c.name;
      EXPECT_EQ(b.latitude(), c.lat) << c.name;
      EXPECT_EQ(b.longitude(), c.lng) << c.name;
    } catch (const SkyreckonError& e) {
      // ASSERT stops the test when a case meant to pass throws, so the error checks never run
      // against a null expected message.
      ASSERT_TRUE(c.error) << c.name << ": " << e.message();
      EXPECT_EQ(e.kind(), Kind::illegalArgumentError) << c.name;
      EXPECT_EQ(e.message(), c.error) << c.name;
      // The failing setter keeps its old value.
      if (c.lat != c.lat || c.lat > 90 || c.lat < -90)
        EXPECT_EQ(b.latitude(), 10) << c.name;
      else
        EXPECT_EQ(b.longitude(), 20) << c.name;
    }
  }
}

// Heights below sea level are clamped to 0 rather than rejected. Only NaN and the infinities
// throw, and after a throw the height is still 30.
TEST_F(BaseBuilderTest, HeightClampsBelowSeaLevelAndRejectsNonFiniteValues) {
  auto b = MoonTimes::compute();
  EXPECT_EQ(b.height(-5).height(), 0);
  EXPECT_EQ(b.height(30).height(), 30);
  for (double bad : {nan, inf, -inf}) {
    EXPECT_THROW(b.height(bad), SkyreckonError) << bad;
    EXPECT_EQ(b.height(), 30) << bad;
  }
}

TEST_F(BaseBuilderTest, AtTakesTwoOrThreeValues) {
  auto b = MoonTimes::compute();
  b.at({51.5, -0.12, 30});
  EXPECT_EQ(b.latitude(), 51.5);
  EXPECT_EQ(b.longitude(), -0.12);
  EXPECT_EQ(b.height(), 30);
  // A vector of any size other than 2 or 3 is rejected before any value is applied, so latitude
  // and height keep 51.5 and 30.
  for (const auto& values : {std::vector<double>{1}, std::vector<double>{1, 2, 3, 4}}) {
    expectError([&] { b.at(values); }, Kind::illegalArgumentError, "Array must contain 2 or 3 Doubles");
    EXPECT_EQ(b.latitude(), 51.5);
    EXPECT_EQ(b.height(), 30);
  }
  // The vector form applies the height before the coordinates. A NaN height therefore throws
  // before latitude is touched, while a valid height 45 is kept even when latitude 95 then fails.
  EXPECT_THROW(b.at({1, 2, nan}), SkyreckonError);
  EXPECT_EQ(b.latitude(), 51.5) << "a bad height changes nothing";
  expectError([&] { b.at({95, 10, 45}); }, Kind::illegalArgumentError, "Latitude out of range, -90 <= 95.0 <= 90");
  EXPECT_EQ(b.height(), 45) << "the height is set before the latitude fails";
  EXPECT_EQ(b.latitude(), 51.5);
}

// The two-value at() sets latitude, then longitude, and undoes nothing. With 95 both stay 0; with
// (10, 200) the latitude 10 stays and only 200 fails.
TEST_F(BaseBuilderTest, AtStopsAtTheFirstBadCoordinate) {
  auto b = MoonPosition::compute();
  EXPECT_THROW(b.at(95, 10), SkyreckonError);
  EXPECT_EQ(b.latitude(), 0);
  EXPECT_EQ(b.longitude(), 0);
  EXPECT_THROW(b.at(10, 200), SkyreckonError);
  EXPECT_EQ(b.latitude(), 10) << "the new latitude stays";
  EXPECT_EQ(b.longitude(), 0);
  // Degrees, minutes and seconds, with the sign of the degrees applied to the whole value: -12°
  // 30' 36" is -(12 + 30/60 + 36/3600) = -12.51, and 1° 30' 0" is 1.5.
  b.latitude(-12, 30, 36).longitude(1, 30, 0);
  EXPECT_DOUBLE_EQ(b.latitude(), -12.51);
  EXPECT_DOUBLE_EQ(b.longitude(), 1.5);
}

// timezone() reads the same wall clock in the new zone. 1706184000 is 2024-01-25 12:00 UTC, and
// Etc/GMT-2 is two hours ahead of UTC, so its 12:00 comes 7200 s earlier.
TEST_F(BaseBuilderTest, TimezoneKeepsTheWallClockReading) {
  auto b = MoonPosition::compute();
  b.on(2024, 1, 25, 12, 0, 0);
  b.timezone("Etc/GMT-2");
  EXPECT_EQ(b.dateTime().timeIntervalSince1970, 1706184000 - 7200);
  EXPECT_EQ(zoneId(b.dateTime()), "Etc/GMT-2");
  b.timezone(*zone("Etc/GMT-2"));
  EXPECT_EQ(b.dateTime().timeIntervalSince1970, 1706184000 - 7200) << "the same zone changes nothing";
  // utc() re-reads 12:00 in UTC, which brings back 1706184000.
  b.utc();
  EXPECT_EQ(b.dateTime().timeIntervalSince1970, 1706184000);
  EXPECT_EQ(zoneId(b.dateTime()), "UTC");
  // localTime() re-reads 12:00 in the device zone. Etc/GMT+5 is five hours behind UTC, so the
  // instant moves 5 × 3600 s later.
  pin().zone("Etc/GMT+5");
  b.localTime();
  EXPECT_EQ(b.dateTime().timeIntervalSince1970, 1706184000 + 5 * 3600);
}

TEST_F(BaseBuilderTest, AnUnknownZoneFailsAndChangesNothing) {
  auto b = MoonPosition::compute();
  b.on(2024, 1, 25, 12, 0, 0);
  // The unknown zone throws dateManipulationError, and the builder keeps both its instant and its
  // UTC zone.
  expectError([&] { b.timezone("Mars/Olympus_Mons"); }, Kind::dateManipulationError, "Could not determine time zone.");
  EXPECT_EQ(b.dateTime().timeIntervalSince1970, 1706184000);
  EXPECT_EQ(zoneId(b.dateTime()), "UTC");
}

// on(Date, name) takes the instant first and then looks up the name. An unknown name leaves
// instant 1000 with the device zone, Asia/Tokyo, not the builder's earlier UTC.
TEST_F(BaseBuilderTest, AnUnknownZoneAfterAPlatformDateKeepsTheDate) {
  pin().zone("Asia/Tokyo");
  auto b = MoonPosition::compute();
  b.timezone("UTC").on(2024, 1, 25, 12, 0, 0);
  expectError([&] { b.on(tidewatch::Date(1000), "Nowhere/Town"); }, Kind::dateManipulationError,
              "Could not determine time zone.");
  EXPECT_EQ(b.dateTime().timeIntervalSince1970, 1000) << "the date is taken before the zone is looked up";
  EXPECT_EQ(zoneId(b.dateTime()), "Asia/Tokyo");
}

// on() with only a date reads midnight in the builder's zone. 1710028800 is 2024-03-10 00:00 UTC,
// and Tokyo (UTC+9) reaches that midnight nine hours earlier. 30 February throws and leaves the
// Tokyo instant as it was.
TEST_F(BaseBuilderTest, FieldsAreReadInTheBuildersZone) {
  auto b = MoonPosition::compute();
  EXPECT_EQ(b.on(2024, 3, 10).dateTime().timeIntervalSince1970, 1710028800);
  b.timezone("Asia/Tokyo").on(2024, 3, 10);
  EXPECT_EQ(b.dateTime().timeIntervalSince1970, 1710028800 - 9 * 3600);
  EXPECT_THROW(b.on(2024, 2, 30), SkyreckonError);
  EXPECT_EQ(b.dateTime().timeIntervalSince1970, 1710028800 - 9 * 3600) << "a failed on changes nothing";
}

// on(Date) keeps the instant and takes the device zone, and with a zone object only the zone is
// checked. A zone name moves the instant: 1000 s read as a Tokyo wall clock and re-read in UTC is
// 1000 + 9 × 3600.
TEST_F(BaseBuilderTest, PlatformInstants) {
  pin().zone("Asia/Tokyo");
  auto b = MoonPosition::compute();
  b.on(tidewatch::Date(1000));
  EXPECT_EQ(b.dateTime().timeIntervalSince1970, 1000);
  EXPECT_EQ(zoneId(b.dateTime()), "Asia/Tokyo");
  b.on(tidewatch::Date(1000), *zone("Europe/Paris"));
  EXPECT_EQ(zoneId(b.dateTime()), "Europe/Paris");
  b.on(tidewatch::Date(1000), "UTC");  // Tokyo's wall clock re-read in UTC
  EXPECT_EQ(b.dateTime().timeIntervalSince1970, 1000 + 9 * 3600);
  EXPECT_EQ(zoneId(b.dateTime()), "UTC");
}

// The device clock reads 15:00 in London. now() drops the Tokyo zone set just before it, today is
// 00:00 on 30 March, and tomorrow is exactly 86400 s later. plusDays counts from the current
// value: after tomorrow (+1 day), plusDays(2) gives +3 days and plusDays(-0.5) gives +2.5.
TEST_F(BaseBuilderTest, NowTodayAndTomorrow) {
  pin().zone("Europe/London").now(utcSeconds(2024, 3, 30, 15));  // the day before the clocks go forward
  auto b = MoonPosition::compute();
  b.timezone("Asia/Tokyo").now();
  EXPECT_EQ(zoneId(b.dateTime()), "Europe/London") << "now returns to the device zone";
  const double today = b.today().dateTime().timeIntervalSince1970;
  EXPECT_EQ(today, utcSeconds(2024, 3, 30));
  EXPECT_EQ(b.tomorrow().dateTime().timeIntervalSince1970 - today, 86400);
  EXPECT_EQ(b.plusDays(2).dateTime().timeIntervalSince1970 - today, 3 * 86400);
  EXPECT_EQ(b.plusDays(-0.5).dateTime().timeIntervalSince1970 - today, 2.5 * 86400);
}

// sameLocationAs copies latitude, longitude and height, and sameTimeAs copies the instant, even
// between different builder kinds, here MoonTimes to SunTimes.
TEST_F(BaseBuilderTest, SameLocationAndSameTime) {
  auto source = MoonTimes::compute();
  source.at({10, 20, 30}).on(utc(2024, 5, 1));
  auto b = SunTimes::compute();
  b.sameLocationAs(source).sameTimeAs(source);
  EXPECT_EQ(b.latitude(), 10);
  EXPECT_EQ(b.longitude(), 20);
  EXPECT_EQ(b.height(), 30);
  EXPECT_EQ(b.dateTime().timeIntervalSince1970, utcSeconds(2024, 5, 1));
}

// copy() also carries each kind's own settings: the target phase angle, the twilight angle with
// its still unset position, and the 86400 s search limit set by oneDay().
TEST_F(BaseBuilderTest, CopyKeepsTheWholeConfiguration) {
  auto phase = MoonPhase::compute();
  phase.phase(Phase::fullMoon).at(51.5, -0.1).on(utc(2024, 2, 1));
  const auto phaseCopy = phase.copy();
  EXPECT_EQ(phaseCopy.phase(), Phase::fullMoon.angleRad());
  EXPECT_EQ(phaseCopy.latitude(), 51.5);
  EXPECT_EQ(phaseCopy.dateTime().timeIntervalSince1970, utcSeconds(2024, 2, 1));

  auto sun = SunTimes::compute();
  sun.twilight(Twilight::civil).oneDay().height(100);
  const auto sunCopy = sun.copy();
  EXPECT_EQ(sunCopy.angle(), Twilight::civil.angleRad());
  EXPECT_FALSE(sunCopy.position());
  EXPECT_EQ(sunCopy.limit(), 86400);
  EXPECT_EQ(sunCopy.height(), 100);

  auto moon = MoonTimes::compute();
  moon.oneDay();
  EXPECT_EQ(moon.copy().limit(), 86400);
  // A copy is independent of its original.
  auto changed = moon.copy();
  // fullCycle() and latitude() on the copy must leave the original's 86400 s limit and its
  // latitude of 0 untouched.
  changed.fullCycle().latitude(5);
  EXPECT_EQ(moon.limit(), 86400);
  EXPECT_EQ(moon.latitude(), 0);
}

}  // namespace
}  // namespace Skyreckon::testing
