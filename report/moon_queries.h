#pragma once
// The engine queries the report makes, built in one fixed order.

#include <cstdint>
#include <string_view>

#include "engine/moon_position.h"
#include "engine/sun_position.h"
#include "platform/foundation/date.h"

namespace tidewatch {

// Calendar fields of an instant in the device calendar (month 1-12).
struct CalendarFields {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;

  static CalendarFields of(Date date);
};

// Position query: place, then the zone `localTimeZoneIdentifier`, then the
// fields read in that zone. An identifier the engine cannot resolve (a
// POSIX-style TZ may name the device zone so) falls back to the device zone
// itself. Throws the engine's error for a place out of range.
Skyreckon::MoonPosition moonPositionQuery(double latitude, double longitude, const CalendarFields& fields,
                                          std::string_view localTimeZoneIdentifier);
// The same query for the sun.
Skyreckon::SunPosition sunPositionQuery(double latitude, double longitude, const CalendarFields& fields,
                                        std::string_view localTimeZoneIdentifier);

}  // namespace tidewatch
