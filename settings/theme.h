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

  // desktopScheme answers the desktop's own preference when the theme follows
  // it; by default what the portal last told, which never blocks.
  explicit Utilities(DesktopScheme desktopScheme = [] { return platform::DesktopTheme::shared().scheme(); });

  // Applies UserSettings::shared().theme() to the application palette. Following
  // the desktop takes its portal preference, else the platform's own palette.
  // Without a GUI application nothing happens.
  void overrideDisplayMode();

  // The scheme the last overrideDisplayMode put in force: the forced theme, else
  // the desktop's preference, else the lightness of the platform's own palette.
  platform::ColorScheme appliedScheme() const { return applied_; }

  std::optional<platform::ColorScheme> userInterfaceStyle = platform::ColorScheme::dark;

 private:
  DesktopScheme desktopScheme_;
  platform::ColorScheme applied_ = platform::ColorScheme::light;
};

}  // namespace tidewatch
