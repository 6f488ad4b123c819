#pragma once
// Moving an instant by whole hours of the device calendar (whole days are
// movedByDays in lunar/calendar_day.h).

#include <cstdint>

#include "platform/foundation/date.h"

namespace tidewatch {

// Whole hours on the device calendar. The instant itself when the calendar
// cannot move it.
Date addingHours(Date date, std::int64_t hours);

}  // namespace tidewatch
