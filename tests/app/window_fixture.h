#pragma once
// The window on fakes: a recorder of the report calls over the report's fake
// device services, and the main window built on them.

#include <QCoreApplication>
#include <QEventLoop>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QTemporaryDir>

#include "app/main_window.h"
#include "app/report_calls.h"
#include "app/tidewatch_app.h"
#include "tests/report/report_fixture.h"

namespace tidewatch::testing {

// Records each call with the theDate it saw and the thread it ran on. The
// permission answer is kept for the test to give.
class RecordingReport : public ReportCalls {
 public:
  struct Call {
    std::string name;
    Date theDate;
    std::thread::id thread;
  };

  explicit RecordingReport(const ContentView& content) : content_(content) {}

  void updateInfo() override { record("updateInfo"); }
  void setupNotifications() override { record("setupNotifications"); }
  void getLocation() override { record("getLocation"); }
  void requestWhenInUseAuthorization() override { record("requestWhenInUseAuthorization"); }
  void requestLocation() override { record("requestLocation"); }
  void requestAuthorization(PermissionAnswer answer) override {
    record("requestAuthorization");
    this->answer = std::move(answer);
  }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.name);
    return out;
  }
  // The names recorded since the last take, which forgets them.
  std::vector<std::string> take() {
    std::vector<std::string> out = names();
    calls.clear();
    return out;
  }

  std::vector<Call> calls;
  PermissionAnswer answer;

 private:
  void record(const char* name) { calls.push_back({name, content_.theDate, std::this_thread::get_id()}); }
  const ContentView& content_;
};

// Runs what the event loop has queued, posted events and deferred deletes included.
inline void nextTurn() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

// A main window on a scratch screen and the recorder, not yet shown.
struct WindowHarness {
  Screen screen;
  RecordingReport report{screen.view};
  MainWindow window{screen.view, report};

  MainScreen& main() { return window.screen(); }
  // Shown, the appear handler's work done and forgotten.
  void showSettled() {
    window.show();
    nextTurn();
    report.calls.clear();
  }
};

// The device pinned to noon UTC on 11 March 2024 in en_US, for fixtures that
// build their screen at once.
struct PinnedDevice {
  PinnedDevice() { pin.zone("UTC").locale("en_US").now(1710158400); }
  platform::DevicePin pin;
};

// Points the shared preferences at a fresh store before anything reads them;
// with a theme, a store that already holds it.
struct FreshStore {
  explicit FreshStore(qint64 theme = -1) {
    if (theme >= 0) {
      platform::DefaultsStore seed(path());
      seed.setInteger("havePrefs", 1);
      seed.setInteger("theme", theme);
      seed.setBool("wantNotifications", false);  // a marked store without reminder settings lost them
      seed.synchronize();
    }
    UserSettings::setSharedStore(std::make_shared<platform::DefaultsStore>(path()));
  }
  QString path() const { return folder.filePath("prefs.ini"); }
  QTemporaryDir folder;
};

// The whole app on the fakes, with the shared preferences and its own reminder queue.
struct AppHarness {
  explicit AppHarness(qint64 theme = -1, LocationDataManager* locationData = nullptr)
      : store(theme), app({content, report, fakes.icon, centre, nullptr, locationData}) {}
  ~AppHarness() { QApplication::setPalette(QPalette()); }

  PinnedDevice device;
  FreshStore store;
  Screen fakes;
  ContentView content{{fakes.location, fakes.centre, fakes.badge, fakes.queue, fakes.icon, fakes.ephemeris},
                      UserSettings::shared(),
                      fakes.global};
  RecordingReport report{content};
  platform::NotificationCentre centre{store.folder.filePath("reminders.json")};
  TidewatchApp app;
};

}  // namespace tidewatch::testing
