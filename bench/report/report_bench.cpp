// The main screen's rebuilds: the whole report and the reminders, for London
// on fixed days and far north, where the sun's rise and set scan runs long.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <iostream>
#include <memory>
#include <sstream>

#include "engine/moon_phase.h"
#include "engine/moon_times.h"
#include "engine/sun_times.h"
#include "lunar/month_events.h"
#include "lunar/moon_cycle.h"
#include "platform/foundation/device.h"
#include "platform/services/defaults_store.h"
#include "report/content_view.h"
#include "settings/global_model.h"
#include "settings/user_settings.h"

namespace {

using namespace tidewatch;

constexpr double jan25 = 1706209200;  // 2024-01-25 19:00:00 UTC, a full-moon evening
constexpr double mar10 = 1710064800;  // 2024-03-10 10:00:00 UTC, the day of a new moon
constexpr double jun21 = 1718960400;  // 2024-06-21 09:00:00 UTC

struct NoLocation : LocationService {
  void requestWhenInUseAuthorization() override {}
  void startUpdatingLocation() override {}
  void requestLocation() override {}
  platform::AuthorizationStatus authorizationStatus() override { return platform::AuthorizationStatus::denied; }
  std::optional<platform::Location> location() override { return std::nullopt; }
};
struct DroppedNotifications : NotificationService {
  void removeAllPendingNotificationRequests() override {}
  void add(const platform::NotificationRequest&, std::function<void(const std::optional<std::string>&)> done) override {
    done(std::nullopt);
  }
};
struct NoBadge : BadgeService {
  void setBadgeNumber(int) override {}
};
struct RunAtOnce : MainQueueService {
  void async(std::function<void()> work) override { work(); }
};
struct NoIcon : AppIconService {
  void setAppIcon(bool, int, int) override {}
};

// A main screen at a typed place, on a pinned device, with the console muted.
class Bench {
 public:
  Bench(double latitude, double longitude, double at)
      : settings_(std::make_shared<platform::DefaultsStore>(folder_.filePath("prefs.ini"))),
        view_({location_, notifications_, badge_, queue_, icon_, ephemeris_}, settings_, global_) {
    pin_.zone("Europe/London").locale("en_GB").now(at);
    settings_.setSpecificCoords(true);
    settings_.setCoordsLat(latitude);
    settings_.setCoordsLon(longitude);
    settings_.setWantNotifications(true);
    view_.theDate = Date(at);
    view_.haveLocation = true;
    view_.notificationsAllowed = true;
    saved_ = std::cout.rdbuf(muted_.rdbuf());
  }
  ~Bench() { std::cout.rdbuf(saved_); }

  ContentView& view() {
    muted_.str({});
    return view_;
  }
  UserSettings& settings() { return settings_; }
  // Pins the locale again: every per-thread formatter and calendar is built anew,
  // as after start-up or a change of the device's zone or locale.
  void changeDevice() { pin_.locale("en_GB"); }

 private:
  platform::DevicePin pin_;
  QTemporaryDir folder_;
  UserSettings settings_;
  GlobalModel global_;
  NoLocation location_;
  DroppedNotifications notifications_;
  NoBadge badge_;
  RunAtOnce queue_;
  NoIcon icon_;
  SwissEphemeris ephemeris_;
  ContentView view_;
  std::ostringstream muted_;
  std::streambuf* saved_ = nullptr;
};

// The very first rebuild of the process, once: it also pays for loading ICU's
// data. Registered first so that nothing runs before it.
void updateInfo_firstInProcess(benchmark::State& state) {
  Bench bench(51.509865, -0.118092, jan25);
  for (auto _ : state) bench.view().updateInfo();
}
BENCHMARK(updateInfo_firstInProcess)->Iterations(1)->Unit(benchmark::kMicrosecond);

// The first rebuild after the device changed, against the steady one below.
void updateInfo_afterDeviceChange(benchmark::State& state) {
  Bench bench(51.509865, -0.118092, jan25);
  bench.view().updateInfo();
  for (auto _ : state) {
    state.PauseTiming();
    bench.changeDevice();
    state.ResumeTiming();
    bench.view().updateInfo();
  }
}
BENCHMARK(updateInfo_afterDeviceChange)->Unit(benchmark::kMicrosecond);

void updateInfo(benchmark::State& state, double latitude, double longitude, double at) {
  Bench bench(latitude, longitude, at);
  for (auto _ : state) {
    bench.view().updateInfo();
    benchmark::DoNotOptimize(bench.view().report.strPhase.data());
  }
}
BENCHMARK_CAPTURE(updateInfo, London_fullMoonEvening, 51.509865, -0.118092, jan25)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(updateInfo, London_newMoonDay, 51.509865, -0.118092, mar10)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(updateInfo, London_midsummer, 51.509865, -0.118092, jun21)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(updateInfo, Tromso70N_midsummer, 70.0, 19.0, jun21)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(updateInfo, North89N_midsummer, 89.0, 0.0, jun21)->Unit(benchmark::kMicrosecond);

void setupNotifications(benchmark::State& state, std::int64_t notifyWhen, double at) {
  Bench bench(51.509865, -0.118092, at);
  bench.settings().setNotifyWhen(notifyWhen);
  for (auto _ : state) {
    bench.view().setupNotifications();
    benchmark::DoNotOptimize(bench.view().ncArray.size());
  }
}
BENCHMARK_CAPTURE(setupNotifications, London_entirePeriod, notifyWhen_EntirePeriod, jan25)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(setupNotifications, London_daysBefore, notifyWhen_DaysBefore, jan25)->Unit(benchmark::kMicrosecond);

// The pieces the rebuilds repeat, to see what dominates.
void phaseSearch(benchmark::State& state) {
  platform::DevicePin pin;
  pin.zone("Europe/London").now(jan25);
  const Skyreckon::DateTime start(2024, 1, 16, 0, 0, 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        Skyreckon::MoonPhase::compute().phase(Skyreckon::Phase::fullMoon).on(start).execute().distance);
  }
}
BENCHMARK(phaseSearch)->Unit(benchmark::kMicrosecond);

// The month's events: every phase instant of the chosen month and the next.
void monthEventsOfTwoMonths(benchmark::State& state) {
  Bench bench(51.509865, -0.118092, jan25);
  const Skyreckon::DateTime start(2024, 1, 1, 0, 0, 0), end(2024, 3, 1, 0, 0, 0);
  for (auto _ : state) {
    monthEvents().clear();
    bench.view().getMonthEvents(start, end);
    benchmark::DoNotOptimize(monthEvents().data());
  }
}
BENCHMARK(monthEventsOfTwoMonths)->Unit(benchmark::kMicrosecond);

void fullPeriodTest(benchmark::State& state) {
  platform::DevicePin pin;
  pin.zone("Europe/London").now(jan25);
  for (auto _ : state) benchmark::DoNotOptimize(isInFullPeriod(Date(jan25), 2));
}
BENCHMARK(fullPeriodTest)->Unit(benchmark::kMicrosecond);

void riseAndSetScans(benchmark::State& state, double latitude) {
  platform::DevicePin pin;
  pin.zone("Europe/London").now(jun21);
  for (auto _ : state) {
    auto moon = Skyreckon::MoonTimes::compute();
    moon.on(2024, 6, 21).at(std::vector<double>{latitude, 0.0});
    auto sun = Skyreckon::SunTimes::compute();
    sun.on(2024, 6, 21).at(std::vector<double>{latitude, 0.0});
    benchmark::DoNotOptimize(moon.execute().alwaysUp);
    benchmark::DoNotOptimize(sun.execute().alwaysUp);
  }
}
BENCHMARK_CAPTURE(riseAndSetScans, London, 51.5)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(riseAndSetScans, 70N, 70.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(riseAndSetScans, 89N, 89.0)->Unit(benchmark::kMicrosecond);

}  // namespace
