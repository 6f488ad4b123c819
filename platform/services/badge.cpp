/*
 * Keeps the badge number in an atomic so any thread can read it. Each new number is sent as a
 * launcher-entry Update signal on the session bus, addressed by the application URI built from the
 * desktop file name.
 */
#include "platform/services/badge.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>
#include <atomic>

#include "platform/services/app_identity.h"

namespace tidewatch::platform {
namespace {

std::atomic<int> badgeNumber{0};

}  // namespace

void setApplicationIconBadgeNumber(int number) {
  badgeNumber = number;
  QDBusMessage signal =
      QDBusMessage::createSignal(QStringLiteral("/org/brightloom/Tidewatch/LauncherEntry"),
                                 QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
  const QVariantMap properties{{QStringLiteral("count"), QVariant::fromValue<qint64>(number)},
                               {QStringLiteral("count-visible"), number > 0}};
  signal << QStringLiteral("application://%1").arg(QLatin1String(desktopFileName)) << properties;
  // Without a session bus there is no launcher to tell; the number is still kept.
  QDBusConnection::sessionBus().send(signal);
}

int applicationIconBadgeNumber() { return badgeNumber; }

}  // namespace tidewatch::platform
