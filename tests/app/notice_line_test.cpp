// The window's notice line: what the program could not read, save or open,
// shown above the column, heard by a screen reader as a notification, closed by
// mouse or keyboard, gone by itself when the trouble ends; and preferences
// that could not be read leave the reminders and their timer alone.

#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/notice_line.h"
#include "app/pull_to_refresh.h"
#include "platform/services/file_writer.h"
#include "platform/services/notices.h"
#include "platform/services/start_gate.h"
#include "report/service_adapters.h"
#include "settings/theme.h"
#include "tests/platform/services/request_fixture.h"
#include "tests/support/accessible_probe.h"
#include "tests/support/contrast.h"
#include "tests/support/grabs.h"
#include "tests/support/xdg_open_stand_in.h"
#include "window_fixture.h"

namespace tidewatch::testing {
namespace {

using platform::DefaultsStore;
using platform::Notices;

QString reason(int error) { return platform::systemErrorText(error); }

void clearNotices() {
  for (const auto& notice : Notices::shared().all()) Notices::shared().withdraw(notice.key);
}

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// A folder nobody may write in: a tmpfs mounted read-only as root, else one at mode 500.
class ReadOnlyFolder {
 public:
  ReadOnlyFolder() : path_(dir_.filePath(QStringLiteral("ro"))) {
    QDir().mkpath(path_);
    if (::geteuid() != 0) {
      QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
      usable_ = true;
    } else if (::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", MS_RDONLY | MS_NOSUID | MS_NODEV,
                       "size=64k") == 0) {
      mounted_ = true;
      usable_ = true;
    }
  }
  ~ReadOnlyFolder() {
    if (mounted_) ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  bool usable() const { return usable_; }
  QString file(const char* name) const { return path_ + u'/' + QLatin1String(name); }

 private:
  QTemporaryDir dir_;
  QString path_;
  bool mounted_ = false;
  bool usable_ = false;
};

class NoticeLineTest : public ::testing::Test {
 protected:
  NoticeLineTest() {
    device.pin.zone("UTC").locale("en_US").now(t0);
    clearNotices();
  }
  ~NoticeLineTest() override { clearNotices(); }

  NoticeLine& line() { return *h.window.noticeLine(); }
  // What shows now; empty when the line is hidden.
  QString shown() {
    nextTurn();
    return line().isVisible() ? line().message()->text() : QString();
  }

  PinnedDevice device;
  QTemporaryDir dir;
  WindowHarness h;
};

// Each trouble in the window: its text, above the column, read as a notification;
// and gone once a later write or open succeeds.
TEST_F(NoticeLineTest, EachTroubleShowsAboveTheColumnUntilItEnds) {
  h.showSettled();
  const QString prefs = dir.filePath("prefs.ini");
  const QString queue = dir.filePath("reminders.json");
  const QString address = h.screen.global.websiteHelp();
  std::unique_ptr<DefaultsStore> store;
  std::unique_ptr<UserSettings> settings;
  std::unique_ptr<platform::NotificationCentre> centre;
  std::unique_ptr<platform::FileWriteFault> full;
  std::unique_ptr<XdgOpenStandIn> opener;
  ReadOnlyFolder readOnly;
  struct Case {
    const char* name;
    std::function<bool()> begin;  // false: cannot be made here
    QString want;
    std::function<void()> end;  // nothing: the user closes it
  };
  const Case cases[] = {
      {"the preferences on a full disk",
       [&] {
         store = std::make_unique<DefaultsStore>(prefs);
         store->setInteger("theme", 1);
         full = std::make_unique<platform::FileWriteFault>(dir.path(), 0);
         return !store->synchronize();
       },
       "Could not save the preferences: " + reason(ENOSPC) + ".",
       [&] {
         full.reset();
         store->synchronize();
       }},
      {"the reminders on a full disk",
       [&] {
         centre = std::make_unique<platform::NotificationCentre>(queue);
         full = std::make_unique<platform::FileWriteFault>(dir.path(), 0);
         centre->add(reminder("first", t0 + 86400));
         centre->waitForWrites();
         return true;
       },
       "Could not save the reminders: " + reason(ENOSPC) + ".",
       [&] {
         full.reset();
         centre->add(reminder("second", t0 + 86400));
         centre->waitForWrites();
       }},
      {"the preferences in a read-only folder",
       [&] {
         if (!readOnly.usable()) return false;
         store = std::make_unique<DefaultsStore>(readOnly.file("prefs.ini"));
         store->setInteger("theme", 1);
         return !store->synchronize();
       },
       "Could not save the preferences: " + reason(::geteuid() == 0 ? EROFS : EACCES) + ".",
       {}},
      {"a damaged file set aside",
       [&] {
         QFile damaged(prefs);
         damaged.open(QIODevice::WriteOnly);
         // The reminder settings are all there: the reminders' own notice is tested apart.
         damaged.write(
             "[General]\nhavePrefs=100\ntheme=1\nwantNotifications=false\nnotifyDaysBefore=2\nnotifyWhen=1\n"
             "notifyTimeOfDay=@DateTime(\\0\\0\\0\\x10\\0\\0\\0\\0\\0\\0%\\x8a\\xaf\\x1\\xd2\\xec:\\x1)\n"
             "notifyType=2\ndaysEitherSide=2\nnotifySoundFull=0\nnotifySoundNew=3\nthis is no line of ours\n");
         damaged.close();
         store.reset();  // the read-only one: its last try says its trouble again
         clearNotices();
         settings = std::make_unique<UserSettings>(std::make_shared<DefaultsStore>(prefs));
         return true;
       },
       "The preferences file was damaged and is kept as " + prefs +
           ".corrupt. Settings that could not be read are back to their defaults.",
       [&] {
         settings->setTheme(2);
         DefaultsStore::flushAll();
       }},
      {"help with no program to open it",
       [&] {
         opener = std::make_unique<XdgOpenStandIn>(3);
         h.window.helpCommand()->trigger();
         // The answer comes when the stand-in ends; shown() then tells whether it was heard.
         static_cast<void>(QTest::qWaitFor([&] { return Notices::shared().newest().has_value(); }, 10000));
         return true;
       },
       "Could not open the help page. Its address: " + address,
       [&] {
         opener.reset();  // its PATH first
         opener = std::make_unique<XdgOpenStandIn>(0);
         h.window.helpCommand()->trigger();
         EXPECT_TRUE(QTest::qWaitFor([&] { return !Notices::shared().newest().has_value(); }, 10000));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clearNotices();
    EXPECT_EQ(shown(), QString()) << "nothing shows while all is well";
    QSignalSpy alerts(&line(), &NoticeLine::alerted);
    ::testing::internal::CaptureStderr();
    const bool made = c.begin();
    ::testing::internal::GetCapturedStderr();
    if (!made) {
      std::cout << "[ SKIPPED  ] " << c.name << ": cannot be made here\n";
      continue;
    }
    EXPECT_EQ(shown(), c.want);
    const int lineBottom = line().mapTo(&h.window, QPoint(0, line().height())).y();
    EXPECT_LE(lineBottom, h.main().column()->mapTo(&h.window, QPoint(0, 0)).y()) << "above the column";
    const Heard alert = heard(line().message());
    EXPECT_EQ(alert.role, QAccessible::Notification);
    EXPECT_EQ(alert.name, c.want);
    EXPECT_EQ(alerts.count(), 1);
    EXPECT_TRUE(line().message()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    if (!c.end) continue;
    c.end();
    EXPECT_EQ(shown(), QString()) << "gone when the trouble ended";
  }
  settings.reset();
  store.reset();
  centre.reset();
}

TEST_F(NoticeLineTest, ClosesByKeyboardAndMouseAndTheOlderNoticeFollows) {
  h.showSettled();
  Notices::shared().post("older", "The older notice.");
  Notices::shared().post("newer", "The newer notice.");
  EXPECT_EQ(shown(), "The newer notice.");
  const Heard close = heard(line().closeButton());
  EXPECT_EQ(close.role, QAccessible::Button);
  EXPECT_EQ(close.name, "Close notice");

  QSignalSpy alerts(&line(), &NoticeLine::alerted);
  line().closeButton()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(line().closeButton(), Qt::Key_Space);
  EXPECT_EQ(shown(), "The older notice.");
  EXPECT_EQ(alerts.count(), 1) << "the next notice is heard too";

  line().message()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(line().message(), Qt::Key_Escape);
  EXPECT_EQ(shown(), QString());
  EXPECT_TRUE(Notices::shared().all().empty());

  Notices::shared().post("again", "Once more.");
  EXPECT_EQ(shown(), "Once more.");
  QTest::mouseClick(line().closeButton(), Qt::LeftButton);
  EXPECT_EQ(shown(), QString());
}

// Preferences that could not be read say nothing of the reminders: the queue
// keeps its three, the timer that follows the queue is never asked to change,
// and the window says why.
TEST_F(NoticeLineTest, UnreadPreferencesLeaveTheRemindersAndTheTimerAlone) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<platform::FileReadFault>(const QString&)> spoil;
    int error;
  };
  const Case cases[] = {
      {"no permission", [](const QString& p) { return std::make_unique<platform::FileReadFault>(p, EACCES); }, EACCES},
      {"a folder where the file should be",
       [](const QString& p) {
         QDir().mkpath(p);
         return nullptr;
       },
       EISDIR},
  };
  h.showSettled();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clearNotices();
    QTemporaryDir folder;
    const QString prefs = folder.filePath("Tidewatch.ini");
    {
      DefaultsStore seed(prefs);
      seed.setInteger("havePrefs", 100);
      seed.setBool("wantNotifications", true);
      ASSERT_TRUE(seed.synchronize());
    }
    const QString queue = folder.filePath("reminders.json");
    platform::NotificationCentre centre(queue);
    for (int i = 1; i <= 3; ++i) {
      // Appended rather than "r" + text: GCC 12 at -O3 warns falsely of an overlap in that operator.
      std::string id = "r";
      id += std::to_string(i);
      centre.add(reminder(id, t0 + 86400 * i));
    }
    centre.waitForWrites();
    const QByteArray queued = contents(queue);
    if (c.error == EISDIR) QFile::remove(prefs);
    auto fault = c.spoil(prefs);
    const QByteArray onDisk = contents(prefs);
    QSignalSpy armed(&centre, &platform::NotificationCentre::queueWritten);

    // Writes other tests left pending would say their own lines inside the capture.
    DefaultsStore::flushAll();
    ::testing::internal::CaptureStderr();
    UserSettings settings(std::make_shared<DefaultsStore>(prefs));
    DesktopNotifications notifications(centre);
    ContentView view(
        {h.screen.location, notifications, h.screen.badge, h.screen.queue, h.screen.icon, h.screen.ephemeris}, settings,
        h.screen.global);
    for (const bool allowed : {false, true}) {
      view.notificationsAllowed = allowed;
      consoleLines([&] { view.setupNotifications(); });
      centre.waitForWrites();
    }
    settings.setWantNotifications(false);
    DefaultsStore::flushAll();
    const QString said = QString::fromStdString(::testing::internal::GetCapturedStderr());

    EXPECT_EQ(contents(queue), queued) << "the queue keeps its reminders";
    EXPECT_EQ(identifiers(centre.pendingNotificationRequests()), (std::vector<std::string>{"r1", "r2", "r3"}));
    EXPECT_EQ(armed.count(), 0) << "nothing asks the timer to change";
    EXPECT_EQ(contents(prefs), onDisk);
    EXPECT_EQ(said.count(reason(c.error)), 1) << said.toStdString();
    EXPECT_EQ(said.count("Preferences:"), 1) << said.toStdString();
    EXPECT_EQ(said.count("Reminders:"), 0) << said.toStdString();
    const QString text = shown();
    EXPECT_TRUE(text.startsWith("Could not read the preferences in " + prefs + ": " + reason(c.error)))
        << text.toStdString();
  }
}

// Three pending reminders, with reminders on in the preferences at `prefs`.
QByteArray seedReminders(const QString& prefs, platform::NotificationCentre& centre) {
  {
    UserSettings seed(std::make_shared<DefaultsStore>(prefs));
    seed.setTheme(2);
    seed.setWantNotifications(true);
    DefaultsStore::flushAll();
  }
  for (int i = 1; i <= 3; ++i) {
    std::string id = "r";
    id += std::to_string(i);
    centre.add(reminder(id, t0 + 86400 * i));
  }
  centre.waitForWrites();
  return contents(centre.queue().path());
}

// The reminder builder's passes on `settings`, with and without permission.
void buildReminders(UserSettings& settings, platform::NotificationCentre& centre, Screen& fakes) {
  DesktopNotifications notifications(centre);
  ContentView view({fakes.location, notifications, fakes.badge, fakes.queue, fakes.icon, fakes.ephemeris}, settings,
                   fakes.global);
  for (const bool allowed : {false, true}) {
    view.notificationsAllowed = allowed;
    consoleLines([&] { view.setupNotifications(); });
    centre.waitForWrites();
  }
}

// A preferences file damaged beyond reading (NUL bytes, as a crash or a full
// disk leaves it, or past any preferences file's size) gives no reminder
// settings: the queue keeps its three and nothing asks the timer to change,
// at this start and the next, until the user sets them or a good file is back.
TEST_F(NoticeLineTest, DamagedPreferencesLeaveTheRemindersAsTheyAre) {
  struct Case {
    const char* name;
    qint64 size;  // the file's new size, all NUL bytes past what `keep` keeps
    qint64 keep;
  };
  const Case cases[] = {{"NUL bytes", -1, 0}, {"padded to 2 MiB", 2 << 20, -1}, {"64 MiB of holes", 64 << 20, 0}};
  h.showSettled();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clearNotices();
    QTemporaryDir folder;
    const QString prefs = folder.filePath("Tidewatch.ini");
    platform::NotificationCentre centre(folder.filePath("reminders.json"));
    const QByteArray queued = seedReminders(prefs, centre);
    const QByteArray good = contents(prefs);
    {
      QFile spoil(prefs);
      ASSERT_TRUE(spoil.open(QIODevice::ReadWrite));
      if (c.keep >= 0) {
        ASSERT_TRUE(spoil.resize(c.keep));
      }
      ASSERT_TRUE(spoil.resize(c.size >= 0 ? c.size : good.size()));
    }
    QSignalSpy armed(&centre, &platform::NotificationCentre::queueWritten);

    DefaultsStore::flushAll();
    ::testing::internal::CaptureStderr();
    for (int start = 1; start <= 2; ++start) {
      UserSettings settings(std::make_shared<DefaultsStore>(prefs));
      EXPECT_FALSE(settings.remindersKnown()) << "start " << start;
      EXPECT_EQ(settings.theme(), 0) << "the default, not the file's";
      buildReminders(settings, centre, h.screen);
      DefaultsStore::flushAll();
    }
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(contents(centre.queue().path()), queued) << "the queue keeps its reminders";
    EXPECT_EQ(armed.count(), 0) << "nothing asks the timer to change";
    // Said again at the second start, and so at every start until they are set.
    EXPECT_EQ(shown(),
              "Some reminder settings could not be read from " + prefs +
                  ": \u201cDays either side\u201d under Period and \u201cAllow notifications\u201d, the choice of "
                  "Full moon, New moon or Full & New moons, \u201cTime of day\u201d, \u201cNotify\u201d (Days "
                  "Before or Entire Period), \u201cNotify days before\u201d, \u201cFull moon sound\u201d and "
                  "\u201cNew moon sound\u201d under Notifications. Reminders already made still come, but none are "
                  "made or removed until you set \u201cAllow notifications\u201d in Settings, under Notifications; "
                  "those you leave take the values shown there.");
    const auto standing = Notices::shared().all();
    EXPECT_TRUE(std::any_of(standing.begin(), standing.end(), [&prefs](const platform::Notice& n) {
      return n.text == "The preferences file was damaged and is kept as " + prefs +
                           ".corrupt. Settings that could not be read are back to their defaults; the reminders are "
                           "kept.";
    })) << "the damage is still told";
    EXPECT_TRUE(contents(prefs).contains("\nwantNotifications=\n")) << "no default stored as the user's choice";

    // The user's own choice counts at once.
    {
      UserSettings settings(std::make_shared<DefaultsStore>(prefs));
      settings.setWantNotifications(false);
      EXPECT_TRUE(settings.remindersKnown());
      buildReminders(settings, centre, h.screen);
      EXPECT_TRUE(centre.pendingNotificationRequests().empty()) << "switched off by the user";
      DefaultsStore::flushAll();
    }
    EXPECT_EQ(shown(), QString()) << "the next good write took the notice away";

    // A good file back: the next start goes on as before.
    QFile::remove(prefs);
    QFile restored(prefs);
    ASSERT_TRUE(restored.open(QIODevice::WriteOnly));
    restored.write(good);
    restored.close();
    UserSettings settings(std::make_shared<DefaultsStore>(prefs));
    EXPECT_TRUE(settings.remindersKnown());
    EXPECT_EQ(settings.theme(), 2);
    armed.clear();
    buildReminders(settings, centre, h.screen);
    EXPECT_GE(armed.count(), 1);
    EXPECT_FALSE(centre.pendingNotificationRequests().empty()) << "rebuilt from the file's settings";
  }
}

// A failure that happens again after its notice was closed shows it again;
// Esc closes it from anywhere in the window.
TEST_F(NoticeLineTest, AClosedNoticeComesBackWhenItsTroubleDoes) {
  h.showSettled();
  h.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&h.window));
  const QString prefs = dir.filePath("prefs.ini");
  DefaultsStore store(prefs);
  const QString want = "Could not save the preferences: " + reason(ENOSPC) + ".";
  for (int save = 1; save <= 3; ++save) {
    SCOPED_TRACE(save);
    store.setInteger("theme", save);
    {
      platform::FileWriteFault full(dir.path(), 0);
      ::testing::internal::CaptureStderr();
      EXPECT_FALSE(store.synchronize());
      const std::string said = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(said.empty(), save > 1) << "standard error says it once";
    }
    EXPECT_EQ(shown(), want);
    // Closed from the report, where the user works.
    h.main().column()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(h.main().column(), Qt::Key_Escape);
    EXPECT_EQ(shown(), QString());
  }
}

// At a start on preferences whose reminder settings are unknown (a file that
// cannot be read, or one damaged beyond reading), the queue's first pass asks
// nothing of the timer that follows it; on a good file it does.
TEST(ReminderTimerAtStart, IsAskedNothingWhileTheReminderSettingsAreUnknown) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<platform::FileReadFault>(const QString&)> spoil;
    bool asked;
  };
  const Case cases[] = {
      {"a file that cannot be read",
       [](const QString& p) { return std::make_unique<platform::FileReadFault>(p, EACCES); }, false},
      {"a file of NUL bytes",
       [](const QString& p) {
         QFile spoil(p);
         EXPECT_TRUE(spoil.open(QIODevice::ReadWrite) && spoil.resize(0) && spoil.resize(200));
         return nullptr;
       },
       false},
      {"a good file", [](const QString&) { return nullptr; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PinnedDevice device;
    QTemporaryDir folder;
    const QString prefs = folder.filePath("Tidewatch.ini");
    Screen fakes;
    platform::NotificationCentre centre(folder.filePath("reminders.json"));
    seedReminders(prefs, centre);
    const auto fault = c.spoil(prefs);
    ::testing::internal::CaptureStderr();
    UserSettings::setSharedStore(std::make_shared<DefaultsStore>(prefs));
    int busCalls = 0;
    platform::ReminderTimer timer(folder.filePath("units"), "companion", [&busCalls] {
      ++busCalls;
      return QDBusConnection(QStringLiteral("no bus"));
    });
    QSignalSpy settled(&timer, &platform::ReminderTimer::settled);
    {
      ContentView content({fakes.location, fakes.centre, fakes.badge, fakes.queue, fakes.icon, fakes.ephemeris},
                          UserSettings::shared(), fakes.global);
      RecordingReport report(content);
      TidewatchApp app({content, report, fakes.icon, centre, nullptr, nullptr, &timer});
      app.show();
      platform::startDone();
      nextTurn();
      centre.waitForWrites();
      nextTurn();
      EXPECT_TRUE(QTest::qWaitFor([&] { return !timer.busy(); }, 5000));
    }
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(settled.count() > 0, c.asked);
    if (!c.asked) {
      EXPECT_EQ(busCalls, 0);
    }
    clearNotices();
  }
  static const QTemporaryDir after;
  UserSettings::setSharedStore(std::make_shared<DefaultsStore>(after.filePath("prefs.ini")));
}

// For people to look at: the window with a notice, light and dark.
TEST(NoticeLineGrab, TheWindowWithANoticeInEitherTheme) {
  clearNotices();
  for (const qint64 theme : {1, 2}) {
    const bool dark = theme == 2;
    // The whole app with a real report, as a user meets the notice.
    AppHarness h(theme);
    Notices::shared().post("help page", "Could not open the help page. Its address: https://brightloom.example/help");
    h.app.show();
    nextTurn();
    h.content.updateInfo();
    h.app.window().screen().render();
    nextTurn();
    MainWindow& window = h.app.window();
    NoticeLine& line = *window.noticeLine();
    ASSERT_TRUE(line.isVisible());
    const QImage picture = window.grab().toImage();
    const QString path = grabPath(dark ? "window_notice_dark.png" : "window_notice_light.png");
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
    // The box has as much room below it as above it.
    const QColor background = QApplication::palette().color(QPalette::Window);
    const auto inBox = [&](int y) {
      return picture.pixel(line.mapTo(&window, QPoint(line.width() / 2, y))) != background.rgb();
    };
    int above = 0;
    while (above < line.height() && !inBox(above)) ++above;
    int below = 0;
    while (below < line.height() && !inBox(line.height() - 1 - below)) ++below;
    EXPECT_GT(above, 0);
    EXPECT_EQ(below, above);
    // The box stands apart from the window, and keeps the theme's lightness.
    const QColor box = picture.pixelColor(line.mapTo(&window, QPoint(line.width() / 2, line.height() - below - 3)));
    EXPECT_NE(box.rgb(), background.rgb());
    EXPECT_EQ(box.lightness() < 128, dark) << box.name().toStdString();
    // Reached from the keyboard, its close button shows the ring every control
    // has, at 3:1 or more against the box.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget* close = line.closeButton();
    const QRect around = QRect(close->mapTo(&window, QPoint(0, 0)), close->size()).adjusted(-4, -4, 4, 4);
    const QImage plain = window.grab(around).toImage();
    line.message()->setFocus();
    QTest::keyClick(line.message(), Qt::Key_Tab);
    ASSERT_TRUE(close->hasFocus());
    nextTurn();
    const QImage ringed = window.grab(around).toImage();
    EXPECT_GE(pixelsChangedBy(plain, ringed, 3.0), close->width() + close->height());
    ringed.save(grabPath(dark ? "notice_close_focused_dark.png" : "notice_close_focused_light.png"));
    clearNotices();
  }
}

}  // namespace
}  // namespace tidewatch::testing
