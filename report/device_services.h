#pragma once
// What the main screen asks of the device: the location manager, the
// notification centre, the app badge, the main queue and the app icon. The
// screen holds them by interface so tests can drive it with fakes; the desktop
// services are adapted to them in service_adapters.h.

#include <functional>
#include <optional>
#include <string>

#include "platform/services/location_manager.h"
#include "platform/services/notification_request.h"

namespace tidewatch {

// The location manager of the screen's location data manager.
class LocationService {
 public:
  virtual ~LocationService() = default;
  virtual void requestWhenInUseAuthorization() = 0;
  virtual void startUpdatingLocation() = 0;
  // One fix, reported later.
  virtual void requestLocation() = 0;
  virtual platform::AuthorizationStatus authorizationStatus() = 0;
  // The last known fix, if any; read afresh on every call.
  virtual std::optional<platform::Location> location() = 0;
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  virtual void removeAllPendingNotificationRequests() = 0;
  // `completion` gets the error text when the add failed, nothing otherwise;
  // it may run on another thread.
  virtual void add(const platform::NotificationRequest& request,
                   std::function<void(const std::optional<std::string>& error)> completion) = 0;
};

class BadgeService {
 public:
  virtual ~BadgeService() = default;
  virtual void setBadgeNumber(int number) = 0;
};

// Runs work later on the main thread, in the order it was posted.
class MainQueueService {
 public:
  virtual ~MainQueueService() = default;
  virtual void async(std::function<void()> work) = 0;
};

class AppIconService {
 public:
  virtual ~AppIconService() = default;
  // The icon switch: the alternate icon while the real today lies in a
  // designated period and `change` is on.
  virtual void setAppIcon(bool change, int iconType, int daysEitherSide) = 0;
};

}  // namespace tidewatch
