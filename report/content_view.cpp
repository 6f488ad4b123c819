/*
 * Fills in the screen's place from its device services, preferring typed coordinates in the user
 * settings over the location manager's fix. chosenPlace gives the coordinates for the report's
 * queries. getLocation writes the place into the global model and sets the location flags.
 */
#include "report/content_view.h"

#include <iostream>

#include "platform/foundation/formatters.h"

namespace tidewatch {

ContentView::ContentView(ContentServices services, UserSettings& userSettings, GlobalModel& global)
    : userSettings(userSettings),
      global(global),
      locationDataManager(services.locationManager),
      nc(services.notificationCentre),
      badge_(services.badge),
      mainQueue_(services.mainQueue),
      appIcon_(services.appIcon),
      ephemeris_(services.ephemeris) {}

Coordinate ContentView::chosenPlace() {
  if (userSettings.specificCoords()) return {userSettings.coordsLat(), userSettings.coordsLon()};
  Coordinate place;
  // Each coordinate is read from the manager's location of that moment.
  if (const auto fix = locationDataManager.location()) place.latitude = fix->latitude;
  if (const auto fix = locationDataManager.location()) place.longitude = fix->longitude;
  return place;
}

void ContentView::getLocation() {
  // Typed coordinates count as a location without asking for permission or starting updates.
  if (userSettings.specificCoords()) {
    global.setLongitude(userSettings.coordsLon());
    global.setLatitude(userSettings.coordsLat());
    haveLocation = true;
    return;
  }
  locationDataManager.requestWhenInUseAuthorization();
  locationDataManager.startUpdatingLocation();
  const auto status = locationDataManager.authorizationStatus();
  // Only authorizedWhenInUse also sets haveLocationServices. Any other status still counts as
  // having a location, with London standing in for a missing fix.
  if (status == platform::AuthorizationStatus::authorizedWhenInUse) {
    haveLocation = true;
    haveLocationServices = true;
    const auto lonFix = locationDataManager.location();
    // Without a fix, the London constants stand in for each coordinate on its own.
    global.setLongitude(lonFix ? lonFix->longitude : LondonLon);
    const auto latFix = locationDataManager.location();
    global.setLatitude(latFix ? latFix->latitude : LondonLat);
    std::cout << "Your current location is:\n";
    std::cout << "Status: " << ' ' << static_cast<int>(locationDataManager.authorizationStatus()) << '\n';
    const auto latLine = locationDataManager.location();
    std::cout << "Latitude: " << (latLine ? platform::shortestText(latLine->latitude) : "Error loading") << '\n';
    const auto lonLine = locationDataManager.location();
    std::cout << "Longitude: " << (lonLine ? platform::shortestText(lonLine->longitude) : "Error loading") << '\n';
    return;
  }
  // Any other status is printed as its number, and haveLocation is still set, so the report's
  // queries go ahead.
  std::cout << "Location data: default " << ' ' << static_cast<int>(status) << '\n';
  haveLocation = true;
  const auto lonFix = locationDataManager.location();
  global.setLongitude(lonFix ? lonFix->longitude : LondonLon);
  const auto latFix = locationDataManager.location();
  global.setLatitude(latFix ? latFix->latitude : LondonLat);
}

}  // namespace tidewatch
