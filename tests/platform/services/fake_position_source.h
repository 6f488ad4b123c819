#pragma once
// A position source that answers only when the test says so: a fix, or a
// refusal of access, as the desktop's location service would.

#include <QDateTime>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>

namespace tidewatch::testing {

class FakePositionSource : public QGeoPositionInfoSource {
 public:
  FakePositionSource() : QGeoPositionInfoSource(nullptr) {}

  int requests = 0;  // requestUpdate calls
  int starts = 0;    // startUpdates calls

  void answer(double latitude, double longitude) {
    last_ = QGeoPositionInfo(QGeoCoordinate(latitude, longitude), QDateTime::fromSecsSinceEpoch(1706140800));
    emit positionUpdated(last_);
  }
  void refuse() {
    error_ = AccessError;
    emit errorOccurred(error_);
  }
  void fail(Error e) {
    error_ = e;
    emit errorOccurred(e);
  }

  QGeoPositionInfo lastKnownPosition(bool = false) const override { return last_; }
  PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
  int minimumUpdateInterval() const override { return 1000; }
  Error error() const override { return error_; }
  void startUpdates() override { ++starts; }
  void stopUpdates() override {}
  void requestUpdate(int = 0) override { ++requests; }

 private:
  QGeoPositionInfo last_;
  Error error_ = NoError;
};

}  // namespace tidewatch::testing
