// The window's figures: start-up to the first painted report on the real
// services, and the refresh path of the next-day button (new day, reminders
// rebuilt in the real notification centre, report rebuilt, sections rendered,
// window painted), with its parts measured apart to show what dominates.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <QGeoPositionInfoSource>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QToolButton>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/bottom_toolbar.h"
#include "app/desktop_services.h"
#include "app/main_window.h"
#include "app/moon_symbols.h"
#include "app/report_calls.h"
#include "app/tidewatch_app.h"
#include "platform/foundation/device.h"
#include "settings/preference_codes.h"

namespace {

using namespace tidewatch;

constexpr double kJan20 = 1705744800;  // 2024-01-20 10:00 UTC, five days before a full moon

// One offscreen application for the whole program, with its config and data
// folders in a temporary place, set up as the program sets itself up.
void application() {
  static QTemporaryDir folders;
  static std::unique_ptr<QApplication> app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", (folders.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (folders.path() + "/data").toUtf8());
    static int argc = 1;
    static char name[] = "bench_app";
    static char* argv[] = {name, nullptr};
    TidewatchApp::setApplicationIdentity();
    auto made = std::make_unique<QApplication>(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
    registerMoonPhaseSymbols();
    return made;
  }();
}

// The report's console lines would drown the figures.
class MutedConsole {
 public:
  MutedConsole() : saved_(std::cout.rdbuf(sink_.rdbuf())) {}
  ~MutedConsole() { std::cout.rdbuf(saved_); }
  void clear() { sink_.str({}); }

 private:
  std::ostringstream sink_;
  std::streambuf* saved_;
};

void BM_StartupToFirstPaintedReport(benchmark::State& state) {
  application();
  MutedConsole muted;
  for (auto _ : state) {
    auto services = std::make_unique<DesktopServices>();
    auto app = std::make_unique<TidewatchApp>(services->parts());
    app->show();
    // The recompute the appearance asked for, then a paint of what it built.
    QCoreApplication::processEvents();
    app->window().repaint();
    state.PauseTiming();
    app.reset();
    services.reset();
    QCoreApplication::processEvents();
    muted.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToFirstPaintedReport)->Unit(benchmark::kMillisecond);

// A shown window in London on a pinned day, on the real notification centre
// with a temporary queue, reminding on every day of a period.
class RefreshRig {
 public:
  RefreshRig()
      : settings_(std::make_shared<platform::DefaultsStore>(folder_.filePath("prefs.ini"))),
        centre_(folder_.filePath("reminders.json")),
        services_(settings_, global_, centre_, std::make_unique<platform::LocationManager>(nullptr)) {
    pin_.zone("Europe/London").locale("en_GB").now(kJan20);
    supportsAppIconChange = true;
    settings_.setSpecificCoords(true);
    settings_.setCoordsLat(51.5072);
    settings_.setCoordsLon(-0.1276);
    settings_.setWantNotifications(true);
    settings_.setNotifyWhen(notifyWhen_EntirePeriod);
    ContentView& content = services_.content();
    content.theDate = Date(kJan20);
    content.getLocation();
    content.notificationsAllowed = true;
    window_ = std::make_unique<MainWindow>(content, services_.parts().report);
    window_->show();
    QCoreApplication::processEvents();
    next_ = window_->screen().toolbar()->findChild<QToolButton*>("nextDay");
  }

  void refreshPath() {
    next_->click();
    QCoreApplication::processEvents();
    window_->repaint();
  }
  ContentView& content() { return services_.content(); }
  MainWindow& window() { return *window_; }

 private:
  platform::DevicePin pin_;
  QTemporaryDir folder_;
  UserSettings settings_;
  GlobalModel global_;
  platform::NotificationCentre centre_;
  DesktopServices services_;
  std::unique_ptr<MainWindow> window_;
  QToolButton* next_ = nullptr;
};

void BM_RefreshPathNextDay(benchmark::State& state) {
  application();
  MutedConsole muted;
  RefreshRig rig;
  for (auto _ : state) {
    rig.refreshPath();
    muted.clear();
  }
}
BENCHMARK(BM_RefreshPathNextDay)->Unit(benchmark::kMillisecond);

// The parts of the refresh path alone: 0 the reminders, 1 the report, 2 render and paint.
void BM_RefreshPathPart(benchmark::State& state) {
  application();
  MutedConsole muted;
  RefreshRig rig;
  const auto part = state.range(0);
  for (auto _ : state) {
    if (part == 0) {
      rig.content().setupNotifications();
    } else if (part == 1) {
      rig.content().updateInfo();
    } else {
      rig.window().screen().render();
      rig.window().repaint();
    }
    QCoreApplication::processEvents();
    muted.clear();
  }
}
BENCHMARK(BM_RefreshPathPart)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
