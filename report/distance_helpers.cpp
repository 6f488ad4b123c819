/*
 * Classifies the moon's distance for the report: the super and micro thresholds, the apsis bands,
 * the size of the drawn moon and the warning colour. Each distance comes from moonPositionQuery at
 * the place chosenPlace gives. An engine error is logged and counts as a distance of 0, which lies
 * in neither band.
 */
#include "engine/skyreckon_error.h"
#include "lunar/calendar_day.h"
#include "lunar/percent.h"
#include "lunar/phase_codes.h"
#include "platform/foundation/device.h"
#include "report/content_view.h"
#include "report/moon_queries.h"
#include "report/report_log.h"

namespace tidewatch {
namespace {

// The drawn moon's full size, points.
constexpr double fullImageSize = 256.0;
constexpr Color black{0, 0, 0, 1};
constexpr double superMoonBelowKm = 360000.0;
constexpr double microMoonAboveKm = 405000.0;

bool newOrFull(std::int64_t moonType) { return moonType == isNew || moonType == isFull; }

}  // namespace

// Both thresholds are strict: exactly 360000 km is not a super moon, and exactly 405000 km is not
// a micro moon.
bool isSuperMoon(double km, std::int64_t moonType) { return km < superMoonBelowKm && newOrFull(moonType); }
bool isMicroMoon(double km, std::int64_t moonType) { return km > microMoonAboveKm && newOrFull(moonType); }

double imageSizeForDistance(double km, const DistanceBand& perigee, const DistanceBand& apogee) {
  // The distance's place between the perigee floor and the apogee ceiling, in percent.
  const double p = (km - perigee.lower) / (apogee.upper - perigee.lower) * 100;
  // For 381550 km, p is 25150 / 50300 * 100 = 50; any distance nearer than 356400 km gives a
  // negative p.
  return fullImageSize - getPercentDouble(p, fullImageSize);
}

double ContentView::getMoonDistance(Date date) {
  if (!haveLocation) return 0;
  const Coordinate place = chosenPlace();
  try {
    return moonPositionQuery(place.latitude, place.longitude, CalendarFields::of(date)).distance;
  } catch (const Skyreckon::SkyreckonError& e) {
    logSkipped("Moon distance", e);
    return 0;
  }
}

bool ContentView::isPerigee() {
  if (!haveLocation) return false;
  const Coordinate place = chosenPlace();
  // The chosen day at the present time of day.
  CalendarFields fields = CalendarFields::of(theDate);
  // Only isPerigee swaps in the current time of day, while isApogee queries theDate as it is; each
  // of the three clock reads calls Date::now afresh.
  fields.hour = static_cast<int>(getHourOf(Date::now()));
  fields.minute = static_cast<int>(getMinutesOf(Date::now()));
  fields.second = static_cast<int>(getSecondsOf(Date::now()));
  double distance = 0;
  try {
    distance = moonPositionQuery(place.latitude, place.longitude, fields).distance;
  } catch (const Skyreckon::SkyreckonError& e) {
    logSkipped("Perigee test", e);
  }
  return moonPerigee.contains(distance);
}

bool ContentView::isApogee() {
  if (!haveLocation) return false;
  const Coordinate place = chosenPlace();
  double distance = 0;
  try {
    distance = moonPositionQuery(place.latitude, place.longitude, CalendarFields::of(theDate)).distance;
  } catch (const Skyreckon::SkyreckonError& e) {
    logSkipped("Apogee test", e);
  }
  return moonApogee.contains(distance);
}

std::string ContentView::movingAwayOrComingCloser() {
  if (!haveLocation) return "";
  const double d1 = getMoonDistance(yesterday(theDate));
  const double d2 = getMoonDistance(theDate);
  // Equal distances, including both 0 after failures, read as moving closer. The apsis tests then
  // override this, apogee first.
  std::string text = d1 < d2 ? "moving away from Earth" : "moving closer to Earth";
  if (isApogee()) {
    text = "farthest away from Earth (apogee)";
  } else if (isPerigee()) {
    text = "closest to Earth (perigee)";
  }
  return text;
}

double ContentView::getImageSize() {
  if (!userSettings.depictDistance() || !haveLocation) return fullImageSize;
  return imageSizeForDistance(getMoonDistance(theDate), moonPerigee, moonApogee);
}

Color ContentView::getWarningColor() const {
  // A designated period outranks the theme, so red wins even on the dark theme.
  if (mad) return colors::red;
  if (userSettings.theme() == 2) return colors::white;  // the dark theme
  if (colorScheme == platform::ColorScheme::dark) return colors::white;
  return black;
}

}  // namespace tidewatch
