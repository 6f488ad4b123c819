#pragma once
// The engine queries the report makes, built in one fixed order.

#include <cstdint>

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

// Position query: place, then the device's zone, then the fields read in it.
// Throws the engine's error for a place out of range.
Skyreckon::MoonPosition moonPositionQuery(double latitude, double longitude, const CalendarFields& fields);
// The same query for the sun.
Skyreckon::SunPosition sunPositionQuery(double latitude, double longitude, const CalendarFields& fields);

}  // namespace tidewatch
