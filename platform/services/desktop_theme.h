#pragma once
// The desktop's light or dark preference, read from the freedesktop settings
// portal (org.freedesktop.appearance color-scheme).

#include <QDBusConnection>
#include <cstdint>
#include <optional>

namespace tidewatch::platform {

enum class ColorScheme { light, dark };

// The portal's value: 1 prefers dark, 2 prefers light; 0 (no preference) and
// unknown values give nothing.
std::optional<ColorScheme> colorSchemeFromPortal(std::uint32_t value);

// Nothing when the bus is not connected, no portal answers, or the desktop has
// no preference. Blocks for at most a short timeout.
std::optional<ColorScheme> desktopColorScheme(const QDBusConnection& bus = QDBusConnection::sessionBus());

}  // namespace tidewatch::platform
