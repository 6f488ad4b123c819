/*
 * Adapts a Qt position source to PositionBackend: the constructor takes ownership of the source
 * and connects its position and error signals to the backend's positionArrived and failed
 * callbacks. Start, stop and single requests pass straight through to the source, and Qt's error
 * codes fold into the four PositionFailure values.
 */
#include "platform/services/devices/qt_position_backend.h"

#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>

namespace tidewatch::platform {
namespace {

PositionFailure failureOf(QGeoPositionInfoSource::Error error) {
  switch (error) {
    case QGeoPositionInfoSource::AccessError:
      return PositionFailure::access;
    case QGeoPositionInfoSource::ClosedError:
      return PositionFailure::closed;
    case QGeoPositionInfoSource::UpdateTimeoutError:
      return PositionFailure::timeout;
    case QGeoPositionInfoSource::UnknownSourceError:
    // NoError never arrives here in practice, since the error handler filters it out before
    // calling this.
    case QGeoPositionInfoSource::NoError:
      break;
  }
  return PositionFailure::other;
}

class QtPositionBackend : public PositionBackend {
 public:
  explicit QtPositionBackend(std::unique_ptr<QGeoPositionInfoSource> source) : source_(std::move(source)) {
    QObject::connect(source_.get(), &QGeoPositionInfoSource::positionUpdated, source_.get(),
                     [this](const QGeoPositionInfo& info) {
                       // Invalid fixes, and any that arrive before a callback is set, are dropped.
                       if (!info.isValid() || !positionArrived) return;
                       const QGeoCoordinate c = info.coordinate();
                       // Milliseconds become seconds since the epoch, so 1500 ms gives 1.5.
                       positionArrived(c.latitude(), c.longitude(), info.timestamp().toMSecsSinceEpoch() / 1000.0);
                     });
    QObject::connect(source_.get(), &QGeoPositionInfoSource::errorOccurred, source_.get(),
                     [this](QGeoPositionInfoSource::Error error) {
                       if (error != QGeoPositionInfoSource::NoError && failed) failed(failureOf(error));
                     });
  }
  void startUpdates() override { source_->startUpdates(); }
  void stopUpdates() override { source_->stopUpdates(); }
  void requestUpdate() override { source_->requestUpdate(); }

 private:
  std::unique_ptr<QGeoPositionInfoSource> source_;
};

}  // namespace

std::unique_ptr<PositionBackend> positionBackendFor(std::unique_ptr<QGeoPositionInfoSource> source) {
  // A null source gives a null backend, which attach() reports as a restricted location service.
  if (!source) return nullptr;
  return std::make_unique<QtPositionBackend>(std::move(source));
}

}  // namespace tidewatch::platform
