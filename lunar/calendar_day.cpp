/*
 * Reads and forms instants through the device's ICU calendar. The helper at() sets the calendar to
 * an instant for computeField, movedByDays and ordinalInEra to read or move. computeInstant and
 * daysInMonth instead clear it and set fields, so each use sets the calendar fully before it
 * reads. Repeated questions go through thread-local DeviceAnswers tables, keyed by the instant's
 * seconds together with the field, the day count or the other instant. The public setters and
 * getters reduce to dateFields, withTime, instantOf and movedByDays.
 */
#include "lunar/calendar_day.h"

#include <unicode/calendar.h>

#include <cmath>
#include <compare>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "lunar/random_source.h"
#include "platform/foundation/device.h"
#include "platform/foundation/device_answers.h"

namespace tidewatch {
namespace {

// ICU's UDate counts milliseconds, while Date counts seconds.
constexpr double kMsPerSecond = 1000.0;

using Fields = platform::DateFields;
using platform::dateFields;

// The device calendar's answers depend on the instant and the device alone.
template <typename Key, typename Value>
using Answers = platform::DeviceAnswers<Key, Value>;

// The device calendar set to `date`; nothing when ICU cannot hold the instant.
icu::Calendar* at(Date date) {
  icu::Calendar& cal = platform::calendar();
  UErrorCode status = U_ZERO_ERROR;
  // If setting the time fails, there is nothing to read, and callers receive nullptr.
  cal.setTime(date.timeIntervalSince1970() * kMsPerSecond, status);
  return U_SUCCESS(status) ? &cal : nullptr;
}

std::int64_t computeField(Date date, UCalendarDateFields f) {
  icu::Calendar* cal = at(date);
  // 0 stands for an unreadable field, both here and when get fails.
  if (!cal) return 0;
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t v = cal->get(f, status);
  if (U_FAILURE(status)) return 0;
  return f == UCAL_MONTH ? v + 1 : v;  // ICU months are 0-based
}

std::int64_t field(Date date, UCalendarDateFields f) {
  // The third argument is false for a NaN instant, since a NaN key never compares equal to itself.
  thread_local Answers<std::pair<double, int>, std::int64_t> answers;
  return answers.get(
      {date.timeIntervalSince1970(), static_cast<int>(f)}, [&] { return computeField(date, f); },
      !std::isnan(date.timeIntervalSince1970()));
}

// The device calendar's instant for the fields (lenient: out-of-range fields
// roll over). `fallback` when ICU cannot form it, which in-range fields never hit.
Date computeInstant(const Fields& f, Date fallback) {
  icu::Calendar& cal = platform::calendar();
  // clear() drops fields left by earlier uses, so the calendar keeps no trace of a previous
  // instant.
  cal.clear();
  cal.set(UCAL_EXTENDED_YEAR, static_cast<std::int32_t>(f.year));
  // The calendar is lenient, so a month of 13 becomes ICU month 12 and rolls over to January of
  // the next year.
  cal.set(UCAL_MONTH, static_cast<std::int32_t>(f.month - 1));
  cal.set(UCAL_DATE, static_cast<std::int32_t>(f.day));
  cal.set(UCAL_HOUR_OF_DAY, static_cast<std::int32_t>(f.hour));
  cal.set(UCAL_MINUTE, static_cast<std::int32_t>(f.minute));
  cal.set(UCAL_SECOND, static_cast<std::int32_t>(f.second));
  UErrorCode status = U_ZERO_ERROR;
  const UDate ms = cal.getTime(status);
  if (U_FAILURE(status)) return fallback;
  return Date(ms / kMsPerSecond);
}

Date instantOf(const Fields& f, Date fallback) {
  thread_local Answers<Fields, std::optional<Date>> answers;
  // A fallback is the caller's, not the fields' answer.
  const std::optional<Date> instant = answers.get(f, [&]() -> std::optional<Date> {
    // NaN marks a failure, so the stored answer belongs to the fields alone. The caller's fallback
    // is applied after the lookup, so callers with different fallbacks share one entry.
    const Date formed = computeInstant(f, Date(std::numeric_limits<double>::quiet_NaN()));
    if (std::isnan(formed.timeIntervalSince1970())) return std::nullopt;
    return formed;
  });
  return instant.value_or(fallback);
}

Date noonMovedBy(Date date, std::int64_t days) {
  Fields f = dateFields(date);
  // Noon is set before moving, so any time of day gives the neighbouring day's noon; for example,
  // tomorrow of 23:50 on the 5th is 12:00 on the 6th.
  f.hour = 12;
  f.minute = 0;
  f.second = 0;
  return movedByDays(instantOf(f, date), days);
}

Date withTime(Date date, std::int64_t hour, std::int64_t minute, std::int64_t second) {
  Fields f = dateFields(date);
  f.hour = hour;
  f.minute = minute;
  f.second = second;
  return instantOf(f, date);
}

}  // namespace

Date zeroTime(Date date) {
  // The extended year, not the era's year, so days before the common era survive.
  Fields f = dateFields(date);
  f.hour = f.minute = f.second = 0;
  return instantOf(f, date);
}

Date movedByDays(Date date, std::int64_t days) {
  thread_local Answers<std::pair<double, std::int64_t>, Date> answers;
  return answers.get(
      {date.timeIntervalSince1970(), days},
      [&] {
        icu::Calendar* cal = at(date);
        if (!cal) return date;
        UErrorCode status = U_ZERO_ERROR;
        // A null calendar and a failed add both return the date unmoved.
        cal->add(UCAL_DATE, static_cast<std::int32_t>(days), status);
        const UDate ms = cal->getTime(status);
        return U_SUCCESS(status) ? Date(ms / kMsPerSecond) : date;
      },
      !std::isnan(date.timeIntervalSince1970()));
}

bool sameDate(Date a, Date b) {
  const Fields fa = dateFields(a);
  const Fields fb = dateFields(b);
  return fa.year == fb.year && fa.month == fb.month && fa.day == fb.day;
}

std::int64_t daysBetween(Date a, Date b) {
  thread_local Answers<std::pair<double, double>, std::int64_t> answers;
  const double x = a.timeIntervalSince1970(), y = b.timeIntervalSince1970();
  return answers.get(
      {x, y},
      [&]() -> std::int64_t {
        // The same local day gives 0. Otherwise the two midnights are subtracted and rounded, so
        // 82800 s over a 23-hour day and 90000 s over a 25-hour day both give 1.
        if (sameDate(a, b)) return 0;
        const double diff = std::fabs(zeroTime(a).timeIntervalSince(zeroTime(b)));
        return static_cast<std::int64_t>(std::round(diff / 86400.0));
      },
      !std::isnan(x) && !std::isnan(y));
}

Date yesterday(Date date) { return noonMovedBy(date, -1); }
Date tomorrow(Date date) { return noonMovedBy(date, 1); }

Date setTimeToNow(Date date) {
  const Fields now = dateFields(Date::now());
  return withTime(date, now.hour, now.minute, now.second);
}

Date useTimeFromDate(Date date, Date time) {
  const Fields t = dateFields(time);
  return withTime(date, t.hour, t.minute, t.second);
}

Date setTime2(Date date, Date time) {
  const Fields t = dateFields(time);
  return withTime(date, t.hour, t.minute, 0);
}

Date setTime(Date date, std::int64_t hour, std::int64_t minute) { return withTime(date, hour, minute, 0); }

Date timeIntervalSince1970toDate(double seconds) { return Date(seconds); }

// Uses the era's year, unlike the extended year used when forming instants.
std::int64_t getYearOf(Date date) { return dateFields(date).eraYear(); }
std::int64_t getMonthOf(Date date) { return dateFields(date).month; }
std::int64_t getDayOf(Date date) { return dateFields(date).day; }
std::int64_t getHourOf(Date date) { return dateFields(date).hour; }
std::int64_t getMinutesOf(Date date) { return dateFields(date).minute; }
std::int64_t getSecondsOf(Date date) { return dateFields(date).second; }
std::int64_t getYear(Date date) { return getYearOf(date); }
std::int64_t getMonth(Date date) { return getMonthOf(date); }
std::int64_t getDay(Date date) { return getDayOf(date); }
std::int64_t getHour(Date date) { return getHourOf(date); }
std::int64_t getMin(Date date) { return getMinutesOf(date); }
std::int64_t getSec(Date date) { return getSecondsOf(date); }
// Only the weekday goes through the cached field(); ICU numbers it from 1 = Sunday.
std::int64_t getDOW(Date date) { return field(date, UCAL_DAY_OF_WEEK); }

// Compares with the next day's noon; for example, the last day of January gives a February
// tomorrow and so returns true.
bool isLastDayOfMonth(Date date) { return getMonth(tomorrow(date)) != getMonth(date); }

Date dateFrom(std::int64_t dy, std::int64_t mth, std::int64_t yr, std::int64_t hr, std::int64_t min, std::int64_t sec) {
  // Date::now() is returned when ICU cannot form the fields.
  return instantOf(Fields{yr, mth, dy, hr, min, sec}, Date::now());
}

Date timeFrom(std::int64_t hr, std::int64_t min, std::int64_t sec) {
  const Fields today = dateFields(Date::now());
  // Today's date is read from the current instant; the fields then replace its time.
  return instantOf(Fields{today.year, today.month, today.day, hr, min, sec}, Date::now());
}

Date getDateFor(std::int64_t hour, std::int64_t minute, std::int64_t /*unused*/, std::int64_t year, std::int64_t month,
                std::int64_t day) {
  return instantOf(Fields{year, month, day, hour, minute, 0}, Date::now());
}

Date randomDate() {
  Fields f{};
  f.year = randomInRange(1970, 2040);
  f.month = randomInRange(1, 12);
  // The day stops at 28, so every month holds it.
  f.day = randomInRange(1, 28);
  f.hour = randomInRange(1, 24);  // 24 rolls over to 00:00 of the next day
  f.minute = randomInRange(1, 59);
  return instantOf(f, Date::now());
}

std::int64_t dayOfWeek() { return getDOW(Date::now()); }

namespace {

// Ordinal of the instant in `unit` within its era; nothing for the era itself.
std::optional<std::int64_t> ordinalInEra(Date date, CalendarUnit unit) {
  icu::Calendar* cal = at(date);
  if (!cal) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  // All reads share one status, so a single failure drops the whole answer.
  const std::int64_t year = cal->get(UCAL_YEAR, status);
  const std::int64_t month = cal->get(UCAL_MONTH, status);
  const std::int64_t julianDay = cal->get(UCAL_JULIAN_DAY, status);  // of the local day
  const std::int64_t hour = cal->get(UCAL_HOUR_OF_DAY, status);
  const std::int64_t minute = cal->get(UCAL_MINUTE, status);
  const std::int64_t second = cal->get(UCAL_SECOND, status);
  if (U_FAILURE(status)) return std::nullopt;
  switch (unit) {
    case CalendarUnit::era:
      return std::nullopt;
    case CalendarUnit::year:
      return year;
    case CalendarUnit::month:
      // Months are counted from year 1 of the era; for example, year 2 with ICU month 0 gives 13.
      return (year - 1) * 12 + month + 1;
    case CalendarUnit::day:
      // The Julian day counts local days without a break across months and years, so a difference
      // of two is a count of days.
      return julianDay;
    case CalendarUnit::hour:
      // Hours are built on the local day and the wall-clock hour, so two midnights one day apart
      // always differ by 24, even across a 23-hour day.
      return julianDay * 24 + hour;
    case CalendarUnit::minute:
      return (julianDay * 24 + hour) * 60 + minute;
    case CalendarUnit::second:
      return ((julianDay * 24 + hour) * 60 + minute) * 60 + second;
  }
  // Reached only for a value outside the named cases.
  return std::nullopt;
}

}  // namespace

std::int64_t interval(Date date, CalendarUnit unit, Date fromDate) {
  const auto to = ordinalInEra(date, unit);
  const auto from = ordinalInEra(fromDate, unit);
  // An unreadable side, or the era unit, gives 0.
  if (!to || !from) return 0;
  return *to - *from;
}

std::int64_t daysInMonth(std::int64_t month, std::int64_t year) {
  icu::Calendar& cal = platform::calendar();
  cal.clear();
  cal.set(UCAL_EXTENDED_YEAR, static_cast<std::int32_t>(year));
  cal.set(UCAL_MONTH, static_cast<std::int32_t>(month - 1));
  UErrorCode status = U_ZERO_ERROR;
  // getTime forces ICU to compute, so a month of 13 reads as January of the next year before the
  // maximum is asked.
  cal.getTime(status);  // normalises a month outside 1-12 into its year
  const std::int32_t days = cal.getActualMaximum(UCAL_DATE, status);
  return U_SUCCESS(status) ? days : -1;
}

// Gregorian rule applied to the number as given: 2000 is a leap year, 1900 is not.
bool isLeapYear(std::int64_t year) { return (year % 400 == 0) || (year % 4 == 0 && year % 100 != 0); }

bool isLeapYear(Date date) { return isLeapYear(getYear(date)); }

}  // namespace tidewatch
