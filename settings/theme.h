#pragma once
// The saved colour theme applied to the running application: 1 light, 2 dark,
// anything else follows the desktop.

#include <QPalette>
#include <QtGlobal>
#include <functional>
#include <optional>

#include "platform/services/desktop_theme.h"

namespace tidewatch {

// The scheme a theme value forces; nothing for "follow the desktop" (0 and any unknown value).
std::optional<platform::ColorScheme> styleForTheme(qint64 theme);

// The application palette of a scheme.
QPalette paletteFor(platform::ColorScheme scheme);

class Utilities {
 public:
  using DesktopScheme = std::function<std::optional<platform::ColorScheme>()>;

  // desktopScheme answers the desktop's own preference when the theme follows it.
  explicit Utilities(DesktopScheme desktopScheme = [] { return platform::desktopColorScheme(); });

  // Applies UserSettings::shared().theme() to the application palette. Following
  // the desktop takes its portal preference, else the platform's own palette.
  // Without a GUI application nothing happens.
  void overrideDisplayMode();

  std::optional<platform::ColorScheme> userInterfaceStyle = platform::ColorScheme::dark;

 private:
  DesktopScheme desktopScheme_;
};

}  // namespace tidewatch
