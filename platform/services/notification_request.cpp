#include "platform/services/notification_request.h"

#include <unicode/calendar.h>

#include <algorithm>

#include "platform/foundation/device.h"

namespace tidewatch::platform {

CalendarTrigger CalendarTrigger::from(Date instant) {
  // The shared per-thread calendar: a new one per reminder costs more than the rest of the work.
  icu::Calendar* cal = &calendar();
  UErrorCode status = U_ZERO_ERROR;
  cal->setTime(instant.timeIntervalSince1970() * 1000.0, status);
  CalendarTrigger t;
  if (U_FAILURE(status)) return t;
  t.year = cal->get(UCAL_YEAR, status);
  t.month = cal->get(UCAL_MONTH, status) + 1;  // ICU months are 0-based
  t.day = cal->get(UCAL_DATE, status);
  t.hour = cal->get(UCAL_HOUR_OF_DAY, status);
  t.minute = cal->get(UCAL_MINUTE, status);
  t.second = cal->get(UCAL_SECOND, status);
  if (U_FAILURE(status)) return CalendarTrigger{};
  return t;
}

std::optional<Date> CalendarTrigger::nextTriggerDate() const {
  return Date::from(year, month, day, hour, minute, second);
}

std::optional<Date> earliestTrigger(const std::vector<NotificationRequest>& requests) {
  std::optional<Date> next;
  for (const auto& r : requests) {
    if (const auto fires = r.trigger.nextTriggerDate()) next = std::min(next.value_or(*fires), *fires);
  }
  return next;
}

}  // namespace tidewatch::platform
