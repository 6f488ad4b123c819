// Zones from the system's files: building one from its file (once per
// identifier and run), against ICU building one from its own data; the
// look at the machine's zone each refresh makes; and reading an offset.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/foundation/device.h"
#include "platform/foundation/system_zones.h"

namespace {

using namespace tidewatch::platform;

void zoneFromItsFile(benchmark::State& state, const char* id) {
  for (auto _ : state) benchmark::DoNotOptimize(systemZone(id));
}
BENCHMARK_CAPTURE(zoneFromItsFile, Europe_London, "Europe/London")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(zoneFromItsFile, America_Mexico_City, "America/Mexico_City")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(zoneFromItsFile, Asia_Gaza, "Asia/Gaza")->Unit(benchmark::kMicrosecond);

void zoneFromIcuData(benchmark::State& state, const char* id) {
  for (auto _ : state) benchmark::DoNotOptimize(std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(id)));
}
BENCHMARK_CAPTURE(zoneFromIcuData, Europe_London, "Europe/London")->Unit(benchmark::kMicrosecond);

// The check each refresh of the report makes.
void followMachineZone_unchanged(benchmark::State& state) {
  DevicePin pin;
  pin.machineZone({std::nullopt, "/etc/localtime"});
  zone();  // read once, as at start-up
  for (auto _ : state) benchmark::DoNotOptimize(followMachineZone());
}
BENCHMARK(followMachineZone_unchanged)->Unit(benchmark::kMicrosecond);

void offsetAt(benchmark::State& state, bool fromFile) {
  const std::shared_ptr<const icu::TimeZone> zone =
      fromFile ? std::shared_ptr<const icu::TimeZone>(systemZone("Europe/London"))
               : std::shared_ptr<const icu::TimeZone>(icu::TimeZone::createTimeZone("Europe/London"));
  // Instants 7 hours apart through 1970 to 2030, the years of the listed changes.
  constexpr double kFirst = 0, kLast = 1893456000000.0, kStep = 3600000.0 * 7;
  double ms = kFirst;
  for (auto _ : state) {
    std::int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone->getOffset(ms, false, raw, dst, status);
    benchmark::DoNotOptimize(raw + dst);
    ms = ms + kStep < kLast ? ms + kStep : kFirst;
  }
}
BENCHMARK_CAPTURE(offsetAt, fromFile, true);
BENCHMARK_CAPTURE(offsetAt, fromIcuData, false);

}  // namespace

BENCHMARK_MAIN();
