#pragma once

namespace tidewatch {

// value held within lower and upper: max(lower, min(value, upper)). Note the
// order: bounds first, value last (not std::clamp's). When lower > upper, and
// for a NaN value, the answer is lower.
template <typename T>
T clamp(const T& lower, const T& upper, const T& value) {
  const T& capped = upper < value ? upper : value;
  return capped >= lower ? capped : lower;
}

}  // namespace tidewatch
