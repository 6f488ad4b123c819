#pragma once
// The main screen's holder of the location manager: it asks for when-in-use
// permission, keeps updates running and asks for one fix once permission is
// given. Users read the manager's location and status directly.

#include <QObject>
#include <memory>
#include <optional>

#include "platform/services/location_manager.h"

namespace tidewatch {

class LocationDataManager : public QObject, public platform::LocationManagerDelegate {
  Q_OBJECT
 public:
  LocationDataManager();
  // On that manager, for tests and tools.
  explicit LocationDataManager(std::unique_ptr<platform::LocationManager> manager);
  ~LocationDataManager() override;

  platform::LocationManager& locationManager() const { return *locationManager_; }

  // The last status the permission callback recorded; nothing reads it.
  std::optional<platform::AuthorizationStatus> authorizationStatus() const { return authorizationStatus_; }

  void locationManagerDidChangeAuthorization(platform::LocationManager& manager) override;
  void locationManagerDidUpdateLocations(platform::LocationManager& manager,
                                         const std::vector<platform::Location>& locations) override;
  // Prints "error: " and the description.
  void locationManagerDidFailWithError(platform::LocationManager& manager,
                                       const std::string& localizedDescription) override;

 signals:
  // Sent before each recorded status is stored.
  void changed();
  // The manager reported a fix; its location holds it now.
  void locationUpdated();

 private:
  void setAuthorizationStatus(platform::AuthorizationStatus status);

  std::unique_ptr<platform::LocationManager> locationManager_;
  std::optional<platform::AuthorizationStatus> authorizationStatus_;
};

}  // namespace tidewatch
