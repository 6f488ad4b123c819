/*
 * Puts the desktop's location manager and notification centre behind the main screen's
 * LocationService and NotificationService, forwarding each call and its result unchanged. The
 * badge, main-queue and app-icon adapters are stateless and forward in the .cpp.
 */
#pragma once
// The desktop's services behind the main screen's interfaces.

#include <functional>
#include <optional>
#include <string>

#include "platform/services/location_manager.h"
#include "platform/services/notification_centre.h"
#include "report/device_services.h"
#include "settings/location_data_manager.h"

namespace tidewatch {

// The location manager of the screen's location data manager.
class DesktopLocation final : public LocationService {
 public:
  // Binds to the manager the data manager holds, not a copy, so that manager must outlive this
  // adapter.
  explicit DesktopLocation(LocationDataManager& locationDataManager)
      : manager_(locationDataManager.locationManager()) {}
  void requestWhenInUseAuthorization() override { manager_.requestWhenInUseAuthorization(); }
  void startUpdatingLocation() override { manager_.startUpdatingLocation(); }
  void requestLocation() override { manager_.requestLocation(); }
  platform::AuthorizationStatus authorizationStatus() override { return manager_.authorizationStatus(); }
  std::optional<platform::Location> location() override { return manager_.location(); }

 private:
  platform::LocationManager& manager_;
};

// Holds the centre by reference, so the centre given here must outlive the adapter.
class DesktopNotifications final : public NotificationService {
 public:
  explicit DesktopNotifications(platform::NotificationCentre& centre) : centre_(centre) {}
  void removeAllPendingNotificationRequests() override { centre_.removeAllPendingNotificationRequests(); }
  void add(const platform::NotificationRequest& request,
           std::function<void(const std::optional<std::string>& error)> completion) override {
    // The completion goes to the centre unchanged; the adapter adds no handling of its error
    // string.
    centre_.add(request, completion);
  }

 private:
  platform::NotificationCentre& centre_;
};

class DesktopBadge final : public BadgeService {
 public:
  void setBadgeNumber(int number) override;
};

class DesktopMainQueue final : public MainQueueService {
 public:
  void async(std::function<void()> work) override;
};

class DesktopAppIcon final : public AppIconService {
 public:
  void setAppIcon(bool change, int iconType, int daysEitherSide) override;
};

}  // namespace tidewatch
