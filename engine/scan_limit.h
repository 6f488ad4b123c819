#pragma once
// How far ahead the rise and set builders scan, in seconds.

#include <optional>

#include "engine/duration.h"

namespace Skyreckon {

// Absent, negative or non-finite throws illegalArgumentError.
double checkedLimit(std::optional<double> seconds);

template <typename T>
class ScanLimit {
 public:
  double limit() const { return limit_; }
  // A bad duration keeps the old limit.
  T& limit(std::optional<double> seconds) {
    limit_ = checkedLimit(seconds);
    return static_cast<T&>(*this);
  }
  T& oneDay() { return limit(Double::ofDays(1)); }
  T& fullCycle() { return limit(Double::ofDays(365)); }

 private:
  double limit_ = Double::ofDays(365);
};

}  // namespace Skyreckon
