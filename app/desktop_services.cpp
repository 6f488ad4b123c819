/*
 * Owns the desktop services in one place and hands them to the app as its parts.
 */
#include "app/desktop_services.h"

namespace tidewatch {

DesktopServices::DesktopServices()
    : DesktopServices(UserSettings::shared(), GlobalModel::shared(), platform::NotificationCentre::current(),
                      std::make_unique<platform::LocationManager>()) {}

// Members start in declaration order, so the location manager, the centre and the adapters exist
// before the content view takes them, and the content view exists before its report.
DesktopServices::DesktopServices(UserSettings& settings, GlobalModel& global, platform::NotificationCentre& centre,
                                 std::unique_ptr<platform::LocationManager> locationManager)
    : locationData_(std::move(locationManager)),
      centre_(centre),
      location_(locationData_),
      notifications_(centre_),
      content_({location_, notifications_, badge_, mainQueue_, appIcon_, ephemeris_}, settings, global),
      report_(content_, centre_) {}

AppParts DesktopServices::parts() {
  return {content_,
          report_,
          appIcon_,
          centre_,
          &platform::DesktopTheme::shared(),
          &locationData_,
          &platform::ReminderTimer::current()};
}

}  // namespace tidewatch
