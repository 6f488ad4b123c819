/*
 * Puts a PositionBackend and a compass backend behind a delegate interface. Until a backend is
 * known, start and stop wishes are kept in updatesWanted_ and single requests are counted; the
 * default constructor loads the device module in the background to find one. attach() then replays
 * those requests, or fails each pending location request when there is no backend. Fixes update
 * the cached location and the authorization status, and failures pass a description to the
 * delegate.
 */
#include "platform/services/location_manager.h"

#include <QMetaObject>

namespace tidewatch::platform {

// The default delegate methods do nothing, so a delegate overrides only the ones it needs.
void LocationManagerDelegate::locationManagerDidChangeAuthorization(LocationManager&) {}
void LocationManagerDelegate::locationManagerDidUpdateLocations(LocationManager&, const std::vector<Location>&) {}
void LocationManagerDelegate::locationManagerDidFailWithError(LocationManager&, const std::string&) {}
void LocationManagerDelegate::locationManagerDidUpdateHeading(LocationManager&, const Heading&) {}

namespace {

std::string describe(PositionFailure failure) {
  switch (failure) {
    case PositionFailure::access:
      return "Access to the location was denied.";
    case PositionFailure::closed:
      return "The location service closed the connection.";
    case PositionFailure::timeout:
      return "No location could be found in time.";
    case PositionFailure::other:
      break;
  }
  return "The location service failed.";
}

}  // namespace

LocationManager::LocationManager() {
  // The backend is attached from the loader's callback whatever the load's outcome; a null backend
  // then marks the service restricted.
  loadDeviceModuleInBackground(this, [this](bool) { attach(makeGeoClueBackend()); });
}

LocationManager::LocationManager(std::unique_ptr<PositionBackend> source, Known) { attach(std::move(source)); }

void LocationManager::attach(std::unique_ptr<PositionBackend> source) {
  sourceKnown_ = true;
  source_ = std::move(source);
  if (!source_) {
    setStatus(AuthorizationStatus::restricted);
    // Queued updates are dropped, and each queued requestLocation() gets its own failure: two
    // pending calls report two failures.
    updatesRequested_ = 0;
    for (; locationsRequested_ > 0; --locationsRequested_) fail("No location service is available.");
    return;
  }
  source_->positionArrived = [this](double latitude, double longitude, double timestamp) {
    positionArrived(latitude, longitude, timestamp);
  };
  source_->failed = [this](PositionFailure failure) {
    // A source that failed has stopped; the next start must reach it.
    updating_ = false;
    sourceFailed(failure);
  };
  // Replays the last start or stop wish made before the source was known.
  if (updatesWanted_) startUpdatingLocation();
  for (; updatesRequested_ > 0; --updatesRequested_) source_->requestUpdate();
  // These location requests were already counted in updatesRequested_ and replayed above, so only
  // their count is cleared.
  locationsRequested_ = 0;
}

LocationManager::~LocationManager() = default;

void LocationManager::setDelegate(LocationManagerDelegate* delegate) {
  delegate_ = delegate;
  if (delegate_ == nullptr) return;
  // Queued so the delegate hears the current status after setDelegate returns; the check skips the
  // call if the delegate was replaced or cleared in the meantime.
  QMetaObject::invokeMethod(
      this,
      [this, delegate] {
        if (delegate_ == delegate) delegate_->locationManagerDidChangeAuthorization(*this);
      },
      Qt::QueuedConnection);
}

std::optional<Location> LocationManager::location() const { return location_; }

void LocationManager::requestWhenInUseAuthorization() {
  // Asks only while the status is undetermined, and asking means requesting one update, since a
  // fix or an access failure is what settles the status.
  if (status_ != AuthorizationStatus::notDetermined) return;
  if (!sourceKnown_) {
    ++updatesRequested_;
  } else if (source_) {
    source_->requestUpdate();
  }
}

void LocationManager::startUpdatingLocation() {
  if (!sourceKnown_) {
    updatesWanted_ = true;
    return;
  }
  // Every refresh asks again; a running source warns when started twice.
  if (!source_ || updating_) return;
  updating_ = true;
  source_->startUpdates();
}

void LocationManager::stopUpdatingLocation() {
  if (!sourceKnown_) {
    updatesWanted_ = false;
    return;
  }
  if (!source_) return;
  updating_ = false;
  source_->stopUpdates();
}

void LocationManager::requestLocation() {
  if (!sourceKnown_) {
    ++updatesRequested_;
    ++locationsRequested_;
    return;
  }
  if (!source_) {
    // Reported later, like every other answer.
    QMetaObject::invokeMethod(
        this, [this] { fail("No location service is available."); }, Qt::QueuedConnection);
    return;
  }
  source_->requestUpdate();
}

bool LocationManager::headingAvailable() { return compassAvailable(); }

void LocationManager::startUpdatingHeading() {
  // The compass backend is made on the first start and then kept; when none can be made, the call
  // does nothing and the next call tries again.
  if (!compass_) {
    compass_ = makeCompassBackend();
    if (!compass_) return;
    compass_->readingChanged = [this](double azimuth) {
      if (delegate_ != nullptr) delegate_->locationManagerDidUpdateHeading(*this, Heading{azimuth});
    };
  }
  compass_->start();
}

void LocationManager::setStatus(AuthorizationStatus status) {
  if (status == status_) return;
  status_ = status;
  if (delegate_ != nullptr) delegate_->locationManagerDidChangeAuthorization(*this);
}

void LocationManager::positionArrived(double latitude, double longitude, double timestamp) {
  // Each fix replaces the cached location and moves the status to authorizedWhenInUse if it was
  // anything else.
  const Location fix{latitude, longitude, Date(timestamp)};
  location_ = fix;
  setStatus(AuthorizationStatus::authorizedWhenInUse);
  if (delegate_ != nullptr) delegate_->locationManagerDidUpdateLocations(*this, {fix});
}

void LocationManager::sourceFailed(PositionFailure failure) {
  // Only an access failure changes the status; other failures just report their text.
  if (failure == PositionFailure::access) setStatus(AuthorizationStatus::denied);
  fail(describe(failure));
}

void LocationManager::fail(const std::string& description) {
  if (delegate_ != nullptr) delegate_->locationManagerDidFailWithError(*this, description);
}

}  // namespace tidewatch::platform
