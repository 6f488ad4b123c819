#include "platform/services/location_manager.h"

#include <QCompass>
#include <QGeoPositionInfoSource>
#include <QSensor>
#include <QVariantMap>

#include "platform/services/app_identity.h"

namespace tidewatch::platform {

void LocationManagerDelegate::locationManagerDidChangeAuthorization(LocationManager&) {}
void LocationManagerDelegate::locationManagerDidUpdateLocations(LocationManager&, const std::vector<Location>&) {}
void LocationManagerDelegate::locationManagerDidFailWithError(LocationManager&, const std::string&) {}
void LocationManagerDelegate::locationManagerDidUpdateHeading(LocationManager&, const Heading&) {}

namespace {

std::unique_ptr<QGeoPositionInfoSource> geoclue() {
  const QVariantMap parameters{{QStringLiteral("desktopId"), QString::fromLatin1(desktopId)}};
  return std::unique_ptr<QGeoPositionInfoSource>(
      QGeoPositionInfoSource::createSource(QStringLiteral("geoclue2"), parameters, nullptr));
}

std::string describe(QGeoPositionInfoSource::Error error) {
  switch (error) {
    case QGeoPositionInfoSource::AccessError:
      return "Access to the location was denied.";
    case QGeoPositionInfoSource::ClosedError:
      return "The location service closed the connection.";
    case QGeoPositionInfoSource::UpdateTimeoutError:
      return "No location could be found in time.";
    case QGeoPositionInfoSource::UnknownSourceError:
    case QGeoPositionInfoSource::NoError:
      break;
  }
  return "The location service failed.";
}

}  // namespace

LocationManager::LocationManager() : LocationManager(geoclue()) {}

LocationManager::LocationManager(std::unique_ptr<QGeoPositionInfoSource> source) : source_(std::move(source)) {
  if (!source_) {
    status_ = AuthorizationStatus::restricted;
    return;
  }
  connect(source_.get(), &QGeoPositionInfoSource::positionUpdated, this, &LocationManager::positionArrived);
  connect(source_.get(), &QGeoPositionInfoSource::errorOccurred, this, [this](QGeoPositionInfoSource::Error error) {
    // A source that failed has stopped; the next start must reach it.
    updating_ = false;
    sourceFailed(error);
  });
}

LocationManager::~LocationManager() = default;

void LocationManager::setDelegate(LocationManagerDelegate* delegate) {
  delegate_ = delegate;
  if (delegate_ == nullptr) return;
  QMetaObject::invokeMethod(
      this,
      [this, delegate] {
        if (delegate_ == delegate) delegate_->locationManagerDidChangeAuthorization(*this);
      },
      Qt::QueuedConnection);
}

std::optional<Location> LocationManager::location() const { return location_; }

void LocationManager::requestWhenInUseAuthorization() {
  if (source_ && status_ == AuthorizationStatus::notDetermined) source_->requestUpdate();
}

void LocationManager::startUpdatingLocation() {
  // Every refresh asks again; a running source warns when started twice.
  if (!source_ || updating_) return;
  updating_ = true;
  source_->startUpdates();
}

void LocationManager::stopUpdatingLocation() {
  if (!source_) return;
  updating_ = false;
  source_->stopUpdates();
}

void LocationManager::requestLocation() {
  if (!source_) {
    // Reported later, like every other answer.
    QMetaObject::invokeMethod(
        this, [this] { fail("No location service is available."); }, Qt::QueuedConnection);
    return;
  }
  source_->requestUpdate();
}

bool LocationManager::headingAvailable() { return !QSensor::sensorsForType(QCompass::sensorType).isEmpty(); }

void LocationManager::startUpdatingHeading() {
  if (compass_ == nullptr) {
    compass_ = new QCompass(this);
    connect(compass_, &QCompass::readingChanged, this, [this] {
      const QCompassReading* reading = compass_->reading();
      if (reading != nullptr && delegate_ != nullptr) {
        delegate_->locationManagerDidUpdateHeading(*this, Heading{reading->azimuth()});
      }
    });
  }
  compass_->start();
}

void LocationManager::setStatus(AuthorizationStatus status) {
  if (status == status_) return;
  status_ = status;
  if (delegate_ != nullptr) delegate_->locationManagerDidChangeAuthorization(*this);
}

void LocationManager::positionArrived(const QGeoPositionInfo& info) {
  if (!info.isValid()) return;
  const QGeoCoordinate c = info.coordinate();
  const Location fix{c.latitude(), c.longitude(), Date(info.timestamp().toMSecsSinceEpoch() / 1000.0)};
  location_ = fix;
  setStatus(AuthorizationStatus::authorizedWhenInUse);
  if (delegate_ != nullptr) delegate_->locationManagerDidUpdateLocations(*this, {fix});
}

void LocationManager::sourceFailed(int error) {
  const auto e = static_cast<QGeoPositionInfoSource::Error>(error);
  if (e == QGeoPositionInfoSource::NoError) return;
  if (e == QGeoPositionInfoSource::AccessError) setStatus(AuthorizationStatus::denied);
  fail(describe(e));
}

void LocationManager::fail(const std::string& description) {
  if (delegate_ != nullptr) delegate_->locationManagerDidFailWithError(*this, description);
}

}  // namespace tidewatch::platform
