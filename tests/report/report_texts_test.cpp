/*
 * Checks the report sentences with zone and locale pinned so dates and numbers format the same
 * everywhere: positionSentence for compass direction, angle and horizon side, and distanceSentence
 * and driveSentences for each pairing of distance and speed unit.
 */
#include "report/report_texts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "report_fixture.h"
#include "settings/preference_codes.h"

namespace tidewatch::testing {
namespace {

struct PositionCase {
  double azimuth;
  double altitude;
  const char* want;
};

TEST(PositionSentence, DirectionAngleAndSide) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US");
  // Angles round to two decimals, and the cases expect "above" only for a positive altitude, so 0,
  // -0 and -0.004, which rounds to 0, all read "0° below".
  const PositionCase cases[] = {
      {121.58656, 50.0983, "The moon is in the South East, 121.59° clockwise from North and 50.1° above the horizon."},
      {45.0, 0.0, "The moon is in the North East, 45° clockwise from North and 0° below the horizon."},
      {300.5, 0.01, "The moon is in the North West, 300.5° clockwise from North and 0.01° above the horizon."},
      // Below the horizon the sentence gives the size of the angle; -12.345 is stored as -12.3449999...
      {5.0, -12.345, "The moon is in the North, 5° clockwise from North and 12.34° below the horizon."},
      {45.0, -1.23, "The moon is in the North East, 45° clockwise from North and 1.23° below the horizon."},
      {45.0, -0.0, "The moon is in the North East, 45° clockwise from North and 0° below the horizon."},
      {45.0, -0.004, "The moon is in the North East, 45° clockwise from North and 0° below the horizon."},
  };
  // The altitude is streamed so a failure shows which case broke.
  for (const PositionCase& c : cases) EXPECT_EQ(positionSentence(c.azimuth, c.altitude), c.want) << c.altitude;
}

struct DistanceCase {
  const char* name;
  std::int64_t distanceUnit;
  std::int64_t speedUnit;
  const char* wantDistance;
  const char* wantDrive;
};

TEST(DistanceAndDrive, UnitsOfDistanceAndSpeed) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US");
  // The expected distance sentence takes its date from day and its time of day from now, so it
  // reads Mon 01 Jan 2024 at 10:15 although day is 23:00 UTC.
  const Date day(utc(2024, 1, 1, 23, 0));
  const Date now(utc(2024, 3, 5, 10, 15, 40));
  const std::string apollo =
      ".\n\nIt took 3 days, 3 hours and 49 minutes for Apollo 11 get to the moon in 1969. It was traveling at a "
      "speed of ";
  const std::string journey =
      " when it left Earth's orbit and began its journey to the moon, about 6.9 miles per "
      "second. 🚀";
  // Expected arrivals add whole hours to 1 Jan 10:15: 238,855.01 miles at 60mph is 3980.9 hours,
  // and 3980 hours (165 days 20 hours) gives Sat 15 Jun 06:15.
  const DistanceCase cases[] = {
      // 238,855.01 miles: 3980 hours at 60mph, 2388 at 100mph.
      {"miles and mph", distanceMiles, speedMPH, "The moon is about 238,855.01 miles away on Mon 01 Jan 2024 at 10:15.",
       "If you drove to the moon at 60mph you would arrive there Sat 15 Jun 2024 at 06:15.\n\nAt 100mph you'd arrive "
       "on Tue 09 Apr 2024 at 22:15"},
      // The drive from the km distance: 6406 and 3844 hours.
      {"miles and kph", distanceMiles, speedKPH, "The moon is about 238,855.01 miles away on Mon 01 Jan 2024 at 10:15.",
       "If you drove to the moon at 60kph you would arrive there Tue 24 Sep 2024 at 08:15.\n\nAt 100kph you'd arrive "
       "on Sun 09 Jun 2024 at 14:15"},
      {"km", distanceKm, speedKPH, "The moon is about 384,400 km away on Mon 01 Jan 2024 at 10:15.",
       "If you drove to the moon at 60kph you would arrive there Tue 24 Sep 2024 at 08:15.\n\nAt 100kph you'd arrive "
       "on Sun 09 Jun 2024 at 14:15"},
  };
  for (const DistanceCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(distanceSentence(384400, c.distanceUnit, day, now), c.wantDistance);
    // Only the speed unit picks the Apollo speed in the expected text; the distance unit leaves it
    // unchanged.
    const std::string speed = c.speedUnit == speedKPH ? "39,897.25 kph" : "24,791 mph";
    EXPECT_EQ(driveSentences(384400, c.speedUnit, day, now), c.wantDrive + apollo + speed + journey);
  }
}

}  // namespace
}  // namespace tidewatch::testing
