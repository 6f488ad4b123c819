#pragma once
// Places and instants with the moon above the horizon, in both hemispheres,
// near the equator and far north and south: waxing and waning, evening and
// morning.

#include "report_fixture.h"

namespace tidewatch::testing {

struct SkyCase {
  const char* name;
  const char* zone;
  double latitude, longitude;
  double at;  // seconds since 1970
};

inline const SkyCase kSkyCases[] = {
    {"Sydney, evening waxing crescent", "Australia/Sydney", -33.87, 151.21, utc(2024, 1, 14, 9)},
    {"London, evening waxing crescent", "Europe/London", 51.509865, -0.118092, utc(2024, 1, 14, 18)},
    {"London, morning waning crescent", "Europe/London", 51.509865, -0.118092, utc(2024, 2, 6, 7)},
    {"Sydney, morning waning crescent", "Australia/Sydney", -33.87, 151.21, utc(2024, 2, 5, 19)},
    {"Sydney, morning waning gibbous", "Australia/Sydney", -33.87, 151.21, utc(2024, 1, 29, 19)},
    {"Singapore, evening waxing gibbous", "Asia/Singapore", 1.35, 103.82, utc(2024, 1, 20, 13)},
    {"Quito, morning waning gibbous", "America/Guayaquil", -0.18, -78.47, utc(2024, 1, 30, 11)},
    {"Buenos Aires, evening first quarter", "America/Argentina/Buenos_Aires", -34.6, -58.4, utc(2024, 1, 18, 23)},
    {"Tromsø, evening waxing gibbous", "Europe/Oslo", 69.65, 18.96, utc(2024, 1, 20, 18)},
    {"Ushuaia, daytime first quarter", "America/Argentina/Ushuaia", -54.8, -68.3, utc(2024, 1, 18, 23)},
};

}  // namespace tidewatch::testing
