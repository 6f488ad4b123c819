// A round of reminder scheduling with the real notification centre on a
// temporary queue file: everything removed, then 14 reminders added, as the
// main screen does after each change of the reminder preferences. And the
// opening of a preferences file of absurd size, which is set aside unread,
// and the cost of storing one preference.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "platform/foundation/device.h"
#include "platform/services/defaults_store.h"
#include "platform/services/notification_centre.h"

namespace {

using namespace tidewatch::platform;

constexpr double t0 = 1706140800;  // 2024-01-25 00:00 UTC
constexpr int kReminders = 14;

NotificationRequest reminder(int i) {
  return {"reminder-" + std::to_string(i),
          {"Full moon in 1 day", "Due on Thu 25 Jan 2024", "Lock up the wolves.", "/Sounds/howl1.wav"},
          CalendarTrigger::from(Date(t0 + 86400.0 * (i + 1)))};
}

void round(NotificationCentre& centre) {
  centre.removeAllPendingNotificationRequests();
  for (int i = 0; i < kReminders; ++i) centre.add(reminder(i), [](const auto&) {});
}

// The real centre on a temporary queue, on a pinned London day.
struct CentreRig {
  CentreRig() { pin.zone("Europe/London").locale("en_GB").now(t0); }
  DevicePin pin;
  QTemporaryDir dir;
  NotificationCentre centre{dir.filePath("reminders.json")};
};

// What the caller's (the UI) thread pays for one round.
void BM_SetupRoundOnTheCallersThread(benchmark::State& state) {
  CentreRig rig;
  NotificationCentre& centre = rig.centre;
  for (auto _ : state) {
    round(centre);
    state.PauseTiming();
    centre.waitForWrites();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SetupRoundOnTheCallersThread)->Unit(benchmark::kMicrosecond);

// One round until the queue file holds it durably: one locked, synced write.
void BM_SetupRoundUntilWritten(benchmark::State& state) {
  CentreRig rig;
  NotificationCentre& centre = rig.centre;
  for (auto _ : state) {
    round(centre);
    centre.waitForWrites();
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SetupRoundUntilWritten)->Unit(benchmark::kMillisecond);

// The same round written change by change, as each add used to be: 15 writes.
void BM_SetupRoundWrittenPerChange(benchmark::State& state) {
  CentreRig rig;
  NotificationCentre& centre = rig.centre;
  for (auto _ : state) {
    centre.removeAllPendingNotificationRequests();
    centre.waitForWrites();
    for (int i = 0; i < kReminders; ++i) {
      centre.add(reminder(i), [](const auto&) {});
      centre.waitForWrites();
    }
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SetupRoundWrittenPerChange)->Unit(benchmark::kMillisecond);

// An 8 MiB line: opened, found too large, copied aside (one line on standard error each time).
void BM_OpenAnAbsurdPreferencesFile(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("prefs.ini");
  {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("[General]\nhavePrefs=100\nx=" + QByteArray(8 << 20, 'x') + "\n");
  }
  for (auto _ : state) {
    DefaultsStore store(path);
    benchmark::DoNotOptimize(store.integerForKey(QStringLiteral("havePrefs")));
  }
}
BENCHMARK(BM_OpenAnAbsurdPreferencesFile)->Unit(benchmark::kMillisecond)->Iterations(5);

// One preference stored as a control assigns it: 24 keys written, on the
// caller's thread (0) or handed to the writing thread (1).
void BM_StorePreferences(benchmark::State& state) {
  QTemporaryDir dir;
  DefaultsStore store(dir.filePath("prefs.ini"));
  for (int i = 0; i < 24; ++i) store.setInteger(QStringLiteral("key%1").arg(i), i);
  int value = 0;
  for (auto _ : state) {
    store.setInteger(QStringLiteral("key0"), ++value);
    if (state.range(0) == 0) {
      benchmark::DoNotOptimize(store.synchronize());
    } else {
      store.synchronizeSoon();
    }
  }
  DefaultsStore::flushAll();
}
BENCHMARK(BM_StorePreferences)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The centre answers its completions through the event loop.
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
