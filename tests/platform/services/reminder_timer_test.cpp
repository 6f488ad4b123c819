#include "platform/services/reminder_timer.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <iostream>
#include <sstream>

#include "notification_server_fixture.h"
#include "platform/foundation/device.h"
#include "platform/services/notification_centre.h"
#include "platform/services/notification_queue.h"
#include "systemd_manager_fixture.h"

namespace tidewatch::platform {
namespace {

using tidewatch::testing::FakeNotificationServer;
using tidewatch::testing::FakeSystemdManager;

const QString timerFile = QString::fromLatin1(ReminderTimer::timerUnit);
const QString serviceFile = QString::fromLatin1(ReminderTimer::serviceUnit);

void settle(ReminderTimer& timer) {
  if (!timer.busy()) return;
  QSignalSpy settled(&timer, &ReminderTimer::settled);
  ASSERT_TRUE(settled.wait(10000));
}

QString readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Wall-clock fields in Europe/London, where the tests run.
Date london(int year, int month, int day, int hour, int minute) {
  return *CalendarTrigger{year, month, day, hour, minute, 0}.nextTriggerDate();
}

// Wall-clock fields in Europe/London, read when the test has pinned the zone.
using Fields = std::optional<CalendarTrigger>;

struct ArmCase {
  const char* name;
  std::vector<Fields> arms;
  QStringList calls;
  const char* onCalendar;  // nullptr: no units left
};

void PrintTo(const ArmCase& c, std::ostream* os) { *os << c.name; }

class ReminderTimerArming : public ::testing::TestWithParam<ArmCase> {};

TEST_P(ReminderTimerArming, AsksTheUserManagerForTheNextTriggerOnly) {
  DevicePin pin;
  pin.zone("Europe/London").locale("en_US").now(london(2024, 6, 1, 12, 0).timeIntervalSince1970());
  QTemporaryDir dir;
  const QString units = dir.filePath(QStringLiteral("systemd/user"));
  FakeSystemdManager manager(units);
  // A companion path that needs quoting in a unit's command line.
  ReminderTimer timer(units, QStringLiteral("/opt/moon 100%/tidewatch-reminders"), QDBusConnection::sessionBus());
  for (const auto& fields : GetParam().arms) {
    timer.arm(fields ? fields->nextTriggerDate() : std::nullopt);
    settle(timer);
  }

  EXPECT_EQ(manager.calls(), GetParam().calls);
  if (GetParam().onCalendar) {
    const QString text = readFile(units + QLatin1Char('/') + timerFile);
    EXPECT_TRUE(text.contains(QStringLiteral("\nOnCalendar=%1\n").arg(QLatin1String(GetParam().onCalendar))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nPersistent=true\n")));
    EXPECT_EQ(manager.startedTimerText(), text);
    EXPECT_TRUE(readFile(units + QLatin1Char('/') + serviceFile)
                    .contains(QStringLiteral("\nExecStart=\"/opt/moon 100%%/tidewatch-reminders\"\n")));
  } else {
    EXPECT_FALSE(QFile::exists(units + QLatin1Char('/') + timerFile));
    EXPECT_FALSE(QFile::exists(units + QLatin1Char('/') + serviceFile));
  }
}

const QString enable = QStringLiteral("EnableUnitFiles tidewatch-reminders.timer");
const QString reload = QStringLiteral("Reload");
const QString restart = QStringLiteral("RestartUnit tidewatch-reminders.timer");
const QString stop = QStringLiteral("StopUnit tidewatch-reminders.timer");
const QString disable = QStringLiteral("DisableUnitFiles tidewatch-reminders.timer");

INSTANTIATE_TEST_SUITE_P(
    Cases, ReminderTimerArming,
    ::testing::Values(
        // British Summer Time: the timer runs in UTC, an hour behind.
        ArmCase{
            "Armed", {CalendarTrigger{2024, 7, 1, 21, 30, 0}}, {enable, reload, restart}, "2024-07-01 20:30:00 UTC"},
        ArmCase{"ArmedInWinter",
                {CalendarTrigger{2024, 12, 1, 21, 30, 0}},
                {enable, reload, restart},
                "2024-12-01 21:30:00 UTC"},
        ArmCase{"MovedToAnEarlierReminder",
                {CalendarTrigger{2024, 7, 1, 21, 30, 0}, CalendarTrigger{2024, 6, 20, 8, 0, 0}},
                {enable, reload, restart, enable, reload, restart},
                "2024-06-20 07:00:00 UTC"},
        ArmCase{"SameTriggerAsksOnce",
                {CalendarTrigger{2024, 7, 1, 21, 30, 0}, CalendarTrigger{2024, 7, 1, 21, 30, 0}},
                {enable, reload, restart},
                "2024-07-01 20:30:00 UTC"},
        // Still queued although due (the server refused it): tried a minute on.
        ArmCase{"DueRetriedInAMinute",
                {CalendarTrigger{2024, 6, 1, 11, 0, 0}},
                {enable, reload, restart},
                "2024-06-01 11:01:00 UTC"},
        ArmCase{"DisarmedWhenTheQueueEmpties",
                {CalendarTrigger{2024, 7, 1, 21, 30, 0}, Fields()},
                {enable, reload, restart, stop, disable, reload},
                nullptr},
        ArmCase{"NeverArmedAsksNothing", {Fields()}, {}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// As the report refreshes its reminders: clear the queue, then add each one.
TEST(ReminderTimer, AClearAndRefillArmsOnceForTheLastState) {
  DevicePin pin;
  pin.zone("Europe/London").locale("en_US").now(london(2024, 6, 1, 12, 0).timeIntervalSince1970());
  QTemporaryDir dir;
  const QString units = dir.filePath(QStringLiteral("systemd/user"));
  FakeSystemdManager manager(units);
  ReminderTimer timer(units, QStringLiteral("/usr/bin/tidewatch-reminders"), QDBusConnection::sessionBus());
  timer.arm(london(2024, 7, 1, 21, 30));
  settle(timer);
  timer.arm(std::nullopt);
  timer.arm(london(2024, 7, 3, 21, 30));
  timer.arm(london(2024, 7, 2, 21, 30));
  settle(timer);

  EXPECT_EQ(manager.calls(), QStringList({enable, reload, restart, enable, reload, restart}));
  EXPECT_TRUE(manager.startedTimerText().contains(QStringLiteral("\nOnCalendar=2024-07-02 20:30:00 UTC\n")));
}

TEST(ReminderTimer, ArmsForTheEarliestOfTheRequests) {
  DevicePin pin;
  pin.zone("Europe/London").locale("en_US");
  std::vector<NotificationRequest> requests(3);
  requests[0].trigger = {2024, 7, 2, 9, 0, 0};
  requests[1].trigger = {2024, 7, 1, 21, 30, 0};
  requests[2].trigger = {2024, 13, 1, 0, 0, 0};  // no date: never fires
  EXPECT_EQ(ReminderTimer::nextTrigger(requests), london(2024, 7, 1, 21, 30));
  EXPECT_EQ(ReminderTimer::nextTrigger({}), std::nullopt);
}

TEST(ReminderTimer, WithoutAUserManagerSaysSoOnceAndWritesNothing) {
  DevicePin pin;
  pin.zone("Europe/London").locale("en_US").now(london(2024, 6, 1, 12, 0).timeIntervalSince1970());
  QTemporaryDir dir;
  const QString units = dir.filePath(QStringLiteral("systemd/user"));
  ReminderTimer timer(units, QStringLiteral("/usr/bin/tidewatch-reminders"), QDBusConnection::sessionBus());
  std::ostringstream err;
  std::streambuf* const old = std::cerr.rdbuf(err.rdbuf());
  timer.arm(london(2024, 7, 1, 21, 30));
  settle(timer);
  timer.arm(london(2024, 7, 2, 21, 30));
  settle(timer);
  std::cerr.rdbuf(old);

  EXPECT_EQ(err.str(),
            "Reminders: no systemd user manager on the session bus; reminders arrive only while Tidewatch runs\n");
  EXPECT_FALSE(QDir(units).exists());
}

// The user's folders while it lives. They are the same for the whole test
// program: the user's timer keeps the unit folder it was made with.
class UsersFolders {
 public:
  UsersFolders() {
    qputenv("XDG_DATA_HOME", home().filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home().filePath(QStringLiteral("config")).toUtf8());
  }
  ~UsersFolders() {
    qputenv("XDG_DATA_HOME", data_);
    qputenv("XDG_CONFIG_HOME", config_);
  }
  QString units() const { return home().filePath(QStringLiteral("config/systemd/user")); }

 private:
  static const QTemporaryDir& home() {
    static const QTemporaryDir dir;
    return dir;
  }
  QByteArray data_ = qgetenv("XDG_DATA_HOME");
  QByteArray config_ = qgetenv("XDG_CONFIG_HOME");
};

// The program's own centre on the user's queue: adding a reminder arms the
// user's timer, and removing them all (reminders switched off) disarms it.
TEST(ReminderTimer, TheUsersQueueArmsAndDisarmsTheUsersTimer) {
  DevicePin pin;
  pin.zone("Europe/London").locale("en_US").now(london(2024, 6, 1, 12, 0).timeIntervalSince1970());
  const UsersFolders user;
  const QString units = user.units();
  FakeSystemdManager manager(units);
  NotificationCentre centre;
  NotificationRequest request;
  request.identifier = "full";
  request.trigger = {2024, 7, 1, 21, 30, 0};
  centre.add(request);
  // The centre writes on a worker; the arming then comes back through the event loop.
  centre.waitForWrites();
  QCoreApplication::processEvents();
  settle(ReminderTimer::current());
  EXPECT_EQ(manager.calls(), QStringList({enable, reload, restart}));
  EXPECT_TRUE(manager.startedTimerText().contains(QStringLiteral("\nOnCalendar=2024-07-01 20:30:00 UTC\n")));

  centre.removeAllPendingNotificationRequests();
  centre.waitForWrites();
  QCoreApplication::processEvents();
  settle(ReminderTimer::current());
  EXPECT_EQ(manager.calls(), QStringList({enable, reload, restart, stop, disable, reload}));
  EXPECT_FALSE(QFile::exists(units + QLatin1Char('/') + timerFile));
}

struct LeftUnitCase {
  const char* name;
  const char* companion;  // what the service left behind runs; %1: an existing folder
  bool pending;           // whether the queue holds a reminder
  QStringList calls;
  bool unitsKept;
};

void PrintTo(const LeftUnitCase& c, std::ostream* os) { *os << c.name; }

class LeftUnits : public ::testing::TestWithParam<LeftUnitCase> {};

// The program starts with units that an earlier install left: a service that
// runs a companion that is gone is written again naming this program's own
// companion, or taken away with its timer when nothing is pending; one that
// runs an existing companion (another install's) is left alone.
TEST_P(LeftUnits, AreWrittenAgainOrRemovedWhenTheirCompanionIsGone) {
  const LeftUnitCase& c = GetParam();
  DevicePin pin;
  pin.zone("Europe/London").locale("en_US").now(london(2024, 6, 1, 12, 0).timeIntervalSince1970());
  const UsersFolders user;
  // Another install's companion, alive.
  QTemporaryDir other;
  QDir().mkpath(other.filePath(QStringLiteral("moon 100%")));
  QFile otherCompanion(other.filePath(QStringLiteral("moon 100%/tidewatch-reminders")));
  ASSERT_TRUE(otherCompanion.open(QIODevice::WriteOnly));
  otherCompanion.write("#!/bin/sh\n");
  otherCompanion.close();
  otherCompanion.setPermissions(otherCompanion.permissions() | QFileDevice::ExeOwner);
  const QString left = QString::fromLatin1(c.companion).replace(QStringLiteral("%1"), other.path());
  // The queue first: its write tries to arm the timer, and finds no user manager yet.
  NotificationCentre centre;
  centre.removeAllPendingNotificationRequests();
  if (c.pending) centre.add({"full", {}, {2024, 7, 1, 21, 30, 0}});
  centre.waitForWrites();
  QCoreApplication::processEvents();
  settle(ReminderTimer::current());
  ReminderTimer earlier(user.units(), left, QDBusConnection::sessionBus());
  QDir().mkpath(user.units());
  QFile service(user.units() + QLatin1Char('/') + serviceFile);
  ASSERT_TRUE(service.open(QIODevice::WriteOnly));
  service.write(earlier.serviceText().toUtf8());
  service.close();
  QFile timer(user.units() + QLatin1Char('/') + timerFile);
  ASSERT_TRUE(timer.open(QIODevice::WriteOnly));
  timer.write(earlier.timerText(london(2024, 6, 20, 8, 0)).toUtf8());
  timer.close();
  FakeSystemdManager manager(user.units());

  centre.start();
  centre.waitForWrites();
  QCoreApplication::processEvents();
  settle(ReminderTimer::current());

  EXPECT_EQ(manager.calls(), c.calls);
  const QString text = readFile(user.units() + QLatin1Char('/') + serviceFile);
  if (!c.unitsKept) {
    EXPECT_FALSE(QFile::exists(user.units() + QLatin1Char('/') + timerFile));
    EXPECT_EQ(text, QString());
  } else if (c.calls.isEmpty()) {
    EXPECT_EQ(text, earlier.serviceText());
  } else {
    EXPECT_TRUE(text.contains(QStringLiteral("\nExecStart=\"%1\"\n").arg(QStringLiteral(TIDEWATCH_COMPANION))))
        << text.toStdString();
    EXPECT_TRUE(manager.startedTimerText().contains(QStringLiteral("\nOnCalendar=2024-07-01 20:30:00 UTC\n")));
  }
  centre.removeAllPendingNotificationRequests();
  centre.waitForWrites();
  QCoreApplication::processEvents();
  settle(ReminderTimer::current());
  for (const QString& name : {timerFile, serviceFile}) QFile::remove(user.units() + QLatin1Char('/') + name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftUnits,
    ::testing::Values(
        LeftUnitCase{
            "GoneWithAReminderPending", "/opt/moved away/tidewatch-reminders", true, {enable, reload, restart}, true},
        LeftUnitCase{
            "GoneWithNothingPending", "/opt/moved away/tidewatch-reminders", false, {stop, disable, reload}, false},
        LeftUnitCase{"AnotherInstallsCompanionIsLeftAlone", "%1/moon 100%/tidewatch-reminders", true, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The companion, run as the timer runs it: with the user's own folders.
class CompanionRun {
 public:
  CompanionRun() {
    env_.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
    env_.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
    env_.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
  }
  QString units() const { return dir_.filePath(QStringLiteral("config/systemd/user")); }
  NotificationQueue queue() const {
    return NotificationQueue(dir_.filePath(QStringLiteral("data/tidewatch/pending-reminders.json")));
  }

  // Queues reminders at these instants (whole minutes), replacing the queue.
  void queueAt(const std::vector<std::pair<std::string, qint64>>& reminders) const {
    queue().update([&](std::vector<NotificationRequest>& requests) {
      requests.clear();
      for (const auto& [id, seconds] : reminders) {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
        NotificationRequest r;
        r.identifier = id;
        r.content.title = id;
        r.trigger = {at.date().year(), at.date().month(), at.date().day(), at.time().hour(), at.time().minute(), 0};
        requests.push_back(r);
      }
      return true;
    });
  }

  void run() const {
    QProcess companion;
    companion.setProcessEnvironment(env_);
    companion.start(QStringLiteral(TIDEWATCH_COMPANION), {});
    ASSERT_TRUE(companion.waitForFinished(60000));
    EXPECT_EQ(companion.exitCode(), 0) << companion.readAllStandardError().toStdString();
  }

 private:
  QTemporaryDir dir_;
  QProcessEnvironment env_ = QProcessEnvironment::systemEnvironment();
};

// The companion starts at the timer's real time, so this test's instants follow
// the real clock; only whole minutes from now matter.
TEST(ReminderTimer, CompanionReArmsAfterDeliveringAndDisarmsWhenNothingIsLeft) {
  DevicePin pin;
  pin.zone("UTC").locale("en_US");
  CompanionRun companion;
  FakeNotificationServer server;
  FakeSystemdManager manager(companion.units());
  const qint64 minute = QDateTime::currentSecsSinceEpoch() / 60 * 60;
  const qint64 tomorrow = minute + 24 * 3600;
  companion.queueAt({{"due", minute - 60}, {"tomorrow", tomorrow}});

  companion.run();
  ASSERT_EQ(server.received().size(), 1u);
  EXPECT_EQ(server.received()[0].summary, "due");
  EXPECT_EQ(manager.calls(), QStringList({enable, reload, restart}));
  const QString when = QDateTime::fromSecsSinceEpoch(tomorrow, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  EXPECT_TRUE(manager.startedTimerText().contains(QStringLiteral("\nOnCalendar=%1 UTC\n").arg(when)))
      << manager.startedTimerText().toStdString();
  EXPECT_TRUE(readFile(companion.units() + QLatin1Char('/') + serviceFile)
                  .contains(QStringLiteral("ExecStart=\"%1\"").arg(QStringLiteral(TIDEWATCH_COMPANION))));

  companion.queueAt({{"last", minute - 60}});
  companion.run();
  ASSERT_EQ(server.received().size(), 2u);
  EXPECT_EQ(manager.calls(), QStringList({enable, reload, restart, stop, disable, reload}));
  EXPECT_FALSE(QFile::exists(companion.units() + QLatin1Char('/') + timerFile));
  EXPECT_TRUE(companion.queue().read().empty());
}

}  // namespace
}  // namespace tidewatch::platform
