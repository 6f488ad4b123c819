/*
 * Answers the full moon's name and the drawn moon's tint for a date. Both first ask
 * isInFullPeriod, with no widening, whether the date's day lies in a true full-moon period. The
 * name then comes from the names table by tradition and month. The tint comes from a twelve-entry
 * month table, shifted six months for the southern traditions.
 */
#include "lunar/full_moon_names.h"

#include <array>

#include "lunar/calendar_day.h"
#include "lunar/moon_cycle.h"

namespace tidewatch {
namespace {

// Preference codes that change the answer here.
constexpr std::int64_t kSouthernHemisphere = 11;
constexpr std::int64_t kSouthAfrican = 12;
constexpr std::int64_t kNone = 14;

// Northern tints by month; the southern traditions take month + 6.
const std::array<Color, 12> kNorthernTints = {
    colors::white.lighter(10),  colors::white.lighter(10),  colors::white.lighter(10),  colors::pink.lighter(70),
    colors::red.lighter(60),    colors::red.lighter(50),    colors::yellow.darker(5),   colors::orange.lighter(20),
    colors::orange.lighter(20), colors::orange.lighter(20), colors::orange.lighter(20), colors::white.lighter(20),
};

}  // namespace

std::string getFullMoonName(Date date, std::int64_t area) {
  // Cut to local midnight, so the period test looks at the day rather than the instant.
  const Date day = zeroTime(date);
  if (!isInFullPeriod(day, 0)) return "";
  return fullMoonNameFor(area, getMonth(day));
}

Color getMoonColor(Date date, std::int64_t area, bool blue) {
  if (!isInFullPeriod(zeroTime(date), 0) || area == kNone) return colors::white;
  if (blue) return colors::blue.lighter(90);
  const std::int64_t month = getMonth(date);
  if (month < 1 || month > 12) return colors::white;
  const bool southern = area == kSouthernHemisphere || area == kSouthAfrican;
  // Southern rows move six months on: month 1 gives (1 + 6 - 1) % 12 = 6, July's tint, and month 7
  // gives 12 % 12 = 0, January's.
  const std::int64_t row = southern ? (month + 6 - 1) % 12 : month - 1;
  return kNorthernTints[static_cast<std::size_t>(row)];
}

}  // namespace tidewatch
