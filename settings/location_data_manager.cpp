/*
 * Owns a location manager and acts as its delegate, starting updates and asking for when-in-use
 * permission on construction. Permission callbacks record the status and request a single fix once
 * when-in-use is granted. Location callbacks only emit locationUpdated, and failures print a
 * console line.
 */
#include "settings/location_data_manager.h"

#include <string>

#include "platform/foundation/console.h"

namespace tidewatch {

using platform::AuthorizationStatus;

LocationDataManager::LocationDataManager() : LocationDataManager(std::make_unique<platform::LocationManager>()) {}

LocationDataManager::LocationDataManager(std::unique_ptr<platform::LocationManager> manager)
    : locationManager_(std::move(manager)) {
  locationManager_->setDelegate(this);
  locationManager_->startUpdatingLocation();
  locationManager_->requestWhenInUseAuthorization();
}

LocationDataManager::~LocationDataManager() { locationManager_->setDelegate(nullptr); }

void LocationDataManager::locationManagerDidChangeAuthorization(platform::LocationManager& manager) {
  const AuthorizationStatus status = manager.authorizationStatus();
  // notDetermined asks again; restricted and denied are only recorded; authorizedAlways is ignored
  // and leaves the recorded status as it was; authorizedWhenInUse records the status and asks for
  // one fix.
  switch (status) {
    case AuthorizationStatus::notDetermined:
      setAuthorizationStatus(status);
      manager.requestWhenInUseAuthorization();
      break;
    case AuthorizationStatus::restricted:
    case AuthorizationStatus::denied:
      setAuthorizationStatus(status);
      break;
    case AuthorizationStatus::authorizedAlways:
      break;
    case AuthorizationStatus::authorizedWhenInUse:
      setAuthorizationStatus(status);
      // Asks through the owned manager rather than the callback's argument; the two differ only if
      // another manager calls this delegate.
      locationManager_->requestLocation();
      break;
  }
}

// The manager's own location already holds the newest fix; only the news is passed on.
void LocationDataManager::locationManagerDidUpdateLocations(platform::LocationManager&,
                                                            const std::vector<platform::Location>&) {
  emit locationUpdated();
}

void LocationDataManager::locationManagerDidFailWithError(platform::LocationManager&,
                                                          const std::string& localizedDescription) {
  platform::printLine("error: " + localizedDescription);
}

void LocationDataManager::setAuthorizationStatus(AuthorizationStatus status) {
  // Observers get changed before the new status is stored, so a directly connected handler that
  // reads authorizationStatus still sees the previous value.
  emit changed();
  authorizationStatus_ = status;
}

}  // namespace tidewatch
