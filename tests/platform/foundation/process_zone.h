#pragma once
// This process's TZ set (or unset) for a test, as a user's environment sets
// it, and put back after, with the device following the process's zone again.

#include <time.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/foundation/device.h"

namespace tidewatch::platform::testing {

class ProcessTz {
 public:
  explicit ProcessTz(const std::optional<std::string>& tz) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    tz ? (void)::setenv("TZ", tz->c_str(), 1) : (void)::unsetenv("TZ");
  }
  ~ProcessTz() {
    saved_ ? (void)::setenv("TZ", saved_->c_str(), 1) : (void)::unsetenv("TZ");
    ::tzset();
    followMachineZone();
  }
  ProcessTz(const ProcessTz&) = delete;
  ProcessTz& operator=(const ProcessTz&) = delete;

 private:
  std::optional<std::string> saved_;
};

}  // namespace tidewatch::platform::testing
