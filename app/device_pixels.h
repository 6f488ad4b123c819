#pragma once
// Whether a painter's logical pixels lie on whole device pixels, so that an
// image drawn apart at the device's resolution can be copied in place.

#include <QTransform>
#include <cmath>

namespace tidewatch {

// One scale both ways, nothing turned or sheared, and a whole-pixel offset.
inline bool mapsOntoWholePixels(const QTransform& toDevice) {
  const auto whole = [](qreal v) { return std::abs(v - std::round(v)) < 1e-9; };
  return toDevice.type() <= QTransform::TxScale && toDevice.m11() == toDevice.m22() && toDevice.m11() > 0 &&
         whole(toDevice.dx()) && whole(toDevice.dy());
}

}  // namespace tidewatch
