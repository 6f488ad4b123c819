/*
 * Moves an instant by hours of the shared device ICU calendar, turning seconds into the
 * milliseconds ICU uses and back.
 */
#include "report/calendar_moves.h"

#include <unicode/calendar.h>

#include <limits>

#include "platform/foundation/device.h"

namespace tidewatch {
namespace {

Date moved(Date date, UCalendarDateFields field, std::int64_t amount) {
  // ICU's add takes a 32-bit amount, so any wider amount leaves the date unmoved, as does any ICU
  // error.
  if (amount < std::numeric_limits<std::int32_t>::min() || amount > std::numeric_limits<std::int32_t>::max()) {
    return date;
  }
  icu::Calendar& cal = platform::calendar();
  UErrorCode status = U_ZERO_ERROR;
  cal.setTime(date.timeIntervalSince1970() * 1000.0, status);
  cal.add(field, static_cast<std::int32_t>(amount), status);
  const UDate ms = cal.getTime(status);
  return U_SUCCESS(status) ? Date(ms / 1000.0) : date;
}

}  // namespace

Date addingHours(Date date, std::int64_t hours) { return moved(date, UCAL_HOUR_OF_DAY, hours); }

}  // namespace tidewatch
