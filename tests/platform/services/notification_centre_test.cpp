#include "platform/services/notification_centre.h"
#include "platform/services/notices.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "notification_server_fixture.h"
#include "platform/foundation/device.h"
#include "tests/platform/services/request_fixture.h"
#include "tests/support/child_environment.h"

namespace tidewatch::platform {
namespace {

using testing::FakeNotificationServer;

using testing::reminder;
using testing::t0;

using testing::identifiers;

// Every change written and its completion run, as after the event loop's next turns.
void settle(NotificationCentre& centre) {
  centre.waitForWrites();
  QCoreApplication::processEvents();
}

class NotificationCentreTest : public ::testing::Test {
 protected:
  NotificationCentreTest() { pin.zone("UTC").locale("en_US").now(t0); }
  QString queuePath() const { return dir.filePath("reminders.json"); }

  DevicePin pin;
  QTemporaryDir dir;
};

TEST_F(NotificationCentreTest, PermissionFollowsTheNotificationServerAndIsAnsweredLater) {
  struct Answer {
    bool granted;
    std::optional<std::string> error;
  };
  NotificationCentre centre(queuePath());
  const auto ask = [&] {
    std::optional<Answer> answer;
    centre.requestAuthorization(authorizationAlert | authorizationBadge | authorizationSound,
                                [&](bool granted, const std::optional<std::string>& error) {
                                  answer = Answer{granted, error};
                                });
    EXPECT_FALSE(answer) << "answered before the bus was asked";
    for (int turns = 0; !answer && turns < 500; ++turns) QTest::qWait(10);
    return answer;
  };
  const std::optional<Answer> refused = ask();
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->granted);
  EXPECT_EQ(refused->error, "no notification server on the session bus");
  FakeNotificationServer server;
  const std::optional<Answer> granted = ask();
  ASSERT_TRUE(granted);
  EXPECT_TRUE(granted->granted);
  EXPECT_EQ(granted->error, std::nullopt);
}

TEST_F(NotificationCentreTest, CalendarTriggerReadsTheDeviceCalendar) {
  pin.zone("America/New_York");
  const CalendarTrigger t = CalendarTrigger::from(Date(t0 + 8.5 * 3600));  // 03:30 in New York
  EXPECT_EQ(t, (CalendarTrigger{2024, 1, 25, 3, 30, 0}));
  EXPECT_EQ(t.nextTriggerDate(), Date(t0 + 8.5 * 3600));
  EXPECT_FALSE((CalendarTrigger{2024, 2, 30, 8, 0, 0}).nextTriggerDate());
  // Asked again after the zone moved: read anew in the new zone, both ways.
  pin.zone("Asia/Tokyo");
  EXPECT_EQ(CalendarTrigger::from(Date(t0 + 8.5 * 3600)), (CalendarTrigger{2024, 1, 25, 17, 30, 0}));
  EXPECT_EQ(t.nextTriggerDate(), Date(t0 + 8.5 * 3600 - 14 * 3600));
}

// Changes made in turns of the event loop close together (a day stepped
// through, then the next) share one write, made a moment later rather than
// beside the window's paint; a reader sees them at once. Told by the order of
// events, which a busy machine keeps: the second change is made in the event
// loop's next turn, before a write due a moment later can start, and the
// write comes after a timer of a tenth of a second started with the first.
TEST_F(NotificationCentreTest, ChangesCloseTogetherShareOneLaterWrite) {
  NotificationCentre centre(queuePath());
  QSignalSpy written(&centre, &NotificationCentre::queueWritten);
  std::vector<std::string> events;
  QObject::connect(&centre, &NotificationCentre::queueWritten, &centre, [&] { events.push_back("written"); });
  centre.add(reminder("first", t0 + 3600), {});
  QTimer::singleShot(100, &centre, [&] { events.push_back("a tenth of a second"); });
  QMetaObject::invokeMethod(
      &centre,
      [&] {
        centre.removeAllPendingNotificationRequests();
        centre.add(reminder("second", t0 + 7200), {});
        events.push_back("changed again");
        EXPECT_EQ(identifiers(centre.pendingNotificationRequests()), std::vector<std::string>{"second"});
        EXPECT_TRUE(NotificationQueue(queuePath()).read().empty()) << "written beside the turns that made the changes";
      },
      Qt::QueuedConnection);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !written.empty(); }, 10000));
  EXPECT_EQ(events, (std::vector<std::string>{"changed again", "a tenth of a second", "written"}));
  // Any other write, made now if it were still to come, and its answer.
  centre.waitForWrites();
  EXPECT_EQ(written.size(), 1) << "one write for both changes";
  EXPECT_EQ(identifiers(NotificationQueue(queuePath()).read()), std::vector<std::string>{"second"});
}

TEST_F(NotificationCentreTest, ATriggerAlreadyPastNeverFires) {
  FakeNotificationServer server;
  NotificationCentre centre(queuePath());
  std::optional<std::string> error = "not called";
  centre.add(reminder("past", t0 - 60), [&](const auto& e) { error = e; });
  settle(centre);
  EXPECT_EQ(error, std::nullopt);
  EXPECT_TRUE(centre.pendingNotificationRequests().empty());
  pin.now(t0 + 86400);
  EXPECT_EQ(centre.deliverDue(), 0);
  EXPECT_TRUE(server.received().empty());
}

TEST_F(NotificationCentreTest, DueRequestsAreDeliveredOnceAndRemoved) {
  FakeNotificationServer server({"body", "sound"});
  NotificationCentre centre(queuePath());
  centre.add(reminder("later", t0 + 7200));
  centre.add(reminder("soon", t0 + 3600));
  EXPECT_EQ(centre.deliverDue(), 0);

  pin.now(t0 + 3600);
  QSignalSpy delivered(&centre, &NotificationCentre::delivered);
  EXPECT_EQ(centre.deliverDue(), 1);
  EXPECT_EQ(identifiers(centre.pendingNotificationRequests()), std::vector<std::string>{"later"});
  ASSERT_EQ(server.received().size(), 1u);
  const auto shown = server.received()[0];
  EXPECT_EQ(shown.summary, "Full moon in 1 day");
  EXPECT_EQ(shown.body, "Due on Thu 25 Jan 2024\nLock up the wolves.");
  EXPECT_EQ(shown.appName, "Tidewatch");
  EXPECT_EQ(shown.hints.value("desktop-entry").toString(), "org.brightloom.Tidewatch");
  EXPECT_TRUE(shown.hints.value("sound-file").toString().endsWith("/Sounds/howl1.wav"));
  ASSERT_EQ(delivered.size(), 1);
  EXPECT_EQ(delivered[0][0].toString(), "soon");

  EXPECT_EQ(centre.deliverDue(), 0);
  EXPECT_EQ(server.received().size(), 1u);
}

TEST_F(NotificationCentreTest, WithoutServerSoundsTheCentrePlaysTheSoundItself) {
  FakeNotificationServer server({"body"});
  NotificationCentre centre(queuePath());
  centre.add(reminder("howl", t0 + 60));
  centre.add(reminder("silent", t0 + 60, ""));
  pin.now(t0 + 60);
  QSignalSpy played(&centre, &NotificationCentre::soundPlayed);
  EXPECT_EQ(centre.deliverDue(), 2);
  ASSERT_EQ(server.received().size(), 2u);
  EXPECT_FALSE(server.received()[0].hints.contains("sound-file"));
  ASSERT_EQ(played.size(), 1);
  EXPECT_TRUE(played[0][0].toString().endsWith("/Sounds/howl1.wav"));
}

TEST_F(NotificationCentreTest, WhileTheProgramRunsRemindersGoOutWhenDue) {
  FakeNotificationServer server;
  NotificationCentre centre(queuePath());
  centre.start();
  centre.add(reminder("now", t0 + 1));
  pin.now(t0 + 1);
  QSignalSpy delivered(&centre, &NotificationCentre::delivered);
  ASSERT_TRUE(delivered.wait(10000));
  EXPECT_EQ(server.received().size(), 1u);
  EXPECT_TRUE(centre.pendingNotificationRequests().empty());
}

// The program's passes run off its thread: a server that answers late holds
// up nothing, and the reminder still goes out.
TEST_F(NotificationCentreTest, StartingNeverWaitsForTheServer) {
  FakeNotificationServer server;
  NotificationCentre centre(queuePath());
  centre.add(reminder("due", t0 + 60));
  centre.waitForWrites();
  pin.now(t0 + 120);
  QSignalSpy delivered(&centre, &NotificationCentre::delivered);
  server.hold();
  centre.start();  // would wait on the held server until its call timed out, and keep the reminder
  server.release();
  ASSERT_TRUE(delivered.wait(10000));
  EXPECT_EQ(delivered[0][0].toString(), "due");
  EXPECT_EQ(server.received().size(), 1u);
}

TEST_F(NotificationCentreTest, NothingIsLostWhileNoServerListens) {
  NotificationCentre centre(queuePath());
  centre.add(reminder("a", t0 + 60));
  pin.now(t0 + 120);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(centre.deliverDue(), 0);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(identifiers(centre.pendingNotificationRequests()), std::vector<std::string>{"a"});

  FakeNotificationServer server;
  EXPECT_EQ(centre.deliverDue(), 1);
}

// A pass takes due reminders out of the queue file before it asks the server;
// only the one the server refused goes back, whole, and is shown next time.
TEST_F(NotificationCentreTest, AReminderTheServerRefusesGoesBackIntoTheQueueFile) {
  FakeNotificationServer server;
  NotificationCentre centre(queuePath());
  const NotificationRequest refused = reminder("refused", t0 + 30);
  centre.add(refused);
  centre.add(reminder("accepted", t0 + 60));
  centre.add(reminder("later", t0 + 7200));
  centre.waitForWrites();
  pin.now(t0 + 60);
  // The earlier reminder is asked about first.
  server.refuseNext(1);
  QSignalSpy delivered(&centre, &NotificationCentre::delivered);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(centre.deliverDue(), 1);
  const std::string complaint = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(complaint.find("refused"), std::string::npos) << complaint;
  ASSERT_EQ(server.received().size(), 1u);
  ASSERT_EQ(delivered.size(), 1);
  EXPECT_EQ(delivered[0][0].toString(), "accepted");
  std::vector<NotificationRequest> queued = NotificationQueue(queuePath()).read();
  std::ranges::sort(queued, {}, &NotificationRequest::identifier);
  ASSERT_EQ(identifiers(queued), (std::vector<std::string>{"later", "refused"}));
  EXPECT_EQ(queued[1], refused);

  EXPECT_EQ(centre.deliverDue(), 1);
  EXPECT_EQ(centre.deliverDue(), 0);
  ASSERT_EQ(server.received().size(), 2u);
  EXPECT_EQ(server.received()[1].summary, "Full moon in 1 day");
  ASSERT_EQ(delivered.size(), 2);
  EXPECT_EQ(delivered[1][0].toString(), "refused");
  EXPECT_EQ(identifiers(NotificationQueue(queuePath()).read()), std::vector<std::string>{"later"});
}

TEST_F(NotificationCentreTest, PendingRequestsSurviveARestart) {
  {
    NotificationCentre centre(queuePath());
    centre.add(reminder("first", t0 + 3600));
    centre.add(reminder("second", t0 + 86400));
    centre.add(reminder("first", t0 + 7200));  // same identifier: replaces
  }
  NotificationCentre centre(queuePath());
  const auto pending = centre.pendingNotificationRequests();
  EXPECT_EQ(identifiers(pending), (std::vector<std::string>{"second", "first"}));
  EXPECT_EQ(pending[1], reminder("first", t0 + 7200));

  // What fell due while the program was closed goes out when it starts.
  FakeNotificationServer server;
  pin.now(t0 + 7200);
  centre.start();
  settle(centre);
  EXPECT_EQ(server.received().size(), 1u);
  EXPECT_EQ(identifiers(centre.pendingNotificationRequests()), std::vector<std::string>{"second"});

  centre.removeAllPendingNotificationRequests();
  EXPECT_TRUE(centre.pendingNotificationRequests().empty());
  centre.waitForWrites();
  EXPECT_TRUE(NotificationCentre(queuePath()).pendingNotificationRequests().empty());
}

TEST_F(NotificationCentreTest, ChangesNeverWaitOnTheDiskAndShareOneWrite) {
  NotificationCentre centre(queuePath());
  centre.add(reminder("old", t0 + 60));
  settle(centre);
  // While another program holds the queue, a whole round of changes still returns at once.
  auto held = std::make_unique<QLockFile>(queuePath() + ".lock");
  ASSERT_TRUE(held->tryLock(0));
  std::vector<std::optional<std::string>> answers;
  centre.removeAllPendingNotificationRequests();
  std::vector<std::string> wanted;
  for (int i = 0; i < 14; ++i) {
    wanted.push_back(std::string("r").append(std::to_string(i)));
    centre.add(reminder(wanted.back(), t0 + 3600 * (i + 1)), [&](const auto& e) { answers.push_back(e); });
  }
  EXPECT_TRUE(answers.empty());
  held.reset();
  settle(centre);
  EXPECT_EQ(answers, std::vector<std::optional<std::string>>(14, std::nullopt));
  EXPECT_EQ(identifiers(NotificationQueue(queuePath()).read()), wanted);
}

TEST_F(NotificationCentreTest, AChangeThatCannotBeWrittenIsKeptForTheNextPass) {
  // A folder where the queue file should be: nothing can be read or written there.
  ASSERT_TRUE(QDir().mkpath(queuePath()));
  NotificationCentre centre(queuePath());
  std::optional<std::string> error;
  centre.add(reminder("kept", t0 + 60), [&](const auto& e) { error = e; });
  ::testing::internal::CaptureStderr();
  settle(centre);
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("kept"), std::string::npos) << *error;

  ASSERT_TRUE(QDir(queuePath()).removeRecursively());
  centre.add(reminder("next", t0 + 120));
  settle(centre);
  EXPECT_EQ(identifiers(NotificationQueue(queuePath()).read()), (std::vector<std::string>{"kept", "next"}));
}

TEST_F(NotificationCentreTest, TheDelegateDecidesHowADueReminderIsShown) {
  struct Delegate : NotificationCentreDelegate {
    PresentationOptions options;
    std::vector<std::string> asked;
    explicit Delegate(PresentationOptions o) : options(o) {}
    PresentationOptions userNotificationCenterWillPresent(NotificationCentre&, const NotificationRequest& r) override {
      asked.push_back(r.identifier);
      return options;
    }
  };
  struct Case {
    const char* name;
    PresentationOptions options;
    std::size_t shown;
    bool soundHint;
  };
  const Case cases[] = {
      {"banner and sound", presentationBanner | presentationSound, 1, true},
      {"banner only", presentationBanner, 1, false},
      {"nothing", 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeNotificationServer server({"sound"});
    NotificationCentre centre(dir.filePath(QString::fromLatin1(c.name)));
    Delegate delegate(c.options);
    centre.setDelegate(&delegate);
    pin.now(t0);
    centre.add(reminder("r", t0 + 60));
    pin.now(t0 + 60);
    EXPECT_EQ(centre.deliverDue(), 1);
    EXPECT_EQ(delegate.asked, std::vector<std::string>{"r"});
    ASSERT_EQ(server.received().size(), c.shown);
    if (c.shown > 0) {
      EXPECT_EQ(server.received()[0].hints.contains("sound-file"), c.soundHint);
    }
    EXPECT_TRUE(centre.pendingNotificationRequests().empty());
  }
}

// The delegate is asked on the writing thread. Taking it away waits for an
// answer under way, so the old delegate may go as soon as the call returns.
TEST_F(NotificationCentreTest, TakingTheDelegateAwayWaitsForItsAnswer) {
  struct Slow : NotificationCentreDelegate {
    QSemaphore asked;
    QSemaphore answer;
    PresentationOptions userNotificationCenterWillPresent(NotificationCentre&, const NotificationRequest&) override {
      asked.release();
      answer.acquire();
      return presentationBanner;
    }
  };
  FakeNotificationServer server;
  NotificationCentre centre(queuePath());
  auto delegate = std::make_unique<Slow>();
  centre.setDelegate(delegate.get());
  centre.add(reminder("due", t0 + 60));
  centre.waitForWrites();
  pin.now(t0 + 60);
  centre.start();
  ASSERT_TRUE(delegate->asked.tryAcquire(1, 10000));
  std::atomic<bool> cleared = false;
  std::thread clearing([&] {
    centre.setDelegate(nullptr);
    cleared = true;
  });
  QThread::msleep(50);
  EXPECT_FALSE(cleared) << "taken away while it was answering";
  delegate->answer.release();
  clearing.join();
  delegate.reset();
  settle(centre);
  EXPECT_EQ(server.received().size(), 1u);
  EXPECT_EQ(centre.delegate(), nullptr);
}

TEST_F(NotificationCentreTest, ADamagedQueueIsReportedAndReplaced) {
  const NotificationRequest kept = reminder("kept", t0 + 60);
  const struct {
    const char* name;
    QByteArray content;
    std::vector<std::string> survivors;
  } cases[] = {
      {"not JSON", "\x01garbage{[", {}},
      {"wrong shape", R"({"requests": 7})", {}},
      {"one bad entry",
       R"({"requests": [{"identifier": 5}, {"identifier": "kept", "title": "Full moon in 1 day",
            "subtitle": "Due on Thu 25 Jan 2024", "body": "Lock up the wolves.", "sound": "/Sounds/howl1.wav",
            "trigger": {"year": 2024, "month": 1, "day": 25, "hour": 0, "minute": 1, "second": 0}},
           {"identifier": "huge", "title": "", "subtitle": "", "body": "", "sound": "",
            "trigger": {"year": 1e300, "month": 1, "day": 1, "hour": 0, "minute": 0, "second": 0}}]})",
       {"kept"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      QFile file(queuePath());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(c.content);
    }
    NotificationCentre centre(queuePath());
    ::testing::internal::CaptureStderr();
    const auto pending = centre.pendingNotificationRequests();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("damaged"), std::string::npos);
    EXPECT_EQ(identifiers(pending), c.survivors);
    if (!pending.empty()) {
      EXPECT_EQ(pending[0], kept);
    }
    // Replaced: the next read is clean and says nothing.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(identifiers(centre.pendingNotificationRequests()), c.survivors);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  }
}

// A damaged queue with nothing readable left tells the timer nothing: the
// next change decides it once, rather than a start taking the timer away and
// arming it again a moment later.
TEST_F(NotificationCentreTest, ADamagedQueueWithNothingReadableLeavesTheTimerToTheNextChange) {
  const struct {
    const char* name;
    std::function<void(NotificationCentre&)> pass;
  } cases[] = {
      {"a delivery pass", [](NotificationCentre& centre) { centre.deliverDue(); }},
      {"a change that empties it", [](NotificationCentre& centre) { centre.removeAllPendingNotificationRequests(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(queuePath() + ".corrupt");
    {
      QFile file(queuePath());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(QByteArray(32, '\0'));
    }
    NotificationCentre centre(queuePath());
    QSignalSpy written(&centre, &NotificationCentre::queueWritten);
    ::testing::internal::CaptureStderr();
    c.pass(centre);
    settle(centre);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(written.count(), 0);
    EXPECT_TRUE(QFile::exists(queuePath() + ".corrupt"));
    centre.add(reminder("next", t0 + 3600));
    settle(centre);
    ASSERT_EQ(written.count(), 1);
    EXPECT_EQ(written.at(0).at(0).value<std::optional<Date>>(), Date(t0 + 3600));
  }
  Notices::shared().withdraw(queuePath());
}

TEST_F(NotificationCentreTest, TheCompanionDeliversWhatFellDueAndTheProgramDoesNotRepeatIt) {
  // No sound capability: the companion plays the sound itself before it exits.
  FakeNotificationServer server({"body"});
  // The companion reads the real clock, so its reminder is long past and the
  // other one far ahead. It works on the user's queue, here in the test's folder.
  const QString queue = dir.filePath("data/tidewatch/pending-reminders.json");
  NotificationQueue(queue).update([](std::vector<NotificationRequest>& requests) {
    requests = {reminder("missed", 1577836800), reminder("future", 4102444800)};  // 2020, 2100
    return true;
  });
  QProcess companion;
  QProcessEnvironment env = tidewatch::testing::childEnvironment();
  env.insert("XDG_DATA_HOME", dir.filePath("data"));
  env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
  companion.setProcessEnvironment(env);
  companion.start(QStringLiteral(TIDEWATCH_COMPANION), {});
  ASSERT_TRUE(companion.waitForFinished(60000));
  EXPECT_EQ(companion.exitCode(), 0) << companion.readAllStandardError().toStdString();
  ASSERT_EQ(server.received().size(), 1u);
  EXPECT_EQ(server.received()[0].summary, "Full moon in 1 day");

  pin.now(1577836800 + 60);
  NotificationCentre centre(queue);
  centre.start();
  settle(centre);
  EXPECT_EQ(server.received().size(), 1u);
  EXPECT_EQ(identifiers(centre.pendingNotificationRequests()), std::vector<std::string>{"future"});
}

}  // namespace
}  // namespace tidewatch::platform
