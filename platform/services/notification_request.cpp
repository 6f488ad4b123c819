/*
 * Converts a calendar trigger's fields to and from an instant through the device calendar, and
 * finds the earliest instant among requests whose fields form a date.
 */
#include "platform/services/notification_request.h"

#include <algorithm>

#include "platform/foundation/device.h"

namespace tidewatch::platform {

CalendarTrigger CalendarTrigger::from(Date instant) {
  const DateFields f = dateFields(instant);
  return {static_cast<int>(f.eraYear()), static_cast<int>(f.month),  static_cast<int>(f.day),
          static_cast<int>(f.hour),      static_cast<int>(f.minute), static_cast<int>(f.second)};
}

std::optional<Date> CalendarTrigger::nextTriggerDate() const {
  return Date::from(year, month, day, hour, minute, second);
}

std::optional<Date> earliestTrigger(const std::vector<NotificationRequest>& requests) {
  std::optional<Date> next;
  for (const auto& r : requests) {
    // A request whose fields form no date is skipped; value_or makes the first valid instant its
    // own starting minimum.
    if (const auto fires = r.trigger.nextTriggerDate()) next = std::min(next.value_or(*fires), *fires);
  }
  return next;
}

}  // namespace tidewatch::platform
