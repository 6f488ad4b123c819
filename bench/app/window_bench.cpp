// The window's figures: start-up to the first painted report on the real
// services, in this process; the day step of the next-day button on the
// real notification centre, against its floor (a changed report rendered and
// painted with nothing computed), with its computing parts apart; and the
// memory held after thousands of day steps.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGeoPositionInfoSource>
#include <QTemporaryDir>
#include <QToolButton>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/bottom_toolbar.h"
#include "app/desktop_services.h"
#include "app/main_window.h"
#include "app/moon_art.h"
#include "app/moon_picture.h"
#include "app/report_calls.h"
#include "app/tidewatch_app.h"
#include "lunar/calendar_day.h"
#include "lunar/month_events.h"
#include "platform/foundation/device.h"
#include "settings/preference_codes.h"

namespace {

using namespace tidewatch;

constexpr double kJan20 = 1705744800;  // 2024-01-20 10:00 UTC, five days before a full moon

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

// Runs what the event loop has until the window was painted and nothing more
// is pending: the last paint of what the event asked for.
class Painted : public QObject {
 public:
  explicit Painted(QWidget& window) : window_(window) { window_.installEventFilter(this); }
  ~Painted() override { window_.removeEventFilter(this); }
  void settle() {
    painted_ = false;
    for (int turns = 0; !painted_ && turns < 100; ++turns) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint) painted_ = true;
    return false;
  }

 private:
  QWidget& window_;
  bool painted_ = false;
};

// Counts the renders of the main screen: a section that shows nothing.
class RenderCounter : public Section {
 public:
  using Section::Section;
  void render(const ScreenState&) override { ++renders; }
  long renders = 0;
};

void BM_StartupToFirstPaintedReport(benchmark::State& state) {
  MutedConsole muted;
  // As the program starts: the moon's art drawn beside the window.
  setMoonArtOffThread(true);
  for (auto _ : state) {
    state.PauseTiming();
    clearMoonArtCache();
    state.ResumeTiming();
    drawMoonArtSoon(MoonPicture::artPixels(MoonPictureSection::kBlockHeight, 1));
    auto services = std::make_unique<DesktopServices>();
    auto app = std::make_unique<TidewatchApp>(services->parts());
    app->show();
    // The recompute the appearance asked for, then the paint of what it built.
    Painted(app->window()).settle();
    state.PauseTiming();
    app.reset();
    services.reset();
    QCoreApplication::processEvents();
    muted.clear();
    state.ResumeTiming();
  }
  setMoonArtOffThread(false);
}
BENCHMARK(BM_StartupToFirstPaintedReport)->Unit(benchmark::kMillisecond);

// What a report leaves for the screen to show.
struct Shown {
  Date theDate;
  MoonReport report;
  bool mad = false;
  std::vector<monthEventsStruct> events;
};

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
    window_ = std::make_unique<MainWindow>(content, services_.parts().report, nullptr, [this](QWidget* parent) {
      std::vector<Section*> sections = makeSections(parent);
      counter_ = new RenderCounter(parent);
      sections.push_back(counter_);
      return sections;
    });
    window_->show();
    painted_ = std::make_unique<Painted>(*window_);
    painted_->settle();
    next_ = window_->screen().toolbar()->findChild<QToolButton*>("nextDay");
  }

  // The next-day button to the last paint. Not inlined, so a profiler
  // (callgrind --toggle-collect) can count it alone.
  [[gnu::noinline]] void dayStep() {
    next_->click();
    painted_->settle();
  }
  // The report of the day after the one shown, without showing it.
  Shown nextDay() {
    ContentView& c = content();
    c.theDate = movedByDays(c.theDate, 1);
    c.updateInfo();
    return {c.theDate, c.report, c.mad, monthEvents()};
  }
  // A report made before, rendered and painted.
  [[gnu::noinline]] void show(const Shown& shown) {
    ContentView& c = content();
    c.theDate = shown.theDate;
    c.report = shown.report;
    c.mad = shown.mad;
    monthEvents() = shown.events;
    window_->screen().render();
    painted_->settle();
  }

  // The next day's reminders (0) or report (1) alone.
  [[gnu::noinline]] void compute(std::int64_t part) {
    ContentView& c = content();
    c.theDate = movedByDays(c.theDate, 1);
    if (part == 0) {
      c.setupNotifications();
    } else {
      c.updateInfo();
    }
  }

  // The reminder queue written now, as it is when days are stepped slowly.
  void writeReminders() { centre_.waitForWrites(); }

  ContentView& content() { return services_.content(); }
  MainWindow& window() { return *window_; }
  long renders() const { return counter_->renders; }

 private:
  platform::DevicePin pin_;
  QTemporaryDir folder_;
  UserSettings settings_;
  GlobalModel global_;
  platform::NotificationCentre centre_;
  DesktopServices services_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<Painted> painted_;
  RenderCounter* counter_ = nullptr;
  QToolButton* next_ = nullptr;
};

// CPU time of the calling (UI) thread alone: the reminder queue is written
// and the moon picture drawn on other threads, which the process CPU time counts.
double uiThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The next-day button: a new day, reminders rebuilt, report rebuilt, sections
// rendered, window laid out and painted.
void BM_DayStep(benchmark::State& state) {
  MutedConsole muted;
  RefreshRig rig;
  const long before = rig.renders();
  double uiMs = 0;
  for (auto _ : state) {
    const double start = uiThreadMs();
    rig.dayStep();
    uiMs += uiThreadMs() - start;
    muted.clear();
  }
  state.counters["ui_cpu_ms"] = uiMs / double(state.iterations());
  state.counters["renders_per_step"] = double(rig.renders() - before) / double(state.iterations());
}
BENCHMARK(BM_DayStep)->Unit(benchmark::kMillisecond);

// The floor under a day step: a changed report (two days in turn, each
// computed once beforehand) rendered and painted, with nothing computed.
void BM_DayStepFloor(benchmark::State& state) {
  MutedConsole muted;
  RefreshRig rig;
  const Shown days[] = {rig.nextDay(), rig.nextDay()};
  int day = 0;
  double uiMs = 0;
  for (auto _ : state) {
    const double start = uiThreadMs();
    rig.show(days[day]);
    uiMs += uiThreadMs() - start;
    day = 1 - day;
  }
  state.counters["ui_cpu_ms"] = uiMs / double(state.iterations());
}
BENCHMARK(BM_DayStepFloor)->Unit(benchmark::kMillisecond);

// The process's resident memory, in MB.
double residentMb() {
  long pages = 0;
  long resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The bytes in use in the UI thread's heap (glibc's main arena), in MB: grows
// only when something is kept, where the resident memory also grows when the
// heap fragments.
double heapMb() { return double(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// Steps `step` once an iteration, noting the resident memory and the heap in
// use after 1,000, 3,000 and 10,000 steps, and the growth from 3,000 to
// 10,000, which stays small when everything kept per day is bounded.
template <typename Step>
void noteMemory(benchmark::State& state, Step step) {
  long steps = 0;
  double rssAt3000 = 0;
  double heapAt3000 = 0;
  for (auto _ : state) {
    step();
    ++steps;
    if (steps == 1000 || steps == 3000 || steps == 10000) {
      const double rss = residentMb();
      const double heap = heapMb();
      const std::string at = std::to_string(steps);
      state.counters["rss_mb_" + at] = rss;
      state.counters["heap_mb_" + at] = heap;
      if (steps == 3000) {
        rssAt3000 = rss;
        heapAt3000 = heap;
      }
    }
  }
  if (steps >= 10000) {
    state.counters["rss_growth_3000_10000_mb"] = residentMb() - rssAt3000;
    state.counters["heap_growth_3000_10000_mb"] = heapMb() - heapAt3000;
  }
}

// Each is best run alone (--benchmark_filter): the resident memory is the
// whole process's.
// 10,000 days stepped one after another with the next-day button, reminding
// on every day of a period: 0 stepped at once, 1 with the reminder queue
// written after each step, as when days are stepped slowly.
void BM_DayStepMemory(benchmark::State& state) {
  MutedConsole muted;
  RefreshRig rig;
  const bool writeEach = state.range(0) == 1;
  noteMemory(state, [&] {
    rig.dayStep();
    if (writeEach) rig.writeReminders();
    muted.clear();
  });
}
BENCHMARK(BM_DayStepMemory)->Arg(0)->Arg(1)->Iterations(10000)->Unit(benchmark::kMillisecond);

// The same for the program as it starts, on the machine's own device and the
// default preferences.
void BM_ProgramDayStepMemory(benchmark::State& state) {
  MutedConsole muted;
  auto services = std::make_unique<DesktopServices>();
  auto app = std::make_unique<TidewatchApp>(services->parts());
  app->show();
  Painted painted(app->window());
  painted.settle();
  QToolButton* next = app->window().screen().toolbar()->findChild<QToolButton*>("nextDay");
  noteMemory(state, [&] {
    next->click();
    painted.settle();
    muted.clear();
  });
}
BENCHMARK(BM_ProgramDayStepMemory)->Iterations(10000)->Unit(benchmark::kMillisecond);

// The computing parts of a day step alone, a day on each time: 0 the
// reminders, 1 the report.
void BM_DayStepPart(benchmark::State& state) {
  MutedConsole muted;
  RefreshRig rig;
  const auto part = state.range(0);
  for (auto _ : state) {
    rig.compute(part);
    QCoreApplication::processEvents();
    muted.clear();
  }
}
BENCHMARK(BM_DayStepPart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
