#pragma once
// The main screen's state and the operations that fill it, without widgets:
// the chosen instant, the place and permission flags, the notification
// request list and the moon report. The screen renders these fields after each
// call. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/date_time.h"
#include "platform/foundation/date.h"
#include "platform/services/desktop_theme.h"
#include "platform/services/notification_request.h"
#include "report/device_services.h"
#include "report/ephemeris.h"
#include "report/moon_report.h"
#include "settings/global_model.h"
#include "settings/user_settings.h"

namespace tidewatch {

// Degrees, north and east positive.
struct Coordinate {
  double latitude = 0;
  double longitude = 0;
};

// A closed range of distances, km: both ends belong to it.
struct DistanceBand {
  double lower;
  double upper;
  bool contains(double km) const { return lower <= km && km <= upper; }
};

// The drawn moon's side for a distance in km, points: 256 up to the perigee
// floor, shrinking over the bands and beyond.
double imageSizeForDistance(double km, const DistanceBand& perigee, const DistanceBand& apogee);

// A super moon is nearer than 360000 km, a micro moon farther than 405000 km,
// each on a new-moon or full-moon day.
bool isSuperMoon(double km, std::int64_t moonType);
bool isMicroMoon(double km, std::int64_t moonType);

// The device services the screen works through.
struct ContentServices {
  LocationService& locationManager;
  NotificationService& notificationCentre;
  BadgeService& badge;
  MainQueueService& mainQueue;
  AppIconService& appIcon;
  Ephemeris& ephemeris;
};

class ContentView {
 public:
  explicit ContentView(ContentServices services, UserSettings& userSettings = UserSettings::shared(),
                       GlobalModel& global = GlobalModel::shared());

  // The chosen instant.
  Date theDate = Date::now();
  UserSettings& userSettings;
  GlobalModel& global;
  // The location manager of the screen's location data manager.
  LocationService& locationDataManager;
  platform::ColorScheme colorScheme = platform::ColorScheme::light;
  const DistanceBand moonPerigee{356400.0, 370400.0};
  const DistanceBand moonApogee{404000.0, 406700.0};
  NotificationService& nc;
  std::vector<platform::NotificationRequest> ncArray;
  bool notificationsAllowed = false;
  bool haveLocation = false;
  bool haveLocationServices = false;
  // The chosen day lies in a designated full-moon or new-moon period.
  bool mad = false;
  MoonReport report;

  // Rebuilds the whole report for theDate and the place. Never fails: an
  // engine error skips the block that met it.
  void updateInfo();

  // Chooses the place: typed coordinates, else the device's fix, else London
  // (for the app model only).
  void getLocation();

  // Replaces every pending reminder and sets the badge through the main queue;
  // does nothing while the preferences could not be read.
  void setupNotifications();
  // Whether a request other than the one at `index` has this title, subtitle
  // and trigger.
  bool ncArrayContainsOther(std::size_t index, const std::string& title, const std::string& subtitle,
                            const platform::CalendarTrigger& trigger) const;

  // Distances in km; 0 without a location or when the engine fails.
  double getMoonDistance(Date date);
  bool isPerigee();
  bool isApogee();
  // "moving away from Earth", "moving closer to Earth" or the apsis; "" without a location.
  std::string movingAwayOrComingCloser();
  // The side of the drawn moon, points: smaller when the moon is farther away.
  double getImageSize();
  // Red in a period; else white on a dark theme or scheme, black otherwise.
  Color getWarningColor() const;

  // Appends every instant of the eight phases from `start` up to, not
  // including, `end`: each phase in turn, in time order.
  void getMonthEvents(const Skyreckon::DateTime& start, const Skyreckon::DateTime& end);
  // "Events for May/June".
  std::string eventsTitle() const;

 private:
  // The place of the report's queries: typed coordinates, else the device's
  // last fix, else latitude 0 and longitude 0.
  Coordinate chosenPlace();

  // Appends the reminders of one kind for the period at or after `anchor`.
  void configure(bool full, Date anchor);
  // Sets the badge number later, on the main queue.
  void postBadge(int number);

  // Steps of updateInfo.
  void updateZodiac();
  void updateMonthEvents();
  void updatePhaseSpan();
  void updatePositionAndDistance(double latitude, double longitude);
  double updateLightAndAngle(double latitude, double longitude);
  void updateRiseAndSet(double latitude, double longitude);
  void updatePhaseTexts(double percentLit);
  void updateBadge(Date today);

  BadgeService& badge_;
  MainQueueService& mainQueue_;
  AppIconService& appIcon_;
  Ephemeris& ephemeris_;
};

}  // namespace tidewatch
