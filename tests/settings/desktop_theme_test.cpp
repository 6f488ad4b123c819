/*
 * Starts a private dbus-daemon with an object answering the portal Settings interface on its own
 * thread, and checks desktopColorScheme and DesktopTheme against it. A one-shot read works whether
 * the portal has ReadOne or only the older Read, and no portal or no bus means no preference.
 * DesktopTheme starts without waiting, reports its first answer through changed, then follows
 * SettingChanged signals, ignoring keys other than color-scheme.
 */
#include "platform/services/desktop_theme.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>

#include "tests/support/child_group.h"

namespace tidewatch::platform {
namespace {

// A stand-in for the desktop portal's settings interface. ReadOne answers the
// value in a variant; Read, the older method, in a variant inside a variant.
class FakePortal : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

 public:
  // Atomic because the test thread sets these while the server thread reads them in the slots.
  std::atomic<bool> hasReadOne{true};
  std::atomic<uint> colorScheme{0};

 public slots:
  QDBusVariant ReadOne(const QString& group, const QString& key) {
    if (!hasReadOne) {
      // Answers as a portal without ReadOne would, so the client has to fall back to Read.
      sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("no ReadOne here"));
      return {};
    }
    return answer(group, key);
  }
  QDBusVariant Read(const QString& group, const QString& key) {
    const QDBusVariant inner = answer(group, key);
    // Only a valid answer sent over D-Bus is wrapped a second time; an error reply is left as the
    // empty result from answer.
    return calledFromDBus() && inner.variant().isValid() ? QDBusVariant(QVariant::fromValue(inner)) : inner;
  }

 private:
  QDBusVariant answer(const QString& group, const QString& key) {
    if (group != QStringLiteral("org.freedesktop.appearance") || key != QStringLiteral("color-scheme")) {
      sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such setting"));
      return {};
    }
    // The cases below expect 1 to read as dark, 2 as light, and 0 as no preference.
    return QDBusVariant(static_cast<uint>(colorScheme));
  }
};

// A private session bus with the fake portal on it, served from its own thread
// because the portal read blocks the calling one.
class PortalBus : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed";
    // Its socket in a folder of the test's, which goes even when the bus is killed.
    ASSERT_TRUE(busFolder_.isValid());
    bus_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                        QStringLiteral("--address=unix:dir=") + busFolder_.path()});
    ASSERT_TRUE(bus_.waitForStarted());
    // Waits until the daemon prints its address, which --print-address=1 writes to standard
    // output.
    while (!bus_.canReadLine() && bus_.waitForReadyRead()) {
    }
    address_ = QString::fromUtf8(bus_.readLine()).trimmed();
    ASSERT_FALSE(address_.isEmpty());

    serverThread_.start();
    // The portal is moved to the server thread so that its slots run there while the test thread
    // is blocked in a read.
    portal_.moveToThread(&serverThread_);
    QDBusConnection server = QDBusConnection::connectToBus(address_, QStringLiteral("tidewatch-portal"));
    ASSERT_TRUE(server.isConnected());
    ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal_,
                                      QDBusConnection::ExportAllSlots));
  }

  // Both connections are closed before the server thread stops, and the daemon is killed last.
  void TearDown() override {
    QDBusConnection::disconnectFromBus(QStringLiteral("tidewatch-client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("tidewatch-portal"));
    serverThread_.quit();
    serverThread_.wait();
    if (bus_.state() != QProcess::NotRunning) {
      bus_.kill();
      bus_.waitForFinished();
    }
  }

  QDBusConnection client() { return QDBusConnection::connectToBus(address_, QStringLiteral("tidewatch-client")); }

  QTemporaryDir busFolder_;
  QProcess bus_;
  testing::ChildGroup busGroup_{bus_};
  QString address_;
  QThread serverThread_;
  FakePortal portal_;
};

TEST_F(PortalBus, ReadsTheDesktopPreferenceWithEitherMethod) {
  struct Case {
    bool hasReadOne;
    uint value;
    std::optional<ColorScheme> want;
  };
  const Case cases[] = {
      {true, 1, ColorScheme::dark},  {true, 2, ColorScheme::light},  {true, 0, std::nullopt},
      {false, 1, ColorScheme::dark}, {false, 2, ColorScheme::light}, {false, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    portal_.hasReadOne = c.hasReadOne;
    portal_.colorScheme = c.value;
    // Each case opens a fresh client call, so a change to hasReadOne takes effect on the next
    // read.
    EXPECT_EQ(desktopColorScheme(client()), c.want) << "ReadOne " << c.hasReadOne << ", value " << c.value;
  }
}

TEST_F(PortalBus, NoPortalOnTheBusMeansNoPreference) {
  // With the portal's connection gone, the service name is no longer on the bus.
  QDBusConnection::disconnectFromBus(QStringLiteral("tidewatch-portal"));
  EXPECT_EQ(desktopColorScheme(client()), std::nullopt);
}

// The portal announces a change as a signal from its connection on the bus.
void announce(const QString& key, uint value) {
  QDBusMessage signal =
      QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                 QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
  signal << QStringLiteral("org.freedesktop.appearance") << key << QVariant::fromValue(QDBusVariant(value));
  QDBusConnection(QStringLiteral("tidewatch-portal")).send(signal);
}

TEST_F(PortalBus, TheDesktopThemeIsAnsweredLaterAndFollowsTheDesktop) {
  for (const bool hasReadOne : {true, false}) {
    SCOPED_TRACE(hasReadOne ? "ReadOne" : "Read");
    portal_.hasReadOne = hasReadOne;
    portal_.colorScheme = 1;
    DesktopTheme theme;
    QSignalSpy changed(&theme, &DesktopTheme::changed);
    // start receives a factory for the connection rather than a connection.
    theme.start([this] { return client(); });
    EXPECT_EQ(theme.scheme(), std::nullopt) << "start must not wait for the portal";
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(theme.scheme(), ColorScheme::dark);

    announce(QStringLiteral("color-scheme"), 2);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(theme.scheme(), ColorScheme::light);

    // Another setting, or no preference any more.
    announce(QStringLiteral("accent-color"), 1);
    announce(QStringLiteral("color-scheme"), 0);
    ASSERT_TRUE(changed.wait(5000));
    // Three signals: the first answer, the change to light, and the change to none; the
    // accent-color signal added none.
    EXPECT_EQ(changed.size(), 3);
    EXPECT_EQ(theme.scheme(), std::nullopt);
    // Closing the named client lets the next pass open a fresh connection under the same name.
    QDBusConnection::disconnectFromBus(QStringLiteral("tidewatch-client"));
  }
}

// Without a bus nothing is subscribed or read, and nothing waits for it.
TEST(DesktopTheme, WithoutABusTheThemeStaysUnknown) {
  DesktopTheme theme;
  QSignalSpy changed(&theme, &DesktopTheme::changed);
  // No connection by this name was ever opened, so the factory returns a disconnected connection.
  theme.start([] { return QDBusConnection(QStringLiteral("tidewatch-nowhere")); });
  EXPECT_FALSE(changed.wait(200));
  EXPECT_EQ(theme.scheme(), std::nullopt);
}

}  // namespace
}  // namespace tidewatch::platform

#include "desktop_theme_test.moc"
