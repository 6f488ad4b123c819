/*
 * Tests LocationDataManager against a FakePositionSource that counts its start and requestUpdate
 * calls. Building the manager starts updates and asks once, and the first status report arrives
 * only through the event loop. After that each reported status is recorded except authorizedAlways
 * and unknown values, and each notDetermined causes another request. authorizedWhenInUse asks for
 * one fix. A refusal, a position or no source at all on the desktop sets the status, and a failure
 * prints one line to standard output while leaving the status and requests alone.
 */
#include "settings/location_data_manager.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QSignalSpy>

#include "tests/platform/services/fake_position_source.h"

namespace tidewatch {
namespace {

using platform::AuthorizationStatus;
using testing::FakePositionSource;

// Reports any status, including authorised always, which the desktop never gives.
class ScriptedManager : public platform::LocationManager {
 public:
  // setStatus is reachable only from a subclass, so report() lets a test inject any status,
  // including ones the desktop source never produces.
  explicit ScriptedManager(std::unique_ptr<FakePositionSource> source) : LocationManager(std::move(source)) {}
  void report(AuthorizationStatus status) { setStatus(status); }
};

// The manager owns both the source and the scripted manager, and the raw pointers stay valid
// exactly as long as it does. source and scripted are declared before manager so they are set
// before ownership passes to it.
struct Harness {
  FakePositionSource* source;
  ScriptedManager* scripted;
  LocationDataManager manager;
  Harness() : Harness(std::make_unique<FakePositionSource>()) {}
  explicit Harness(std::unique_ptr<FakePositionSource> s)
      : source(s.get()),
        scripted(new ScriptedManager(std::move(s))),
        manager(std::unique_ptr<ScriptedManager>(scripted)) {
    // This delivers notDetermined, which makes a second request, so every test on a Harness starts
    // with two requests.
    QCoreApplication::processEvents();  // the first report of the status
  }
};

TEST(LocationDataManager, StartsUpdatesAndAsksForPermission) {
  auto source = std::make_unique<FakePositionSource>();
  FakePositionSource& s = *source;
  LocationDataManager manager(std::make_unique<platform::LocationManager>(std::move(source)));
  EXPECT_EQ(s.starts, 1);
  EXPECT_EQ(s.requests, 1);
  EXPECT_EQ(manager.authorizationStatus(), std::nullopt);
  QCoreApplication::processEvents();
  // Not determined is recorded and asked again.
  EXPECT_EQ(manager.authorizationStatus(), AuthorizationStatus::notDetermined);
  EXPECT_EQ(s.requests, 2);
}

TEST(LocationDataManager, ActsOnEachReportedStatus) {
  Harness h;
  QSignalSpy changes(&h.manager, &LocationDataManager::changed);
  const struct {
    AuthorizationStatus reported;
    AuthorizationStatus recorded;
    // Two requests are already made before the first step, so each notDetermined and the
    // authorizedWhenInUse step each add one.
    int requests;  // the source's requestUpdate calls so far
  } steps[] = {
      {AuthorizationStatus::denied, AuthorizationStatus::denied, 2},
      {AuthorizationStatus::notDetermined, AuthorizationStatus::notDetermined, 3},  // asks again
      {AuthorizationStatus::restricted, AuthorizationStatus::restricted, 3},
      {AuthorizationStatus::notDetermined, AuthorizationStatus::notDetermined, 4},              // every time
      {AuthorizationStatus::authorizedAlways, AuthorizationStatus::notDetermined, 4},           // not recorded
      {AuthorizationStatus::authorizedWhenInUse, AuthorizationStatus::authorizedWhenInUse, 5},  // one fix
      {static_cast<AuthorizationStatus>(7), AuthorizationStatus::authorizedWhenInUse, 5},       // unknown: ignored
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(static_cast<int>(step.reported));
    h.scripted->report(step.reported);
    EXPECT_EQ(h.manager.authorizationStatus(), step.recorded);
    EXPECT_EQ(h.source->requests, step.requests);
  }
  // Five steps change the recorded status; authorizedAlways and the unknown value leave it as it
  // was and emit nothing.
  EXPECT_EQ(changes.size(), 5);
}

TEST(LocationDataManager, AsksTheReportingManagerAgainButTakesTheFixFromItsOwn) {
  Harness h;
  auto other = std::make_unique<FakePositionSource>();
  FakePositionSource& otherSource = *other;
  ScriptedManager reporter(std::move(other));  // has no delegate: the test passes its reports on
  const struct {
    AuthorizationStatus reported;
    int ownRequests, otherRequests;
  } steps[] = {
      {AuthorizationStatus::notDetermined, 2, 1},
      {AuthorizationStatus::authorizedWhenInUse, 3, 1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(static_cast<int>(step.reported));
    reporter.report(step.reported);
    // The status is read from reporter. On notDetermined, permission is asked of reporter, whose
    // count goes from 0 to 1 while the harness stays at 2. On authorizedWhenInUse the fix is
    // requested from the harness's own source, which goes from 2 to 3, and reporter stays at 1.
    h.manager.locationManagerDidChangeAuthorization(reporter);
    EXPECT_EQ(h.source->requests, step.ownRequests);
    EXPECT_EQ(otherSource.requests, step.otherRequests);
  }
}

TEST(LocationDataManager, TheDesktopAnswersSetTheStatus) {
  Harness denied;
  ::testing::internal::CaptureStdout();
  denied.source->refuse();
  // A refusal from the desktop source is both printed and recorded as denied.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "error: Access to the location was denied.\n");
  EXPECT_EQ(denied.manager.authorizationStatus(), AuthorizationStatus::denied);

  Harness granted;
  granted.source->answer(51.5, -0.1);
  EXPECT_EQ(granted.manager.authorizationStatus(), AuthorizationStatus::authorizedWhenInUse);
  // Answering with a position both grants access and stores that position as the manager's
  // location.
  EXPECT_DOUBLE_EQ(granted.manager.locationManager().location()->latitude, 51.5);

  // With no position source, the first status reported through the event loop is restricted and no
  // location is ever available.
  LocationDataManager none(std::make_unique<platform::LocationManager>(nullptr));
  QCoreApplication::processEvents();
  EXPECT_EQ(none.authorizationStatus(), AuthorizationStatus::restricted);
  EXPECT_FALSE(none.locationManager().location());
}

TEST(LocationDataManager, PrintsAFailureOnOneLineAndChangesNothing) {
  Harness h;
  ::testing::internal::CaptureStdout();
  h.source->fail(QGeoPositionInfoSource::UpdateTimeoutError);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "error: No location could be found in time.\n");
  // A timeout is not an answer, so the status stays notDetermined and no further request follows.
  EXPECT_EQ(h.manager.authorizationStatus(), AuthorizationStatus::notDetermined);
  EXPECT_EQ(h.source->requests, 2);
}

}  // namespace
}  // namespace tidewatch
