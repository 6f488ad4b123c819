#include "lunar/moon_light.h"

#include "engine/moon_illumination.h"
#include "engine/skyreckon_error.h"
#include "lunar/calendar_day.h"

namespace tidewatch {

double getNextDayLitValue(Date date) {
  const Date next = movedByDays(zeroTime(date), 1);
  try {
    // Midnight of those fields in the builder's zone, the device zone.
    return Skyreckon::MoonIllumination::compute()
               .on(static_cast<int>(getYearOf(next)), static_cast<int>(getMonthOf(next)),
                   static_cast<int>(getDayOf(next)))
               .execute()
               .fraction *
           100;
  } catch (const Skyreckon::SkyreckonError&) {
    return 0;
  }
}

std::string getEclipsePhase(Date /*date*/) { return ""; }

}  // namespace tidewatch
