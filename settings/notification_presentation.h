#pragma once
// The application delegate: reminders that fall due while the program runs
// are shown as a banner with their sound.

#include "platform/services/notification_centre.h"

namespace tidewatch {

class AppDelegate : public platform::NotificationCentreDelegate {
 public:
  // Becomes the centre's delegate; always true.
  bool applicationWillFinishLaunching(platform::NotificationCentre& centre = platform::NotificationCentre::current());

  // Prints "Notification received with identifier " and the identifier; banner
  // and sound, no badge, no list.
  platform::PresentationOptions userNotificationCenterWillPresent(
      platform::NotificationCentre& centre, const platform::NotificationRequest& request) override;
};

}  // namespace tidewatch
