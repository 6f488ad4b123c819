#pragma once

#include <unicode/timezone.h>

#include <memory>

namespace Skyreckon {

// The device zone, shared: one copy per thread until the device changes, so
// instants made in it cost no zone copy.
std::shared_ptr<const icu::TimeZone> deviceZone();

}  // namespace Skyreckon
