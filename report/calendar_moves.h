#pragma once
// Moving an instant by whole calendar units of the device calendar.

#include <cstdint>

#include "platform/foundation/date.h"

namespace tidewatch {

// Whole local days, wall-clock time kept (a day across a clock change is 23
// or 25 hours). The instant itself when the calendar cannot move it.
Date addingDays(Date date, std::int64_t days);

// Whole hours on the device calendar.
Date addingHours(Date date, std::int64_t hours);

}  // namespace tidewatch
