/*
 * Drives LocationManager with a recorded NMEA track, a fake source answered by hand, and no
 * source. It checks the status each source leads to: notDetermined until an answer,
 * authorizedWhenInUse after a fix, denied after refusal, and restricted with no source. It also
 * checks what reaches the delegate and when the source is asked.
 */
#include "platform/services/location_manager.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QNmeaPositionInfoSource>
#include <QSignalSpy>
#include <QTest>

#include "fake_position_source.h"

namespace tidewatch::platform {
namespace {

using testing::FakePositionSource;

// Records every callback in order, so tests compare whole sequences of statuses, fixes and error
// texts.
struct RecordingDelegate : LocationManagerDelegate {
  std::vector<AuthorizationStatus> statuses;
  std::vector<Location> fixes;
  std::vector<std::string> errors;
  void locationManagerDidChangeAuthorization(LocationManager& m) override {
    statuses.push_back(m.authorizationStatus());
  }
  void locationManagerDidUpdateLocations(LocationManager&, const std::vector<Location>& l) override {
    fixes.insert(fixes.end(), l.begin(), l.end());
  }
  void locationManagerDidFailWithError(LocationManager&, const std::string& e) override { errors.push_back(e); }
};

// Runs the waiting events once, so reports posted to the event loop reach the delegate before the
// checks.
void settle() { QCoreApplication::processEvents(); }

TEST(LocationManager, ReadsFixesFromAnNmeaRecording) {
  auto nmea = std::make_unique<QNmeaPositionInfoSource>(QNmeaPositionInfoSource::SimulationMode);
  QFile file(QStringLiteral(TIDEWATCH_TEST_DATA "/greenwich.nmea"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  nmea->setDevice(&file);
  LocationManager manager(std::move(nmea));
  RecordingDelegate delegate;
  manager.setDelegate(&delegate);
  settle();
  EXPECT_EQ(manager.authorizationStatus(), AuthorizationStatus::notDetermined);
  EXPECT_FALSE(manager.location());

  manager.startUpdatingLocation();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !delegate.fixes.empty(); }, 20000));
  ASSERT_TRUE(manager.location());
  // 51°28.672'N is 51 + 28.672/60 ≈ 51.47787 degrees; west is negative, so 0°0.090'W is -0.0015.
  EXPECT_NEAR(manager.location()->latitude, 51 + 28.672 / 60, 1e-9);  // 51°28.672'N
  EXPECT_NEAR(manager.location()->longitude, -0.090 / 60, 1e-9);      // 0°0.090'W
  EXPECT_EQ(manager.authorizationStatus(), AuthorizationStatus::authorizedWhenInUse);
  // The first report on setting the delegate, then the change brought by the fix.
  EXPECT_EQ(delegate.statuses,
            (std::vector{AuthorizationStatus::notDetermined, AuthorizationStatus::authorizedWhenInUse}));
  manager.stopUpdatingLocation();
}

TEST(LocationManager, StatusFollowsTheSourceAnswers) {
  struct Step {
    const char* name;
    void (*act)(FakePositionSource&);
    AuthorizationStatus want;
    std::size_t errors;
  };
  // Steps share one manager, and error counts are running totals: the timeout brings the first,
  // the refusal the second, and the fix none.
  const Step steps[] = {
      {"a timeout decides nothing", [](FakePositionSource& s) { s.fail(QGeoPositionInfoSource::UpdateTimeoutError); },
       AuthorizationStatus::notDetermined, 1},
      {"refused access is denied", [](FakePositionSource& s) { s.refuse(); }, AuthorizationStatus::denied, 2},
      {"a later fix is when in use", [](FakePositionSource& s) { s.answer(10, 20); },
       AuthorizationStatus::authorizedWhenInUse, 2},
  };
  auto owned = std::make_unique<FakePositionSource>();
  FakePositionSource& source = *owned;
  LocationManager manager(std::move(owned));
  RecordingDelegate delegate;
  manager.setDelegate(&delegate);
  settle();
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.act(source);
    EXPECT_EQ(manager.authorizationStatus(), step.want);
    EXPECT_EQ(delegate.errors.size(), step.errors);
  }
  // Index 1 holds the refusal's text; the timeout's text at index 0 goes unchecked.
  EXPECT_EQ(delegate.errors[1], "Access to the location was denied.");
  EXPECT_EQ(delegate.statuses, (std::vector{AuthorizationStatus::notDetermined, AuthorizationStatus::denied,
                                            AuthorizationStatus::authorizedWhenInUse}));
}

TEST(LocationManager, AsksTheSourceOnlyWhileUndecided) {
  auto owned = std::make_unique<FakePositionSource>();
  FakePositionSource& source = *owned;
  LocationManager manager(std::move(owned));
  // While undecided, each authorization request asks the source once; after a fix decides the
  // status, it asks nothing, but requestLocation still asks.
  manager.requestWhenInUseAuthorization();
  manager.requestWhenInUseAuthorization();
  EXPECT_EQ(source.requests, 2);
  source.answer(1, 2);
  manager.requestWhenInUseAuthorization();
  EXPECT_EQ(source.requests, 2);
  manager.requestLocation();
  EXPECT_EQ(source.requests, 3);
}

TEST(LocationManager, WithoutASourceTheStatusIsRestricted) {
  // A null source is accepted; three requests still give just one restricted status and one error.
  LocationManager manager(nullptr);
  RecordingDelegate delegate;
  manager.setDelegate(&delegate);
  manager.requestWhenInUseAuthorization();
  manager.startUpdatingLocation();
  manager.requestLocation();
  settle();
  EXPECT_EQ(manager.authorizationStatus(), AuthorizationStatus::restricted);
  EXPECT_EQ(delegate.statuses, std::vector{AuthorizationStatus::restricted});
  EXPECT_EQ(delegate.errors, std::vector<std::string>{"No location service is available."});
  EXPECT_FALSE(manager.location());
}

}  // namespace
}  // namespace tidewatch::platform
