#pragma once
// Display texts for dates, times and numbers in the device locale and zone,
// always on the Gregorian calendar, with the small rounding and padding helpers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/foundation/date.h"
#include "platform/foundation/formatters.h"

namespace tidewatch {

// Unicode date patterns.
inline constexpr std::string_view dfDateLong = "d MMM yyyy";
inline constexpr std::string_view dfDateShort = "dd/MM/yy";  // MM: month (mm would be minutes)
inline constexpr std::string_view dfTimeLong = "h:mm:ssa";
inline constexpr std::string_view dfTimeShort = "h:mma";

// "Unknown" without an instant; else "Sun 26 Mar 2023".
std::string dateStr(std::optional<Date> date);
// "Unknown" without an instant; else 24-hour "21:07:03", seconds cut, not rounded.
std::string timeStr(std::optional<Date> date);
// "Unknown" without an instant; else 24-hour "09:05".
std::string timeNoSecStr(std::optional<Date> date);
std::string dateNoTimeStr(Date date);
// The locale's long time style, no date.
std::string timeNoDateStr(Date date);
std::string dateTimeStr(Date date);

std::string longDate(Date date);
std::string shortDate(Date date);
std::string longTime(Date date);
std::string shortTime(Date date);

// 1 "January" .. 11 "November"; 12 and anything else "December". Short: first three letters.
std::string monthName(std::int64_t month, bool shortName);
// 1 "Sunday" .. 6 "Friday"; 7 and anything else "Saturday".
std::string dayofWeekName(std::int64_t day, bool shortName);
std::string dayofTheWeek(Date date);
std::string dayofTheWeekShort(Date date);

// The current year as "yy" or "yyyy"; the first argument is not used.
std::string yearStr(std::int64_t unused, bool shortYear);

// The instant's UTC description, "2023-03-26 10:00:00 +0000".
std::string dateDescription(Date date);
// dateDescription, or "2023-03-26" without an instant.
std::string dateStrDDMMYYY(std::optional<Date> date);

// Fields of a "yyyy-MM-dd..." text; -1 when it is 9 characters or fewer or not a number there.
std::int64_t getYearFromDDMMYY(std::string_view text);
std::int64_t getMonthFromDDMMYY(std::string_view text);
std::int64_t getDayFromDDMMYY(std::string_view text);

// Pads on the left (text against the right edge) / on the right, in
// user-perceived characters; with truncate, a longer text is cut to width.
std::string padRight(std::string_view text, std::int64_t width, std::string_view withStr, bool truncate = false);
std::string padLeft(std::string_view text, std::int64_t width, std::string_view withStr, bool truncate = false);

// Rounded to decimals, halves away from zero.
double roundTo(double value, std::int64_t places);
double roundTo2f(double value);
double roundTo3f(double value);

// The shared number text: "," grouping in every locale, at most two decimals.
template <typename Number>
requires std::is_arithmetic_v<Number> std::string formattedWithSeparator(Number value) {
  return platform::formatDecimal(static_cast<double>(value));
}

}  // namespace tidewatch
