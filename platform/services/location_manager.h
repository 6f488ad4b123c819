#pragma once
// The device's position and compass heading, with the location permission as
// the desktop reports it. Positions come from a Qt position source (GeoClue on
// the desktop, which asks the user through its agent); the heading from the
// Qt compass sensor.
//
// GeoClue has no permission query, so the status is read from its answers:
// not determined until the first one, denied when it refuses access, when in
// use once a position arrives, restricted when there is no source at all.

#include <QObject>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/services/device_module.h"

class QGeoPositionInfoSource;

namespace tidewatch::platform {

enum class AuthorizationStatus : int {
  notDetermined = 0,
  restricted = 1,
  denied = 2,
  authorizedAlways = 3,
  authorizedWhenInUse = 4,
};

// Degrees, north and east positive.
struct Location {
  double latitude = 0;
  double longitude = 0;
  Date timestamp;
};

// Degrees clockwise from magnetic north.
struct Heading {
  double magneticHeading = 0;
};

class LocationManager;

// Called on the main thread. Every method has an empty default.
class LocationManagerDelegate {
 public:
  virtual ~LocationManagerDelegate() = default;
  virtual void locationManagerDidChangeAuthorization(LocationManager& manager);
  virtual void locationManagerDidUpdateLocations(LocationManager& manager, const std::vector<Location>& locations);
  virtual void locationManagerDidFailWithError(LocationManager& manager, const std::string& localizedDescription);
  virtual void locationManagerDidUpdateHeading(LocationManager& manager, const Heading& heading);
};

class LocationManager : public QObject {
  Q_OBJECT
 public:
  // On GeoClue, introduced by our desktop id. Its library is loaded off the
  // main thread; requests made meanwhile go to it once it is there, and until
  // then the status is not determined.
  LocationManager();
  // On this source (owned; nothing means no source exists), for tools and
  // tests: defined with Qt Positioning (tidewatch_positioning), which the
  // program itself does not link.
  explicit LocationManager(std::unique_ptr<QGeoPositionInfoSource> source);
  ~LocationManager() override;

  // Not owned. The current status is reported to a new delegate once, soon
  // after it is set, as the desktop's first answer would be.
  void setDelegate(LocationManagerDelegate* delegate);
  LocationManagerDelegate* delegate() const { return delegate_; }

  AuthorizationStatus authorizationStatus() const { return status_; }
  // The newest fix, if any.
  std::optional<Location> location() const;

  // Asks the source for an answer, which makes the desktop ask the user.
  void requestWhenInUseAuthorization();
  void startUpdatingLocation();
  void stopUpdatingLocation();
  // One fix; a failure is reported to the delegate.
  void requestLocation();

  // Whether the machine has a compass sensor.
  static bool headingAvailable();
  void startUpdatingHeading();

 protected:
  // Records the status and tells the delegate when it changed.
  void setStatus(AuthorizationStatus status);

 private:
  struct Known {};
  // On a source known at once; nothing means no source exists.
  LocationManager(std::unique_ptr<PositionBackend> source, Known);
  // The source is known now: what was asked of it meanwhile is asked now.
  void attach(std::unique_ptr<PositionBackend> source);
  void positionArrived(double latitude, double longitude, double timestamp);
  void sourceFailed(PositionFailure failure);
  void fail(const std::string& description);

  std::unique_ptr<PositionBackend> source_;
  bool sourceKnown_ = false;
  // Asked for while the source was not known yet.
  bool updatesWanted_ = false;
  int updatesRequested_ = 0;    // answers asked for
  int locationsRequested_ = 0;  // of them, by requestLocation
  bool updating_ = false;       // startUpdates was called and no error stopped it since
  std::unique_ptr<HeadingBackend> compass_;
  LocationManagerDelegate* delegate_ = nullptr;
  AuthorizationStatus status_ = AuthorizationStatus::notDetermined;
  std::optional<Location> location_;
};

}  // namespace tidewatch::platform
