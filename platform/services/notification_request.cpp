#include "platform/services/notification_request.h"

#include <unicode/calendar.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/foundation/device.h"
#include "platform/foundation/device_answers.h"

namespace tidewatch::platform {

namespace {

CalendarTrigger fieldsOf(Date instant) {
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

}  // namespace

// Every refresh schedules the same reminders again, and the queue reads each
// trigger again: both directions are kept, per instant and per fields.
CalendarTrigger CalendarTrigger::from(Date instant) {
  thread_local DeviceAnswers<double, CalendarTrigger> answers;
  const double seconds = instant.timeIntervalSince1970();
  return answers.get(
      seconds, [&] { return fieldsOf(instant); }, !std::isnan(seconds));
}

std::optional<Date> CalendarTrigger::nextTriggerDate() const {
  thread_local DeviceAnswers<std::array<int, 6>, std::optional<Date>> answers;
  return answers.get({year, month, day, hour, minute, second},
                     [&] { return Date::from(year, month, day, hour, minute, second); });
}

std::optional<Date> earliestTrigger(const std::vector<NotificationRequest>& requests) {
  std::optional<Date> next;
  for (const auto& r : requests) {
    if (const auto fires = r.trigger.nextTriggerDate()) next = std::min(next.value_or(*fires), *fires);
  }
  return next;
}

}  // namespace tidewatch::platform
