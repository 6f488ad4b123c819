#pragma once
// The C library's reading of the system's zone files: the independent
// reference for local times. Header only, so the report's tests share it.

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace tidewatch::platform::testing {

struct LibcLocal {
  long offset;  // seconds east of UTC
  bool isDst;
  int year, month, day, hour, minute;  // month 1-12
};

// Sets TZ for its lifetime (restoring it after), the way the C library reads it.
class LibcZone {
 public:
  explicit LibcZone(const std::string& tz) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    ::setenv("TZ", tz.c_str(), 1);
    ::tzset();
  }
  ~LibcZone() {
    if (saved_) {
      ::setenv("TZ", saved_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  LibcZone(const LibcZone&) = delete;
  LibcZone& operator=(const LibcZone&) = delete;

  LibcLocal at(std::int64_t seconds) const {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    return {tm.tm_gmtoff, tm.tm_isdst > 0, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min};
  }

 private:
  std::optional<std::string> saved_;
};

}  // namespace tidewatch::platform::testing
