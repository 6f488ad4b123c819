#pragma once
// The program as the desktop starts it: the application delegate, the running
// notification centre, the theme, the one window and the start-up steps.

#include <QObject>
#include <memory>

#include "app/main_window.h"
#include "app/report_calls.h"
#include "platform/services/desktop_theme.h"
#include "platform/services/notification_centre.h"
#include "platform/services/reminder_timer.h"
#include "report/device_services.h"
#include "settings/location_data_manager.h"
#include "settings/notification_presentation.h"
#include "settings/theme.h"

namespace tidewatch {

// What the program runs on: the desktop's services, or fakes in tests.
struct AppParts {
  ContentView& content;
  ReportCalls& report;
  AppIconService& appIcon;
  platform::NotificationCentre& centre;
  // The desktop's light or dark preference; nothing: there is none.
  platform::DesktopTheme* desktopTheme = nullptr;
  // Reports late location fixes; nothing: none come.
  LocationDataManager* locationData = nullptr;
  // Follows the centre's queue so reminders come while the program is
  // closed; nothing: there is none.
  platform::ReminderTimer* reminderTimer = nullptr;
};

// Arms `timer` for the queue's next reminder whenever the centre writes its
// queue, while the reminder settings are the user's: until then the timer
// stays as the last run or the companion left it.
void keepTimerWithQueue(platform::NotificationCentre& centre, platform::ReminderTimer& timer,
                        const UserSettings& settings);

class TidewatchApp : public QObject {
  Q_OBJECT
 public:
  // The organisation, program and desktop entry names that the preferences
  // file, the notification server and the launcher go by.
  static void setApplicationIdentity();

  // Installs the delegate, starts delivering reminders, links the queue to
  // the reminder timer and builds the window, with the saved theme already
  // applied.
  explicit TidewatchApp(AppParts parts);
  ~TidewatchApp() override;

  MainWindow& window() const { return *window_; }
  const Utilities& utilities() const { return utilities_; }

  void show();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The first time the window's content is shown.
  void launchSetup();
  // The saved theme on the window; the warning colour follows what is applied.
  void applyTheme();
  // As the program ends: the last reminder changes written, and the timer
  // matching them, within a bounded wait.
  void finishReminders();

  AppParts parts_;
  AppDelegate appDelegate_;
  Utilities utilities_;
  std::unique_ptr<MainWindow> window_;
  bool launched_ = false;
  bool painted_ = false;
};

}  // namespace tidewatch
