#include "app/desktop_services.h"

namespace tidewatch {

DesktopServices::DesktopServices()
    : centre_(platform::NotificationCentre::current()),
      location_(locationData_),
      notifications_(centre_),
      content_({location_, notifications_, badge_, mainQueue_, appIcon_, ephemeris_}),
      report_(content_, centre_) {}

AppParts DesktopServices::parts() {
  return {content_, report_, appIcon_, centre_, &platform::DesktopTheme::shared(), &locationData_};
}

}  // namespace tidewatch
