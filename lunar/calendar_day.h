#pragma once
// Instants read as days of the device calendar: the Gregorian calendar in the
// device zone, taken afresh at every call so a zone change shows at once.

#include <cstdint>

#include "platform/foundation/date.h"

namespace tidewatch {

// Local midnight of the instant's day. On a day whose midnight is skipped this
// is the first instant of the day; on one whose midnight repeats, the first
// midnight. Never later than the instant.
Date zeroTime(Date date);

bool sameDate(Date a, Date b);

// Moved by whole local days, wall-clock time kept (a skipped time moves on by the gap).
Date movedByDays(Date date, std::int64_t days);

// Local days from one day to the other, whatever the order; a 23- or 25-hour
// day counts as one.
std::int64_t daysBetween(Date a, Date b);

// Noon of the local day before / after.
Date yesterday(Date date);
Date tomorrow(Date date);

// The instant's local day at the current wall-clock time, whole seconds.
Date setTimeToNow(Date date);
// date's local day at time's hour, minute and second.
Date useTimeFromDate(Date date, Date time);
// date's local day at time's hour and minute, second 0.
Date setTime2(Date date, Date time);
// date's local day at hour:minute, second 0.
Date setTime(Date date, std::int64_t hour, std::int64_t minute);

Date timeIntervalSince1970toDate(double seconds);

// Calendar fields in the device calendar (month 1-12, weekday 1 = Sunday).
std::int64_t getYearOf(Date date);
std::int64_t getMonthOf(Date date);
std::int64_t getDayOf(Date date);
std::int64_t getHourOf(Date date);
std::int64_t getMinutesOf(Date date);
std::int64_t getSecondsOf(Date date);
std::int64_t getYear(Date date);
std::int64_t getMonth(Date date);
std::int64_t getDay(Date date);
std::int64_t getHour(Date date);
std::int64_t getMin(Date date);
std::int64_t getSec(Date date);
std::int64_t getDOW(Date date);

bool isLastDayOfMonth(Date date);

// Fields in the device calendar and zone; out-of-range fields roll over.
Date dateFrom(std::int64_t dy, std::int64_t mth, std::int64_t yr, std::int64_t hr, std::int64_t min, std::int64_t sec);
// Today (local) at the given time.
Date timeFrom(std::int64_t hr, std::int64_t min, std::int64_t sec);
// The third argument is not used; second is 0.
Date getDateFor(std::int64_t hour, std::int64_t minute, std::int64_t unused, std::int64_t year, std::int64_t month,
                std::int64_t day);

// A random instant between 1970 and 2040, from the seedable random source.
Date randomDate();

// Weekday of the current instant, 1 = Sunday.
std::int64_t dayOfWeek();

enum class CalendarUnit { era, year, month, day, hour, minute, second };

// Ordinal of `date` in `unit` within its era minus that of `fromDate`: for
// days, the signed count of local days from fromDate to date. 0 when the
// calendar cannot tell.
std::int64_t interval(Date date, CalendarUnit unit, Date fromDate);

// Days in that month; -1 when the calendar has no answer.
std::int64_t daysInMonth(std::int64_t month, std::int64_t year);

bool isLeapYear(std::int64_t year);
bool isLeapYear(Date date = Date::now());

}  // namespace tidewatch
