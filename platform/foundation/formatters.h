#pragma once
// Date, time and number formatting in the device's locale and zone, always on
// the Gregorian calendar. Formatters are cached per thread and rebuilt when the
// device changes: creating an ICU formatter costs tens of microseconds.

#include <unicode/timezone.h>

#include <string>
#include <string_view>

namespace tidewatch::platform {

enum class Style { none, brief, medium, detailed, full };  // ICU's none/short/medium/long/full

// `seconds` since 1970 under a Unicode date pattern ("EEE dd MMM yyyy"), in
// `tz` or the device zone.
std::string formatDate(double seconds, std::string_view pattern, const icu::TimeZone* tz = nullptr);

// The locale's own date and time styles (Style::none leaves that half out).
std::string formatStyled(double seconds, Style date, Style time, const icu::TimeZone* tz = nullptr);

// The one shared decimal formatter: the locale's digits and decimal separator,
// "," grouping in every locale, at most two fraction digits, half-even.
// "" for a number it cannot render.
std::string formatDecimal(double value);

// The shortest text that reads back to the same double, with ".0" on whole
// numbers: 90.5 -> "90.5", 91 -> "91.0".
std::string shortestText(double value);

}  // namespace tidewatch::platform
