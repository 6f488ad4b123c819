#pragma once
// What the main screen's handlers ask of the report, the place and the
// permissions, in one small interface: the window runs it on a ContentView,
// tests on a recorder.

#include <functional>
#include <optional>
#include <string>

#include "platform/services/notification_centre.h"
#include "report/content_view.h"

namespace tidewatch {

class ReportCalls {
 public:
  // May run on any thread; the screen hands it to the main thread itself.
  using PermissionAnswer = std::function<void(bool granted, const std::optional<std::string>& error)>;

  virtual ~ReportCalls() = default;
  virtual void updateInfo() = 0;
  virtual void setupNotifications() = 0;
  virtual void getLocation() = 0;
  // The location manager: when-in-use permission, then one fix.
  virtual void requestWhenInUseAuthorization() = 0;
  virtual void requestLocation() = 0;
  // Notification permission with the options alert, badge and sound.
  virtual void requestAuthorization(PermissionAnswer answer) = 0;
};

// The calls made on the screen's ContentView and the program's notification centre.
class ContentViewReport final : public ReportCalls {
 public:
  ContentViewReport(ContentView& content, platform::NotificationCentre& centre) : content_(content), centre_(centre) {}
  void updateInfo() override { content_.updateInfo(); }
  void setupNotifications() override { content_.setupNotifications(); }
  void getLocation() override { content_.getLocation(); }
  void requestWhenInUseAuthorization() override { content_.locationDataManager.requestWhenInUseAuthorization(); }
  void requestLocation() override { content_.locationDataManager.requestLocation(); }
  void requestAuthorization(PermissionAnswer answer) override {
    centre_.requestAuthorization(
        platform::authorizationAlert | platform::authorizationBadge | platform::authorizationSound, std::move(answer));
  }

 private:
  ContentView& content_;
  platform::NotificationCentre& centre_;
};

}  // namespace tidewatch
