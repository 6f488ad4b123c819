#include "report/moon_queries.h"

#include "lunar/calendar_day.h"
#include "platform/foundation/device.h"

namespace tidewatch {

CalendarFields CalendarFields::of(Date date) {
  return {static_cast<int>(getYearOf(date)),    static_cast<int>(getMonthOf(date)),
          static_cast<int>(getDayOf(date)),     static_cast<int>(getHourOf(date)),
          static_cast<int>(getMinutesOf(date)), static_cast<int>(getSecondsOf(date))};
}

namespace {

template <typename Builder>
auto positionQuery(Builder builder, double latitude, double longitude, const CalendarFields& fields,
                   std::string_view localTimeZoneIdentifier) {
  builder.at(latitude, longitude);
  if (platform::zoneNamed(localTimeZoneIdentifier)) {
    builder.timezone(localTimeZoneIdentifier);
  } else {
    builder.timezone(platform::zone());
  }
  builder.on(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second);
  return builder.execute();
}

}  // namespace

Skyreckon::MoonPosition moonPositionQuery(double latitude, double longitude, const CalendarFields& fields,
                                          std::string_view localTimeZoneIdentifier) {
  return positionQuery(Skyreckon::MoonPosition::compute(), latitude, longitude, fields, localTimeZoneIdentifier);
}

Skyreckon::SunPosition sunPositionQuery(double latitude, double longitude, const CalendarFields& fields,
                                        std::string_view localTimeZoneIdentifier) {
  return positionQuery(Skyreckon::SunPosition::compute(), latitude, longitude, fields, localTimeZoneIdentifier);
}

}  // namespace tidewatch
