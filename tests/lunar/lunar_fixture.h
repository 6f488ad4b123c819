#pragma once
// Instants for the lunar tests, on the pinned device's calendar and zone.

#include "platform/foundation/date.h"
#include "platform/foundation/device.h"

namespace tidewatch::testing {

inline Date at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return Date::from(y, mo, d, h, mi, s).value();
}

}  // namespace tidewatch::testing
