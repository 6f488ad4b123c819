#pragma once
// The C library's reading of the system's zone files, the independent
// reference for local times, and a scratch localtime file for reading the
// machine's zone. Header only, so the report's tests share it.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/foundation/system_zones.h"

namespace tidewatch::platform::testing {

struct LibcLocal {
  long offset;  // seconds east of UTC
  bool isDst;
  std::string abbreviation;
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
    return {tm.tm_gmtoff, tm.tm_isdst > 0, tm.tm_zone != nullptr ? tm.tm_zone : ""};
  }

 private:
  std::optional<std::string> saved_;
};

// Sets TZDIR, the folder of the zone files, for its lifetime.
class ZoneFolderPin {
 public:
  explicit ZoneFolderPin(const std::string& folder) {
    if (const char* old = std::getenv("TZDIR")) saved_ = old;
    ::setenv("TZDIR", folder.c_str(), 1);
  }
  ~ZoneFolderPin() { saved_ ? (void)::setenv("TZDIR", saved_->c_str(), 1) : (void)::unsetenv("TZDIR"); }
  ZoneFolderPin(const ZoneFolderPin&) = delete;
  ZoneFolderPin& operator=(const ZoneFolderPin&) = delete;

 private:
  std::optional<std::string> saved_;
};

// A scratch folder's localtime file: a link to a zone file, or a copy of one.
class ScratchLocaltime {
 public:
  ScratchLocaltime()
      : path_(std::filesystem::temp_directory_path() / ("tidewatch-localtime-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~ScratchLocaltime() { std::filesystem::remove_all(path_); }
  ScratchLocaltime(const ScratchLocaltime&) = delete;
  ScratchLocaltime& operator=(const ScratchLocaltime&) = delete;

  std::string file() const { return (path_ / "localtime").string(); }
  void linkTo(const std::string& id) const {
    std::filesystem::remove(file());
    std::filesystem::create_symlink(std::filesystem::path(zoneFolder()) / id, file());
  }
  void copyOf(const std::string& id) const {
    std::filesystem::remove(file());
    std::filesystem::copy_file(std::filesystem::path(zoneFolder()) / id, file());
  }

 private:
  std::filesystem::path path_;
};

}  // namespace tidewatch::platform::testing
