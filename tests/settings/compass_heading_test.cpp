/*
 * Checks CompassHeading over a LocationManager fed by a FakePositionSource: construction asks for
 * permission once, each heading update sets the dial to the negated heading and emits
 * objectWillChange, and without a compass no updates are started.
 */
#include "settings/compass_heading.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

#include "tests/platform/services/fake_position_source.h"

namespace tidewatch {
namespace {

TEST(CompassHeading, TurnsTheDialAgainstTheMagneticHeading) {
  auto source = std::make_unique<testing::FakePositionSource>();
  testing::FakePositionSource& s = *source;
  CompassHeading compass(std::make_unique<platform::LocationManager>(std::move(source)));
  EXPECT_EQ(compass.degrees(), 0);
  EXPECT_EQ(s.requests, 1);  // asked for permission

  QSignalSpy changes(&compass, &CompassHeading::objectWillChange);
  platform::LocationManager manager(nullptr);
  // The repeated 359.5 case sends an unchanged heading, so the spy count still rising shows one
  // signal per update; a heading of 90 gives -90 because the dial turns against it.
  const struct { double heading, degrees; } cases[] = {{90, -90}, {359.5, -359.5}, {359.5, -359.5}, {0, 0}};
  int sent = 0;
  for (const auto& c : cases) {
    compass.locationManagerDidUpdateHeading(manager, {c.heading});
    EXPECT_EQ(compass.degrees(), c.degrees) << c.heading;
    EXPECT_EQ(changes.size(), ++sent) << "one signal per update, also for an unchanged value";
  }
}

TEST(CompassHeading, WithoutACompassTheDialStaysAtZero) {
  if (platform::LocationManager::headingAvailable()) GTEST_SKIP() << "this machine has a compass";
  auto source = std::make_unique<testing::FakePositionSource>();
  testing::FakePositionSource& s = *source;
  CompassHeading compass(std::make_unique<platform::LocationManager>(std::move(source)));
  EXPECT_EQ(s.starts, 0);  // no location updates either
  EXPECT_EQ(compass.degrees(), 0);
}

}  // namespace
}  // namespace tidewatch
