#include "settings/notification_presentation.h"

#include <cstdio>
#include <string>

namespace tidewatch {

bool AppDelegate::applicationWillFinishLaunching(platform::NotificationCentre& centre) {
  centre.setDelegate(this);
  return true;
}

platform::PresentationOptions AppDelegate::userNotificationCenterWillPresent(
    platform::NotificationCentre&, const platform::NotificationRequest& request) {
  std::fputs(("Notification received with identifier " + request.identifier + "\n").c_str(), stdout);
  return platform::presentationBanner | platform::presentationSound;
}

}  // namespace tidewatch
