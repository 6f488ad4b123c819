#pragma once
// The version texts shown to the user, from the build's project version.

#include <QString>
#include <optional>

namespace tidewatch {

struct UIApplication {
  // "major.minor", else "x.x".
  static QString release();
  // The patch number, else "x".
  static QString build();
  // release(), ".", build().
  static QString version();
};

// The version from its two parts; a missing part reads as its placeholder.
QString versionText(const std::optional<QString>& release, const std::optional<QString>& build);

}  // namespace tidewatch
