/*
 * Checks that a badge number set reads back and reaches the desktop launcher as a D-Bus Update
 * signal naming the app's desktop file, with its count and a visibility flag that is false for
 * zero.
 */
#include "platform/services/badge.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QSignalSpy>
#include <QVariantMap>

namespace tidewatch::platform {
namespace {

class LauncherListener : public QObject {
  Q_OBJECT
 public:
  // A named connection of its own hears Update from any sender and path on the session bus; the
  // destructor closes that named connection.
  LauncherListener() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "launcher")) {
    bus_.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"),
                 this, SLOT(update(QString, QVariantMap)));
  }
  ~LauncherListener() override { QDBusConnection::disconnectFromBus("launcher"); }

 signals:
  void updated(const QString& appUri, const QVariantMap& properties);

 private slots:
  void update(const QString& appUri, const QVariantMap& properties) { emit updated(appUri, properties); }

 private:
  QDBusConnection bus_;
};

TEST(Badge, TheLauncherHearsTheCountForOurDesktopFile) {
  LauncherListener launcher;
  QSignalSpy updates(&launcher, &LauncherListener::updated);
  const struct {
    int number;
    bool visible;
  } cases[] = {{5, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    // Cleared each round, so updates[0] is the signal for this number and not the one before.
    updates.clear();
    setApplicationIconBadgeNumber(c.number);
    EXPECT_EQ(applicationIconBadgeNumber(), c.number);
    ASSERT_TRUE(updates.wait(10000));
    EXPECT_EQ(updates[0][0].toString(), "application://org.brightloom.Tidewatch.desktop");
    const QVariantMap properties = updates[0][1].toMap();
    EXPECT_EQ(properties.value("count").toLongLong(), c.number);
    EXPECT_EQ(properties.value("count-visible").toBool(), c.visible);
  }
}

}  // namespace
}  // namespace tidewatch::platform

#include "badge_test.moc"
