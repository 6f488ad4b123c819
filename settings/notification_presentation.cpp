/*
 * Makes the application the notification centre's delegate at launch, and answers each
 * notification that arrives while the app runs with a console line and the banner and sound
 * options.
 */
#include "settings/notification_presentation.h"

#include <string>

#include "platform/foundation/console.h"

namespace tidewatch {

bool AppDelegate::applicationWillFinishLaunching(platform::NotificationCentre& centre) {
  centre.setDelegate(this);
  return true;
}

platform::PresentationOptions AppDelegate::userNotificationCenterWillPresent(
    platform::NotificationCentre&, const platform::NotificationRequest& request) {
  platform::printLine("Notification received with identifier " + request.identifier);
  return platform::presentationBanner | platform::presentationSound;
}

}  // namespace tidewatch
