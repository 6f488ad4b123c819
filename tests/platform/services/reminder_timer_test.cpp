#include "platform/services/reminder_timer.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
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
  ReminderTimer timer(units, QStringLiteral("/opt/moon 100%/tidewatch-reminders"), &QDBusConnection::sessionBus);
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

// The user's timer on a stand-in user manager, at noon on 1 June 2024 in London.
class TimerTest : public ::testing::Test {
 protected:
  TimerTest() { pin.zone("Europe/London").locale("en_US").now(london(2024, 6, 1, 12, 0).timeIntervalSince1970()); }

  DevicePin pin;
  QTemporaryDir dir;
  const QString units = dir.filePath(QStringLiteral("systemd/user"));
  FakeSystemdManager manager{units};
  ReminderTimer timer{units, QStringLiteral("/usr/bin/tidewatch-reminders"), &QDBusConnection::sessionBus};
};

// As the report refreshes its reminders: clear the queue, then add each one.
TEST_F(TimerTest, AClearAndRefillArmsOnceForTheLastState) {
  timer.arm(london(2024, 7, 1, 21, 30));
  settle(timer);
  timer.arm(std::nullopt);
  timer.arm(london(2024, 7, 3, 21, 30));
  timer.arm(london(2024, 7, 2, 21, 30));
  settle(timer);

  EXPECT_EQ(manager.calls(), QStringList({enable, reload, restart, enable, reload, restart}));
  EXPECT_TRUE(manager.startedTimerText().contains(QStringLiteral("\nOnCalendar=2024-07-02 20:30:00 UTC\n")));
}

// The program's timer asks for the session bus at its first call to the user
// manager, not when it is made, and once.
TEST_F(TimerTest, ABusAskedForLaterIsAskedForAtTheFirstCallOnly) {
  int asked = 0;
  ReminderTimer later{units, QStringLiteral("/usr/bin/tidewatch-reminders"), [&] {
                        ++asked;
                        return QDBusConnection::sessionBus();
                      }};
  EXPECT_EQ(asked, 0);
  later.arm(london(2024, 7, 1, 21, 30));
  settle(later);
  later.arm(london(2024, 7, 2, 21, 30));
  settle(later);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(manager.calls(), QStringList({enable, reload, restart, enable, reload, restart}));
}

// What the queue's writers arm the timer for.
TEST(EarliestTrigger, IsTheEarliestThatFormsADate) {
  DevicePin pin;
  pin.zone("Europe/London").locale("en_US");
  std::vector<NotificationRequest> requests(3);
  requests[0].trigger = {2024, 7, 2, 9, 0, 0};
  requests[1].trigger = {2024, 7, 1, 21, 30, 0};
  requests[2].trigger = {2024, 13, 1, 0, 0, 0};  // no date: never fires
  EXPECT_EQ(earliestTrigger(requests), london(2024, 7, 1, 21, 30));
  EXPECT_EQ(earliestTrigger({}), std::nullopt);
}

TEST(ReminderTimer, WithoutAUserManagerSaysSoOnceAndWritesNothing) {
  DevicePin pin;
  pin.zone("Europe/London").locale("en_US").now(london(2024, 6, 1, 12, 0).timeIntervalSince1970());
  QTemporaryDir dir;
  const QString units = dir.filePath(QStringLiteral("systemd/user"));
  ReminderTimer timer(units, QStringLiteral("/usr/bin/tidewatch-reminders"), &QDBusConnection::sessionBus);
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

// Linked as the program links them, the centre's writes arm the timer. The
// program ends right after a reminder change, with no turn of the event loop
// between: what it does before it ends (write, then wait for the timer) leaves
// the unit naming the next reminder, and, reminders switched off, no unit.
TEST_F(TimerTest, AChangeRightBeforeTheProgramEndsStillReachesTheTimer) {
  NotificationCentre centre(dir.filePath(QStringLiteral("reminders.json")));
  QObject::connect(&centre, &NotificationCentre::queueWritten, &timer, &ReminderTimer::arm);
  NotificationRequest later;
  later.identifier = "later";
  later.trigger = {2024, 7, 2, 21, 30, 0};
  NotificationRequest next = later;
  next.identifier = "next";
  next.trigger = {2024, 7, 1, 21, 30, 0};
  centre.add(later);
  centre.add(next);

  centre.waitForWrites();
  ASSERT_TRUE(timer.waitUntilSettled(std::chrono::seconds(10)));
  EXPECT_EQ(manager.calls(), QStringList({enable, reload, restart}));
  EXPECT_TRUE(readFile(units + QLatin1Char('/') + timerFile)
                  .contains(QStringLiteral("\nOnCalendar=2024-07-01 20:30:00 UTC\n")));
  EXPECT_EQ(manager.startedTimerText(), readFile(units + QLatin1Char('/') + timerFile));

  centre.removeAllPendingNotificationRequests();
  centre.waitForWrites();
  ASSERT_TRUE(timer.waitUntilSettled(std::chrono::seconds(10)));
  EXPECT_EQ(manager.calls(), QStringList({enable, reload, restart, stop, disable, reload}));
  EXPECT_FALSE(QFile::exists(units + QLatin1Char('/') + timerFile));
}

// A user manager that never answers: the end of the program waits only so long, and says so.
TEST_F(TimerTest, TheWaitBeforeTheEndIsBounded) {
  manager.hold();
  timer.arm(london(2024, 7, 1, 21, 30));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(timer.waitUntilSettled(std::chrono::milliseconds(200)));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("did not answer"), std::string::npos) << said;
  manager.release();
  settle(timer);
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

// The program starts with units that an earlier install left: its first
// delivery pass arms the timer, which writes the service again naming this
// program's own companion, whether the one named is gone or another install's,
// or takes it away with its timer when nothing is pending.
TEST_P(LeftUnits, AreWrittenForThisProgramOrRemoved) {
  const LeftUnitCase& c = GetParam();
  DevicePin pin;
  pin.zone("Europe/London").locale("en_US").now(london(2024, 6, 1, 12, 0).timeIntervalSince1970());
  QTemporaryDir dir;
  const QString units = dir.filePath(QStringLiteral("units"));
  // Another install's companion, alive.
  QDir().mkpath(dir.filePath(QStringLiteral("moon 100%")));
  QFile otherCompanion(dir.filePath(QStringLiteral("moon 100%/tidewatch-reminders")));
  ASSERT_TRUE(otherCompanion.open(QIODevice::WriteOnly));
  otherCompanion.write("#!/bin/sh\n");
  otherCompanion.close();
  otherCompanion.setPermissions(otherCompanion.permissions() | QFileDevice::ExeOwner);
  const QString left = QString::fromLatin1(c.companion).replace(QStringLiteral("%1"), dir.path());
  NotificationCentre centre(dir.filePath(QStringLiteral("reminders.json")));
  if (c.pending) centre.add({"full", {}, {2024, 7, 1, 21, 30, 0}});
  centre.waitForWrites();
  QCoreApplication::processEvents();
  ReminderTimer earlier(units, left, &QDBusConnection::sessionBus);
  QDir().mkpath(units);
  QFile service(units + QLatin1Char('/') + serviceFile);
  ASSERT_TRUE(service.open(QIODevice::WriteOnly));
  service.write(earlier.serviceText().toUtf8());
  service.close();
  QFile timerUnit(units + QLatin1Char('/') + timerFile);
  ASSERT_TRUE(timerUnit.open(QIODevice::WriteOnly));
  timerUnit.write(earlier.timerText(london(2024, 6, 20, 8, 0)).toUtf8());
  timerUnit.close();
  FakeSystemdManager manager(units);

  // As the program starts: a timer that has armed nothing yet, linked as the app links it.
  ReminderTimer timer(units, QStringLiteral(TIDEWATCH_COMPANION), &QDBusConnection::sessionBus);
  QObject::connect(&centre, &NotificationCentre::queueWritten, &timer, &ReminderTimer::arm);
  centre.start();
  centre.waitForWrites();
  QCoreApplication::processEvents();
  settle(timer);

  EXPECT_EQ(manager.calls(), c.calls);
  const QString text = readFile(units + QLatin1Char('/') + serviceFile);
  if (!c.unitsKept) {
    EXPECT_FALSE(QFile::exists(units + QLatin1Char('/') + timerFile));
    EXPECT_EQ(text, QString());
  } else {
    EXPECT_TRUE(text.contains(QStringLiteral("\nExecStart=\"%1\"\n").arg(QStringLiteral(TIDEWATCH_COMPANION))))
        << text.toStdString();
    EXPECT_TRUE(manager.startedTimerText().contains(QStringLiteral("\nOnCalendar=2024-07-01 20:30:00 UTC\n")));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftUnits,
    ::testing::Values(
        LeftUnitCase{
            "GoneWithAReminderPending", "/opt/moved away/tidewatch-reminders", true, {enable, reload, restart}, true},
        LeftUnitCase{
            "GoneWithNothingPending", "/opt/moved away/tidewatch-reminders", false, {stop, disable, reload}, false},
        LeftUnitCase{
            "AnotherInstallsCompanion", "%1/moon 100%/tidewatch-reminders", true, {enable, reload, restart}, true}),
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
  QString queuePath() const { return dir_.filePath(QStringLiteral("data/tidewatch/pending-reminders.json")); }
  NotificationQueue queue() const { return NotificationQueue(queuePath()); }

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

// The companion starts at the timer's real time, so these tests' instants
// follow the real clock; only whole minutes from now matter.
class CompanionTest : public ::testing::Test {
 protected:
  CompanionTest() { pin.zone("UTC").locale("en_US"); }

  DevicePin pin;
  CompanionRun companion;
  FakeNotificationServer server;
  FakeSystemdManager manager{companion.units()};
  const qint64 minute = QDateTime::currentSecsSinceEpoch() / 60 * 60;
};

TEST_F(CompanionTest, ReArmsAfterDeliveringAndDisarmsWhenNothingIsLeft) {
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

// While another program holds the queue longer than the companion waits, the
// companion delivers nothing and drops nothing: it arms the timer a minute on,
// and then delivers.
TEST_F(CompanionTest, KeptFromTheQueueItComesBackAMinuteLater) {
  companion.queueAt({{"due", minute - 60}});
  auto held = std::make_unique<QLockFile>(companion.queuePath() + QStringLiteral(".lock"));
  ASSERT_TRUE(held->tryLock(0));
  const qint64 before = QDateTime::currentSecsSinceEpoch();
  companion.run();
  const qint64 after = QDateTime::currentSecsSinceEpoch();
  EXPECT_TRUE(server.received().empty());
  EXPECT_EQ(manager.calls(), QStringList({enable, reload, restart}));
  const QString text = manager.startedTimerText();
  const qsizetype at = text.indexOf(QStringLiteral("OnCalendar="));
  ASSERT_GE(at, 0) << text.toStdString();
  const QDateTime armed = QDateTime::fromString(text.mid(at + 11, 19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  const qint64 armedAt = QDateTime(armed.date(), armed.time(), Qt::UTC).toSecsSinceEpoch();
  EXPECT_GE(armedAt, before + 60) << text.toStdString();
  EXPECT_LE(armedAt, after + 61) << text.toStdString();

  held.reset();
  companion.run();
  ASSERT_EQ(server.received().size(), 1u);
  EXPECT_EQ(server.received()[0].summary, "due");
  EXPECT_EQ(manager.calls(), QStringList({enable, reload, restart, stop, disable, reload}));
}

}  // namespace
}  // namespace tidewatch::platform
