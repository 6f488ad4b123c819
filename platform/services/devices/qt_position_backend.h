#pragma once
// A Qt position source as the location manager's backend: the desktop's
// location service in the device module, or a source of a test's or tool's own.

#include <memory>

#include "platform/services/device_module.h"

class QGeoPositionInfoSource;

namespace tidewatch::platform {

// Nothing for nothing.
std::unique_ptr<PositionBackend> positionBackendFor(std::unique_ptr<QGeoPositionInfoSource> source);

}  // namespace tidewatch::platform
