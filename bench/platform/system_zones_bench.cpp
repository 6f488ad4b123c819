// Zones from the system's files: building one from its file (once per
// identifier and run), against ICU building one from its own data; the
// machine's zone from a link and from a copy, whose name is looked for in the
// zone folder; the look at the machine's zone each refresh makes; and
// reading an offset.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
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

// A version-1 file of `count` transitions an hour apart, alternating
// between two types: ICU's rule-based zone works transitions out with the
// square of their count, which the reader's bound of 2,000 keeps small.
std::string alternatingZone(std::uint32_t count) {
  const auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  std::string b = "TZif" + std::string(16, '\0');
  for (const std::uint32_t n : {0u, 0u, 0u, count, 2u, 8u}) b += be32(n);
  for (std::uint32_t i = 0; i < count; ++i) b += be32(946684800u + 3600u * i);
  for (std::uint32_t i = 0; i < count; ++i) b += static_cast<char>(i % 2);
  b += be32(0) + std::string{'\0', '\0'} + be32(3600) + std::string{'\1', '\4'} + std::string("AAA\0BBB\0", 8);
  return b;
}

void zoneFromTransitions(benchmark::State& state) {
  const std::string bytes = alternatingZone(static_cast<std::uint32_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(zoneFromTzif(bytes, "Bench/Alternating"));
}
BENCHMARK(zoneFromTransitions)->Arg(300)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void zoneFromIcuData(benchmark::State& state, const char* id) {
  for (auto _ : state) benchmark::DoNotOptimize(std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(id)));
}
BENCHMARK_CAPTURE(zoneFromIcuData, Europe_London, "Europe/London")->Unit(benchmark::kMicrosecond);

// The localtime file as a link to a zone's file, or as a copy of it: a copy
// is found among the zones of the locale's country (London's in en_GB), or
// by its rule's name (Etc/UTC's), else by walking the zone folder.
void machineZoneFromLocaltime(benchmark::State& state, const char* id, bool copy) {
  namespace fs = std::filesystem;
  const fs::path file = fs::temp_directory_path() / ("tidewatch-bench-localtime-" + std::to_string(::getpid()));
  fs::remove(file);
  const fs::path zone = fs::path(zoneFolder()) / id;
  if (copy) {
    fs::copy_file(zone, file);
  } else {
    fs::create_symlink(zone, file);
  }
  for (auto _ : state) benchmark::DoNotOptimize(readMachineZone({std::nullopt, file.string()}));
  fs::remove(file);
}
BENCHMARK_CAPTURE(machineZoneFromLocaltime, link_Europe_London, "Europe/London", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(machineZoneFromLocaltime, copy_Europe_London, "Europe/London", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(machineZoneFromLocaltime, copy_Etc_UTC, "Etc/UTC", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(machineZoneFromLocaltime, copy_America_Asuncion, "America/Asuncion", true)
    ->Unit(benchmark::kMicrosecond);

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
