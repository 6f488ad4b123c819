#include "report/moon_queries.h"

#include <array>
#include <cmath>
#include <tuple>

#include "lunar/calendar_day.h"
#include "platform/foundation/device_answers.h"

namespace tidewatch {

CalendarFields CalendarFields::of(Date date) {
  return {static_cast<int>(getYearOf(date)),    static_cast<int>(getMonthOf(date)),
          static_cast<int>(getDayOf(date)),     static_cast<int>(getHourOf(date)),
          static_cast<int>(getMinutesOf(date)), static_cast<int>(getSecondsOf(date))};
}

namespace {

template <typename Builder>
auto positionQuery(Builder builder, double latitude, double longitude, const CalendarFields& fields) {
  builder.at(latitude, longitude);
  // The device's zone object, never looked up again by its name (see zoneId).
  builder.localTime();
  builder.on(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second);
  return builder.execute();
}

}  // namespace

Skyreckon::MoonPosition moonPositionQuery(double latitude, double longitude, const CalendarFields& fields) {
  // A report asks for the moon at the chosen instant up to five times (for
  // its position, its picture's size, its trend, apogee and perigee); the
  // answer depends on the question and the device alone. A failed query keeps nothing.
  using Key = std::tuple<double, double, std::array<int, 6>>;
  thread_local platform::DeviceAnswers<Key, Skyreckon::MoonPosition, 64> answers;
  const Key key{
      latitude, longitude, {fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second}};
  return answers.get(
      key, [&] { return positionQuery(Skyreckon::MoonPosition::compute(), latitude, longitude, fields); },
      !std::isnan(latitude) && !std::isnan(longitude));
}

Skyreckon::SunPosition sunPositionQuery(double latitude, double longitude, const CalendarFields& fields) {
  return positionQuery(Skyreckon::SunPosition::compute(), latitude, longitude, fields);
}

}  // namespace tidewatch
