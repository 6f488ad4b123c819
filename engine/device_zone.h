#pragma once

#include <unicode/timezone.h>

#include <memory>
#include <optional>

namespace Skyreckon {

// The device zone, shared: one copy per thread until the device changes, so
// instants made in it cost no zone copy.
std::shared_ptr<const icu::TimeZone> deviceZone();

// Whole seconds east of UTC in `tz` at `seconds` since 1970; nothing for a
// non-finite instant or an ICU failure.
std::optional<int> offsetAt(const icu::TimeZone& tz, double seconds);
// The same for a shared zone, kept per thread for the span between the
// zone's transitions that holds the instant.
std::optional<int> offsetAt(const std::shared_ptr<const icu::TimeZone>& tz, double seconds);

}  // namespace Skyreckon
