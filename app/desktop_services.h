#pragma once
// The desktop's services behind the main screen, owned in one place for the
// life of the program: the location data manager, the notification centre,
// the badge, the main queue, the app icon and the ephemeris.

#include <memory>

#include "app/report_calls.h"
#include "app/tidewatch_app.h"
#include "report/service_adapters.h"

namespace tidewatch {

class DesktopServices {
 public:
  // On the shared preferences and app model, the program's notification
  // centre and the desktop's location service.
  DesktopServices();
  // On these, for tools and benchmarks.
  DesktopServices(UserSettings& settings, GlobalModel& global, platform::NotificationCentre& centre,
                  std::unique_ptr<platform::LocationManager> locationManager);
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

  AppParts parts();
  ContentView& content() { return content_; }

 private:
  LocationDataManager locationData_;
  platform::NotificationCentre& centre_;
  DesktopLocation location_;
  DesktopNotifications notifications_;
  DesktopBadge badge_;
  DesktopMainQueue mainQueue_;
  DesktopAppIcon appIcon_;
  SwissEphemeris ephemeris_;
  ContentView content_;
  ContentViewReport report_;
};

}  // namespace tidewatch
