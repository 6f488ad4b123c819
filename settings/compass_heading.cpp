/*
 * Owns a location manager, becomes its delegate and starts heading updates when the platform
 * reports a compass; each heading reading becomes a negated degree value that signals observers.
 */
#include "settings/compass_heading.h"

namespace tidewatch {

CompassHeading::CompassHeading() : CompassHeading(std::make_unique<platform::LocationManager>()) {}

CompassHeading::CompassHeading(std::unique_ptr<platform::LocationManager> manager)
    : locationManager_(std::move(manager)) {
  locationManager_->setDelegate(this);
  setup();
}

// Clears the delegate first, so the manager holds no pointer to this object while it is being torn
// down.
CompassHeading::~CompassHeading() { locationManager_->setDelegate(nullptr); }

void CompassHeading::setDegrees(double degrees) {
  degrees_ = degrees;
  emit objectWillChange();
}

void CompassHeading::setup() {
  locationManager_->requestWhenInUseAuthorization();
  if (platform::LocationManager::headingAvailable()) {
    locationManager_->startUpdatingLocation();
    locationManager_->startUpdatingHeading();
  }
}

void CompassHeading::locationManagerDidUpdateHeading(platform::LocationManager&, const platform::Heading& heading) {
  // Negated so the dial turns against the heading: a heading of 90 gives -90.
  setDegrees(-1 * heading.magneticHeading);
}

}  // namespace tidewatch
