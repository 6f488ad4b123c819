#pragma once
// Fakes of the device services the main screen uses, recording what it asks.

#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/device.h"
#include "platform/services/defaults_store.h"
#include "report/content_view.h"
#include "report/device_services.h"
#include "report/ephemeris.h"
#include "settings/global_model.h"
#include "settings/user_settings.h"

namespace tidewatch::testing {

class FakeLocationManager : public LocationService {
 public:
  void requestWhenInUseAuthorization() override { calls.push_back("requestWhenInUseAuthorization"); }
  void startUpdatingLocation() override { calls.push_back("startUpdatingLocation"); }
  void requestLocation() override { calls.push_back("requestLocation"); }
  platform::AuthorizationStatus authorizationStatus() override { return status; }
  std::optional<platform::Location> location() override { return fix; }

  platform::AuthorizationStatus status = platform::AuthorizationStatus::notDetermined;
  std::optional<platform::Location> fix;
  std::vector<std::string> calls;
};

class FakeNotificationCentre : public NotificationService {
 public:
  void removeAllPendingNotificationRequests() override {
    ++removals;
    pending.clear();
  }
  void add(const platform::NotificationRequest& request,
           std::function<void(const std::optional<std::string>&)> completion) override {
    if (failWith) {
      completion(failWith);
      return;
    }
    pending.push_back(request);
    completion(std::nullopt);
  }

  int removals = 0;
  std::vector<platform::NotificationRequest> pending;
  std::optional<std::string> failWith;
};

class FakeBadge : public BadgeService {
 public:
  void setBadgeNumber(int number) override { numbers.push_back(number); }
  std::vector<int> numbers;
};

// Holds posted work until drain(), like a main queue behind the current call.
class FakeMainQueue : public MainQueueService {
 public:
  void async(std::function<void()> work) override { work_.push_back(std::move(work)); }
  void drain() {
    while (!work_.empty()) {
      auto next = std::move(work_.front());
      work_.pop_front();
      next();
    }
  }

 private:
  std::deque<std::function<void()>> work_;
};

class FakeAppIcon : public AppIconService {
 public:
  struct Call {
    bool change;
    int iconType;
    int daysEitherSide;
  };
  void setAppIcon(bool change, int iconType, int daysEitherSide) override {
    calls.push_back({change, iconType, daysEitherSide});
  }
  std::vector<Call> calls;
};

// The real library unless a test fixes the sun's longitude, the moon's
// position or the ayanamsa.
class FakeEphemeris : public Ephemeris {
 public:
  BodyPosition bodyPosition(Body body, Date at) override {
    BodyPosition p = real_.bodyPosition(body, at);
    if (body == Body::sun && sunLongitude) p.longitude = *sunLongitude;
    if (body == Body::moon && moon) p = *moon;
    return p;
  }
  double ayanamsa(Date at) override { return fixedAyanamsa ? *fixedAyanamsa : real_.ayanamsa(at); }

  std::optional<double> sunLongitude;
  std::optional<BodyPosition> moon;
  std::optional<double> fixedAyanamsa;

 private:
  SwissEphemeris real_;
};

// A main screen on fakes, with its own preferences in a scratch store and its
// own app model. The device is pinned by the test.
struct Screen {
  Screen();
  // Typed coordinates, with a location: the report's queries run there.
  void placeAt(double latitude, double longitude);

  QTemporaryDir folder;
  UserSettings settings;
  GlobalModel global;
  FakeLocationManager location;
  FakeNotificationCentre centre;
  FakeBadge badge;
  FakeMainQueue queue;
  FakeAppIcon icon;
  FakeEphemeris ephemeris;
  ContentView view;
};

// Seconds since 1970 of a UTC date and time.
double utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// Every line written to standard output while `work` runs.
std::vector<std::string> consoleLines(const std::function<void()>& work);

}  // namespace tidewatch::testing
