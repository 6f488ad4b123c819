#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/moon_illumination.h"
#include "engine/moon_phase.h"
#include "engine/moon_times.h"
#include "engine/phase.h"
#include "engine/skyreckon_error.h"
#include "engine/sun_times.h"
#include "lunar/calendar_day.h"
#include "lunar/compass.h"
#include "lunar/date_texts.h"
#include "lunar/full_moon_names.h"
#include "lunar/messages.h"
#include "lunar/month_events.h"
#include "lunar/moon_cycle.h"
#include "lunar/phase_table.h"
#include "lunar/zodiac_texts.h"
#include "platform/foundation/device.h"
#include "platform/foundation/formatters.h"
#include "report/bright_limb.h"
#include "report/content_view.h"
#include "report/moon_queries.h"
#include "report/report_log.h"
#include "report/report_texts.h"
#include "settings/preference_codes.h"

namespace tidewatch {
namespace {

// Items joined by one blank: an item ending in a blank shows two.
void printSpan(const PhaseRow& row, Date first, Date last) {
  std::cout << row.periodLine << ' ' << dateDescription(first) << ' ' << " to " << ' ' << dateDescription(last) << '\n';
}

std::string formatted(double value) { return formattedWithSeparator(value); }

}  // namespace

void ContentView::updateInfo() {
  // A zone changed while the program runs (travel, a new system setting)
  // shows from this refresh on; the look costs one file-status call.
  platform::followMachineZone();

  // 1. Icon, by the real today.
  appIcon_.setAppIcon(userSettings.changeAppIcon(), static_cast<int>(userSettings.appIconType()),
                      static_cast<int>(designatedDays(userSettings.daysEitherSide())));

  // 2. The sun's zodiac sign at the chosen instant.
  updateZodiac();

  // 3. Defaults.
  report.moonType = isNew;
  report.imgSize = getImageSize();
  report.strMonthEvents = "";
  monthEvents().clear();

  // 4. Month events (block A).
  updateMonthEvents();

  // 5. Phase span (block B).
  updatePhaseSpan();

  // 6. Reset of the texts.
  report.strPhase = "";
  report.strScientifically = "";
  report.strSpiritually = "";
  report.imgMoon = "";
  report.strMoonPosition = "";
  report.strPercentLit = "";
  report.strMoonTimes = "";
  report.strSunTimes = "";
  report.strMoonRise = "";
  report.strMoonSet = "";
  report.strMoonRisePosition = "";
  report.strMoonSetPosition = "";
  report.strMoonDistance = "";
  report.moonSuper = false;
  report.moonMicro = false;
  mad = false;

  // 7. Place.
  const Coordinate place = chosenPlace();

  // 8. Position and distance (block C).
  if (haveLocation) updatePositionAndDistance(place.latitude, place.longitude);

  // 9. Light and angle (block D), with or without a location.
  const double percentLit = updateLightAndAngle(place.latitude, place.longitude);

  // 10. Rise and set (block E).
  if (haveLocation) updateRiseAndSet(place.latitude, place.longitude);

  // 11. Blue moon, full-moon name and tint.
  report.blueMoonWestern = inBlueMoonPeriod(theDate);
  report.fullMoonName = "";
  if (report.moonType == isFull) report.fullMoonName = getFullMoonName(theDate, userSettings.moonNameFor());
  const std::int64_t area = userSettings.showFullMoonColours() ? userSettings.moonNameFor() : MoonNameArea_None;
  report.moonColor = getMoonColor(theDate, area, report.blueMoonWestern);

  // 12. Phase title, picture and texts.
  updatePhaseTexts(percentLit);

  // 13. Badge, by the real today (days-before mode only).
  const Date today = zeroTime(Date::now());
  updateBadge(today);

  // 14. Madness and warning.
  const std::int64_t daysEitherSide = designatedDays(userSettings.daysEitherSide());
  const Date day = zeroTime(theDate);
  mad = false;
  if (isInFullPeriod(day, daysEitherSide) || isInNewPeriod(day, daysEitherSide)) mad = true;
  report.strWarning = mad ? randomEvilMessage() : randomGoodMessage();

  // 15. Next and last full and new moon: searched from the chosen day,
  // counted from the real today.
  const Date nextFull = nextFullMoon(theDate);
  report.strNextFullMoon =
      dateNoTimeStr(nextFull) + " - " + std::to_string(daysBetween(today, nextFull)) + " days away";
  const Date lastFull = lastFullMoon(theDate);
  report.strLastFullMoon =
      dateNoTimeStr(lastFull) + " - " + std::to_string(std::abs(daysBetween(today, lastFull))) + " days ago";
  const Date nextNew = nextNewMoon(theDate);
  report.strNextNewMoon = dateNoTimeStr(nextNew) + " - " + std::to_string(daysBetween(today, nextNew)) + " days away";
  const Date lastNew = lastNewMoon(theDate);
  report.strLastNewMoon =
      dateNoTimeStr(lastNew) + " - " + std::to_string(std::abs(daysBetween(today, lastNew))) + " days ago";

  // 16. Period.
  if (isInFullPeriod(day, daysEitherSide)) {
    report.strPeriod = "Full moon period";
  } else if (isInNewPeriod(day, daysEitherSide)) {
    report.strPeriod = "New moon period";
  } else {
    report.strPeriod = "No full or new moon period yet";
  }
}

void ContentView::updateZodiac() {
  const BodyPosition sun = ephemeris_.bodyPosition(Body::sun, theDate);
  report.tropicalZodiac = ZodiacPosition{sun.longitude};
  report.strTropicalZodiac = getStarSignString(report.tropicalZodiac.sign());
  double sidereal = sun.longitude - ephemeris_.ayanamsa(theDate);
  if (sidereal < 0) sidereal += 360;
  report.siderealZodiac = ZodiacPosition{sidereal};
  report.strSiderealZodiac = getStarSignString(report.siderealZodiac.sign());
}

void ContentView::updateMonthEvents() {
  try {
    // The chosen month and the next, from local midnight of the first day to
    // local midnight of the first day of the month after.
    const int month = static_cast<int>(getMonthOf(theDate));
    const int year = static_cast<int>(getYearOf(theDate));
    const int after = month + 2;
    getMonthEvents(Skyreckon::DateTime(year, month, 1, 0, 0, 0),
                   Skyreckon::DateTime(after > 12 ? year + 1 : year, after > 12 ? after - 12 : after, 1, 0, 0, 0));
    std::stable_sort(monthEvents().begin(), monthEvents().end(),
                     [](const monthEventsStruct& a, const monthEventsStruct& b) { return a.date < b.date; });
  } catch (const Skyreckon::SkyreckonError& e) {
    logSkipped("Month events", e);
  }
}

void ContentView::updatePhaseSpan() {
  try {
    const Date back = movedByDays(theDate, -9);
    const Skyreckon::DateTime start(static_cast<int>(getYearOf(back)), static_cast<int>(getMonthOf(back)),
                                    static_cast<int>(getDayOf(back)), 0, 0, 0);
    const auto& rows = phaseTable();
    Date starts[8];
    for (const PhaseRow& row : rows) {
      // Every search starts from the same instant: the next occurrence of each phase.
      const Skyreckon::MoonPhase found = Skyreckon::MoonPhase::compute().phase(row.phase).on(start).execute();
      std::cout << row.spanLabel << ' ' << found.dateTime.toLocalDate().description() << ' ' << "   " << ' '
                << found.description() << '\n';
      starts[row.code] = zeroTime(timeIntervalSince1970toDate(found.dateTime.timeIntervalSince1970));
    }
    const Date day = zeroTime(theDate);
    for (std::int64_t code = isNew; code < isWaningCrescent; ++code) {
      const Date end = movedByDays(starts[code + 1], -1);
      if (starts[code] <= day && day <= end) {
        report.moonType = code;
        printSpan(rows[code], starts[code], end);
        return;
      }
    }
    report.moonType = isWaningCrescent;
    printSpan(rows[isWaningCrescent], starts[isWaningCrescent], starts[isNew]);
  } catch (const Skyreckon::SkyreckonError& e) {
    logSkipped("Phase span", e);
  }
}

void ContentView::updatePositionAndDistance(double latitude, double longitude) {
  try {
    const Skyreckon::MoonPosition position = moonPositionQuery(latitude, longitude, CalendarFields::of(theDate));
    std::cout << platform::shortestText(position.azimuth) << '\n';
    report.moonAlt = position.altitude;
    report.strMoonPosition = positionSentence(position.azimuth, position.altitude);
    const BodyPosition moon = ephemeris_.bodyPosition(Body::moon, theDate);
    report.strMoonPosition += "\n\nMoon longitude " + platform::shortestText(moon.longitude) + "\nMoon latitude " +
                              platform::shortestText(moon.latitude);

    // The chosen day's distance at the present clock time.
    report.strMoonDistance = distanceSentence(position.distance, userSettings.distance(), theDate, Date::now());
    const std::string trend = movingAwayOrComingCloser();
    if (!trend.empty()) report.strMoonDistance += "\n\nIt is " + trend + ".";
    report.strMoonDistance += "\n\n" + driveSentences(position.distance, userSettings.speed(), theDate, Date::now());

    // Both compare km, whatever unit is shown.
    report.moonSuper = isSuperMoon(position.distance, report.moonType);
    report.moonMicro = isMicroMoon(position.distance, report.moonType);
  } catch (const Skyreckon::SkyreckonError& e) {
    logSkipped("Moon position and distance", e);
  }
}

double ContentView::updateLightAndAngle(double latitude, double longitude) {
  double p = 0;
  try {
    const CalendarFields fields = CalendarFields::of(theDate);
    auto light = Skyreckon::MoonIllumination::compute();
    light.on(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second);
    const Skyreckon::MoonIllumination lit = light.execute();
    p = lit.fraction * 100;
    report.moonAngle = lit.angle;
    // The light does not depend on the place, so it is written before the
    // position query that may fail on it.
    report.percentLit = p;
    report.strPercentLit = "The moon is " + formatted(p) + "% lit";
    const Skyreckon::MoonPosition moon = moonPositionQuery(latitude, longitude, fields);
    const Skyreckon::SunPosition sun = sunPositionQuery(latitude, longitude, fields);
    report.moonAngle = brightLimbOnScreen(moon, sun);
  } catch (const Skyreckon::SkyreckonError& e) {
    logSkipped("Moon light and angle", e);
  }
  return p;
}

void ContentView::updateRiseAndSet(double latitude, double longitude) {
  try {
    const CalendarFields day = CalendarFields::of(theDate);
    auto moonTimes = Skyreckon::MoonTimes::compute();
    moonTimes.on(day.year, day.month, day.day).at(std::vector<double>{latitude, longitude});
    const Skyreckon::MoonTimes moon = moonTimes.execute();
    if (moon.rise && moon.set) {
      const Date rise = timeIntervalSince1970toDate(moon.rise->timeIntervalSince1970);
      const Date set = timeIntervalSince1970toDate(moon.set->timeIntervalSince1970);
      // The first rise and set after the day's midnight: either may be a later
      // day's. Above the moon a date goes on a line of its own, so that the
      // rise and the set still fit side by side.
      report.strMoonTimes = "Moonrise: " + riseSetTime(rise, theDate) + "\n" + "Moonset: " + riseSetTime(set, theDate);
      const double riseAzimuth = moonPositionQuery(latitude, longitude, CalendarFields::of(rise)).azimuth;
      report.strMoonRise = riseSetTime(rise, theDate, "\n");
      report.strMoonRisePosition = formatted(riseAzimuth) + "° " + getDirection(riseAzimuth, true);
      const double setAzimuth = moonPositionQuery(latitude, longitude, CalendarFields::of(set)).azimuth;
      report.strMoonSet = riseSetTime(set, theDate, "\n");
      report.strMoonSetPosition = formatted(setAzimuth) + "° " + getDirection(setAzimuth, true);
    }
    auto sunTimes = Skyreckon::SunTimes::compute();
    sunTimes.on(day.year, day.month, day.day).at(std::vector<double>{latitude, longitude});
    // Only the rise and the set are shown: noon and nadir are not refined for nothing.
    const Skyreckon::SunTimes sun = sunTimes.executeRiseAndSet();
    if (sun.rise && sun.set) {
      report.strSunTimes =
          "Sunrise: " + riseSetTime(timeIntervalSince1970toDate(sun.rise->timeIntervalSince1970), theDate) + "\n" +
          "Sunset: " + riseSetTime(timeIntervalSince1970toDate(sun.set->timeIntervalSince1970), theDate);
    }
  } catch (const Skyreckon::SkyreckonError& e) {
    logSkipped("Rise and set times", e);
  }
}

void ContentView::updatePhaseTexts(double percentLit) {
  const PhaseRow& row = phaseRow(report.moonType);
  report.imgMoon = row.pictureFor(percentLit);
  report.strScientifically = std::string(row.scientifically);
  report.strSpiritually = std::string(row.spiritually);
  report.strPhase = std::string(row.title);
}

void ContentView::updateBadge(Date today) {
  // In the entire-period mode the badge belongs to the reminders.
  if (userSettings.notifyWhen() == notifyWhen_EntirePeriod) return;
  const Date now = Date::now();
  const std::int64_t toFull = daysBetween(today, nextFullMoon(now));
  const std::int64_t toNew = daysBetween(today, nextNewMoon(now));
  // The new moon wins a tie.
  const std::int64_t days = toFull < toNew ? toFull : toNew;
  const bool show = days >= 1 && designatedDays(userSettings.notifyDaysBefore()) >= days && notificationsAllowed;
  badge_.setBadgeNumber(show ? static_cast<int>(days) : 0);
}

}  // namespace tidewatch
