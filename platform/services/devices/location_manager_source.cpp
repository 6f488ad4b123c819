// The location manager on a Qt position source of the caller's: tests and
// tools link this with Qt Positioning; the program itself never does.

#include <QGeoPositionInfoSource>

#include "platform/services/devices/qt_position_backend.h"
#include "platform/services/location_manager.h"

namespace tidewatch::platform {

LocationManager::LocationManager(std::unique_ptr<QGeoPositionInfoSource> source)
    : LocationManager(positionBackendFor(std::move(source)), Known{}) {}

}  // namespace tidewatch::platform
