#include "platform/services/desktop_theme.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QMetaType>
#include <QVariant>

namespace tidewatch::platform {
namespace {

// Start-up waits for this; a missing portal answers at once, a hung one must not freeze the window.
constexpr int kTimeoutMs = 500;

std::optional<QVariant> readSetting(const QDBusConnection& bus, const QString& method) {
  QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                                     QStringLiteral("/org/freedesktop/portal/desktop"),
                                                     QStringLiteral("org.freedesktop.portal.Settings"), method);
  call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
  const QDBusMessage reply = bus.call(call, QDBus::Block, kTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
  return reply.arguments().constFirst();
}

}  // namespace

std::optional<ColorScheme> colorSchemeFromPortal(std::uint32_t value) {
  if (value == 1) return ColorScheme::dark;
  if (value == 2) return ColorScheme::light;
  return std::nullopt;
}

std::optional<ColorScheme> desktopColorScheme(const QDBusConnection& bus) {
  if (!bus.isConnected()) return std::nullopt;
  // ReadOne answers the value in one variant; older portals only have Read,
  // which wraps it in a second one.
  std::optional<QVariant> value = readSetting(bus, QStringLiteral("ReadOne"));
  if (!value) value = readSetting(bus, QStringLiteral("Read"));
  if (!value) return std::nullopt;
  for (int depth = 0; depth < 2 && value->userType() == qMetaTypeId<QDBusVariant>(); ++depth) {
    *value = qvariant_cast<QDBusVariant>(*value).variant();
  }
  if (value->typeId() != QMetaType::UInt) return std::nullopt;
  return colorSchemeFromPortal(value->toUInt());
}

}  // namespace tidewatch::platform
