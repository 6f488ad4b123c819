#pragma once
// The compass dial's rotation: the negated magnetic heading, from a location
// manager of its own. Without a compass sensor the dial stays at 0.

#include <QObject>
#include <memory>

#include "platform/services/location_manager.h"

namespace tidewatch {

class CompassHeading : public QObject, public platform::LocationManagerDelegate {
  Q_OBJECT
 public:
  CompassHeading();
  // On that manager, for tests and tools.
  explicit CompassHeading(std::unique_ptr<platform::LocationManager> manager);
  ~CompassHeading() override;

  // Degrees; the dial turns against the heading.
  double degrees() const { return degrees_; }
  // Sends objectWillChange once after storing, also when the value is unchanged.
  void setDegrees(double degrees);

  const platform::LocationManager& locationManager() const { return *locationManager_; }

  void locationManagerDidUpdateHeading(platform::LocationManager& manager, const platform::Heading& heading) override;

 signals:
  void objectWillChange();

 private:
  void setup();

  double degrees_ = 0;
  const std::unique_ptr<platform::LocationManager> locationManager_;
};

}  // namespace tidewatch
