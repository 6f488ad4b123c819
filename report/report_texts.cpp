/*
 * Builds the report's sentences from engine figures: the moon's compass direction and height, rise
 * and set times, its distance in the chosen unit, and when a drive at 60 or 100 would arrive. Each
 * function works only from its arguments. The clock time comes in as `now`, so the caller decides
 * which instant the sentences name.
 */
#include "report/report_texts.h"

#include <cmath>

#include "lunar/calendar_day.h"
#include "lunar/compass.h"
#include "lunar/date_texts.h"
#include "report/calendar_moves.h"
#include "settings/preference_codes.h"

namespace tidewatch {
namespace {

// Rounded miles per kilometre, used for every distance shown in miles.
constexpr double milesPerKm = 0.621371;
constexpr double apolloMph = 24791.0;
// This is 24791 × 1.609344, the exact number of kilometres per mile.
constexpr double apolloKph = 39897.247104;  // the same speed

}  // namespace

// The altitude is printed without its sign, and the word carries the side. An altitude of exactly
// 0 reads "below".
std::string positionSentence(double azimuth, double altitude) {
  return "The moon is in the " + getDirection(azimuth, false) + ", " + formattedWithSeparator(azimuth) +
         "° clockwise from North and " + formattedWithSeparator(std::abs(altitude)) + "° " +
         (altitude > 0 ? "above" : "below") + " the horizon.";
}

// The time alone is shown when the instant falls on the given day. Otherwise the date comes first,
// joined to the time by `between`.
std::string riseSetTime(Date instant, Date day, std::string_view between) {
  const std::string time = timeNoDateStr(instant);
  return sameDate(instant, day) ? time : dateStr(instant) + std::string(between) + time;
}

// Only distanceMiles converts to miles; any other unit code shows kilometres.
std::string distanceSentence(double km, std::int64_t distanceUnit, Date day, Date now) {
  const bool inMiles = distanceUnit == distanceMiles;
  return "The moon is about " + formattedWithSeparator(inMiles ? km * milesPerKm : km) + " " +
         (inMiles ? "miles" : "km") + " away on " + dateStr(day) + " at " + timeNoSecStr(now) + ".";
}

std::string driveSentences(double km, std::int64_t speedUnit, Date day, Date now) {
  const bool mph = speedUnit == speedMPH;
  const std::string unit = mph ? "mph" : "kph";
  const double distance = mph ? km * milesPerKm : km;
  // Whole hours, cut toward zero, added on the device calendar.
  const Date base = useTimeFromDate(day, now);
  // For example, 384400 km at 60 kph is 6406.67 hours, cut to 6406; at 100 kph it is 3844 hours.
  const Date at60 = addingHours(base, static_cast<std::int64_t>(std::trunc(distance / 60)));
  const Date at100 = addingHours(base, static_cast<std::int64_t>(std::trunc(distance / 100)));
  const double apolloSpeed = speedUnit == speedKPH ? apolloKph : apolloMph;
  return "If you drove to the moon at 60" + unit + " you would arrive there " + dateStr(at60) + " at " +
         timeNoSecStr(at60) + ".\n\nAt 100" + unit + " you'd arrive on " + dateStr(at100) + " at " +
         timeNoSecStr(at100) +
         ".\n\nIt took 3 days, 3 hours and 49 minutes for Apollo 11 get to the moon in 1969. It was traveling at a "
         "speed of " +
         formattedWithSeparator(apolloSpeed) + " " + unit +
         " when it left Earth's orbit and began its journey to the moon, about 6.9 miles per second. 🚀";
}

}  // namespace tidewatch
