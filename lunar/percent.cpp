/*
 * Converts part / whole to a percentage clamped to 0..100, either as two decimals or as a whole
 * number.
 */
#include "lunar/percent.h"

#include <cmath>

#include "lunar/date_texts.h"

namespace tidewatch {
namespace {

double heldInRange(double p) {
  if (p < 0) p = 0;
  if (p > 100) p = 100;
  return std::isfinite(p) ? p : 0;  // NaN passes both tests
}

}  // namespace

// Part 5 of whole 0 gives infinity, which is held at 100.
double getPercentDouble(double part, double whole) { return roundTo2f(heldInRange(part / whole * 100)); }

std::int64_t getPercent(double part, double whole) {
  return static_cast<std::int64_t>(heldInRange(std::round(part / whole * 100)));
}

}  // namespace tidewatch
