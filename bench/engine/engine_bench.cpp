// The engine's jobs side by side with the same jobs done with Swiss Ephemeris.

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <cmath>
#include <vector>

#include "engine/skyreckon.h"

namespace {

using namespace Skyreckon;

constexpr double londonLat = 51.509865;
constexpr double londonLng = -0.118092;
constexpr double jan25 = 1706140800;  // 2024-01-25 00:00:00 UTC
constexpr double jun21 = 1718928000;  // 2024-06-21 00:00:00 UTC

// Each start instant is built in ICU's GMT zone, so every date below is read as UTC.
DateTime utcAt(double seconds) { return DateTime(seconds, *icu::TimeZone::getGMT()); }

// 86400 seconds per day, plus 2440587.5, the Julian day of 1970-01-01 00:00 UT; for example, jan25
// gives 19747 days, so 2460334.5.
double julianDayUt(double seconds) { return seconds / 86400 + 2440587.5; }

// Start instants spread over a year, so a search does not always start at the same phase.
std::vector<DateTime> starts() {
  std::vector<DateTime> out;
  // The last start lands 63 × 5.7 = 359.1 days after jan25.
  for (int i = 0; i < 64; ++i) out.push_back(utcAt(jan25 + i * 5.7 * 86400));
  return out;
}

void engineFullMoonSearch(benchmark::State& state) {
  const auto from = starts();
  std::size_t i = 0;
  for (auto _ : state) {
    // i++ % from.size() cycles through the 64 starts in order, wrapping back to the first.
    const MoonPhase p = MoonPhase::compute().phase(Phase::fullMoon).on(from[i++ % from.size()]).execute();
    benchmark::DoNotOptimize(p.dateTime.timeIntervalSince1970);
  }
}
BENCHMARK(engineFullMoonSearch);

void engineMoonPosition(benchmark::State& state) {
  const auto from = starts();
  // The builder is set up once; inside the loop only its instant changes.
  auto b = MoonPosition::compute().at(londonLat, londonLng);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(b.on(from[i++ % from.size()]).execute().azimuth);
}
BENCHMARK(engineMoonPosition);

void engineIllumination(benchmark::State& state) {
  const auto from = starts();
  auto b = MoonIllumination::compute();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(b.on(from[i++ % from.size()]).execute().fraction);
}
BENCHMARK(engineIllumination);

void engineLondonMoonTimes(benchmark::State& state) {
  // Each iteration repeats the same day and place, so no result differs between iterations.
  const auto b = MoonTimes::compute().on(utcAt(jan25)).at({londonLat, londonLng});
  for (auto _ : state) benchmark::DoNotOptimize(b.execute().rise);
}
BENCHMARK(engineLondonMoonTimes);

void engineLondonSunTimes(benchmark::State& state) {
  const auto b = SunTimes::compute().on(utcAt(jan25)).at({londonLat, londonLng});
  for (auto _ : state) benchmark::DoNotOptimize(b.execute().rise);
}
BENCHMARK(engineLondonSunTimes);

// Midnight sun: the scan runs on until the first sunset in late July.
void engineSunAt70NorthOn21June(benchmark::State& state) {
  const auto b = SunTimes::compute().on(utcAt(jun21)).at(70, 20);
  for (auto _ : state) benchmark::DoNotOptimize(b.execute().set);
}
BENCHMARK(engineSunAt70NorthOn21June);

// A new instant each time: Swiss Ephemeris keeps the last result per body.
void sweMoonPosition(benchmark::State& state) {
  const auto from = starts();
  double xx[6];
  char error[AS_MAXCH];
  std::size_t i = 0;
  for (auto _ : state) {
    // With flag 0, xx[0] receives the Moon's ecliptic longitude in degrees; the error text is not
    // checked.
    swe_calc_ut(julianDayUt(from[i++ % from.size()].timeIntervalSince1970), SE_MOON, 0, xx, error);
    benchmark::DoNotOptimize(xx[0]);
  }
}
BENCHMARK(sweMoonPosition);

void sweLondonMoonrise(benchmark::State& state) {
  const double jd = julianDayUt(jan25);
  // Swiss Ephemeris expects longitude first, then latitude, then altitude in metres.
  double geopos[3] = {londonLng, londonLat, 0};
  char error[AS_MAXCH];
  for (auto _ : state) {
    double rise = 0;
    // The null star name selects a planet by number, and the rise is written as a Julian day in
    // UT.
    swe_rise_trans(jd, SE_MOON, nullptr, 0, SE_CALC_RISE, geopos, 0, 0, &rise, error);
    benchmark::DoNotOptimize(rise);
  }
}
BENCHMARK(sweLondonMoonrise);

// Elongation minus 180 degrees, in (-180, 180].
double sweFromFull(double jd) {
  double moon[6], sun[6];
  char error[AS_MAXCH];
  swe_calc_ut(jd, SE_MOON, 0, moon, error);
  swe_calc_ut(jd, SE_SUN, 0, sun, error);
  // Example: Moon at 10 and Sun at 200 give -370, and the remainder of -370 by 360 is -10, so the
  // Moon is 10 degrees short of full.
  return std::remainder(moon[0] - sun[0] - 180, 360);
}

// Day steps until the elongation passes 180 degrees, then halving to one second.
void sweFullMoonSearch(benchmark::State& state) {
  const auto from = starts();
  std::size_t i = 0;
  for (auto _ : state) {
    double lo = julianDayUt(from[i++ % from.size()].timeIntervalSince1970);
    double flo = sweFromFull(lo);
    double hi = lo + 1;
    double fhi = sweFromFull(hi);
    // Only a rise through zero counts; the jump from near 180 to near -180 at new moon is a fall,
    // so it is passed over.
    while (!(flo < 0 && fhi >= 0)) {
      lo = hi;
      flo = fhi;
      hi += 1;
      fhi = sweFromFull(hi);
    }
    // A one-day bracket needs 17 halvings to shrink below one second, since 86400 / 2^17 ≈ 0.66.
    while ((hi - lo) * 86400 > 1) {
      const double mid = (lo + hi) / 2;
      // Keeps sweFromFull(lo) < 0 <= sweFromFull(hi), so the crossing stays inside the bracket.
      if (sweFromFull(mid) < 0)
        lo = mid;
      else
        hi = mid;
    }
    benchmark::DoNotOptimize(hi);
  }
}
BENCHMARK(sweFullMoonSearch);

}  // namespace
