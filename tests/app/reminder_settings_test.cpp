// The reminder settings over every state a preferences file can be in and
// every thing the user then does: a pending reminder goes only when the
// user's own choice removes it, and no state lasts without a word.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tidewatch_app.h"
#include "platform/services/file_writer.h"
#include "platform/services/notices.h"
#include "report/service_adapters.h"
#include "tests/platform/services/request_fixture.h"
#include "window_fixture.h"

// Its own namespace: the folder's test files are also built as one source.
namespace tidewatch::testing::reminder_settings {
namespace {

using platform::DefaultsStore;
using platform::Notices;

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// Truncate makes the bytes replace a file the user setup or an earlier step left. A failed open
// stops only this helper with a fatal failure, not the calling test.
void write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

void clearNotices() {
  for (const auto& notice : Notices::shared().all()) Notices::shared().withdraw(notice.key);
}

// Joins the notice texts with '|' so one contains() call can find a phrase in any of them, and a
// failure message shows them all.
QString standing() {
  QStringList texts;
  for (const auto& notice : Notices::shared().all()) texts << notice.text;
  return texts.join(u'|');
}

// A scratch user: the preferences in one folder, the queue in another (a
// full preferences disk must not stop the queue), three reminders pending.
struct User {
  // The preferences folder is made here, but no file is written in it, so a case starts with no
  // preferences unless its row's make step writes one. Three reminders r1 to r3 fire one, two and
  // three days (86400 s each) after t0. The queue bytes are saved only after the writes finish, so
  // that Pending::kept can require the file to be byte-for-byte unchanged.
  User() {
    QDir().mkpath(config());
    platform::NotificationCentre centre(queue());
    for (int i = 1; i <= 3; ++i) {
      std::string id = "r";
      id += std::to_string(i);
      centre.add(reminder(id, t0 + 86400 * i));
    }
    centre.waitForWrites();
    queued = contents(queue());
  }
  QString config() const { return home.filePath("config/Brightloom"); }
  QString prefs() const { return config() + "/Tidewatch.ini"; }
  // Sits in a separate data folder from config(), so a fault injected on the preferences folder
  // leaves the queue writable.
  QString queue() const { return home.filePath("data/pending-reminders.json"); }

  QTemporaryDir home;
  QByteArray queued;
  Screen fakes;
  // Adds up the timer's settled signals over all of a case's starts. Pending::kept requires it to
  // be zero, so any start that asked the timer breaks a kept state.
  int timerAsked = 0;
};

// The file the program writes with reminders on, every other setting at its default.
QByteArray completeFile() {
  // Built once per process. The settings object is destroyed in the inner scope before flushAll
  // writes the store out, and only the bytes are kept, so the temporary folder can go when the
  // lambda returns.
  static const QByteArray file = [] {
    QTemporaryDir dir;
    const QString path = dir.filePath("Tidewatch.ini");
    {
      UserSettings seed(std::make_shared<DefaultsStore>(path));
      seed.setWantNotifications(true);
    }
    DefaultsStore::flushAll();
    return contents(path);
  }();
  return file;
}

QByteArray without(QByteArray file, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    // Matches only a key at the start of a line, so "notifySoundNew" cannot hit another key that
    // merely ends with it. The removal runs from after the preceding newline through the key's own
    // newline. For "\nfoo=1\n" with the match at 0 and the next newline at 6, remove(1, 6) drops
    // "foo=1\n".
    const qsizetype at = file.indexOf(QByteArray("\n") + key + "=");
    if (at >= 0) file.remove(at + 1, file.indexOf('\n', at + 1) - at);
  }
  return file;
}

// All eight reminder keys; the row that stands for a file from the release before drops every one
// of them.
const std::initializer_list<const char*> kReminderKeys = {"wantNotifications", "notifyDaysBefore", "notifyWhen",
                                                          "notifyTimeOfDay",   "notifyType",       "daysEitherSide",
                                                          "notifySoundFull",   "notifySoundNew"};

// One start: the preferences loaded and saved as the window's first show
// does, the reminders built with permission, the timer following the queue;
// then what the user does in Settings, and the rebuild its Done starts.
void startOnce(User& user, const std::function<void(UserSettings&)>& act = {}) {
  platform::NotificationCentre centre(user.queue());
  // The timer gets a connection to a bus name that does not exist, so no real timer unit is
  // touched; only its settled signal is counted.
  platform::ReminderTimer timer(user.home.filePath("units"), "companion",
                                [] { return QDBusConnection(QStringLiteral("no bus")); });
  QSignalSpy asked(&timer, &platform::ReminderTimer::settled);
  UserSettings settings(std::make_shared<DefaultsStore>(user.prefs()));
  // Saved before anything else, as the window's first show does, so a damaged or partial file is
  // handled before the reminders are built.
  settings.save();
  keepTimerWithQueue(centre, timer, settings);
  DesktopNotifications notifications(centre);
  ContentView view(
      {user.fakes.location, notifications, user.fakes.badge, user.fakes.queue, user.fakes.icon, user.fakes.ephemeris},
      settings, user.fakes.global);
  view.notificationsAllowed = true;
  // Each build waits for the queue writes and lets one event turn pass, so the timer has seen the
  // new queue before anything is checked.
  const auto build = [&] {
    consoleLines([&] { view.setupNotifications(); });
    centre.waitForWrites();
    nextTurn();
  };
  build();
  // The defaults are checked before act runs, because act reads them: flipping and raising Days
  // either side assume daysEitherSide starts at 2.
  if (act) {
    // What Settings shows for a setting that was lost is its default.
    EXPECT_EQ(settings.daysEitherSide(), 2);
    EXPECT_EQ(settings.notifyWhen(), notifyWhen_EntirePeriod);
    EXPECT_EQ(settings.notifyDaysBefore(), 2);
    act(settings);
    // A second build stands for the rebuild that pressing Done starts after the user's change.
    build();
  }
  // The timer may still be working after the last build. Waiting up to 10 s before counting keeps
  // a late settled signal from falling into the next start.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !timer.busy(); }, 10000));
  DefaultsStore::flushAll();
  user.timerAsked += static_cast<int>(asked.count());
}

// What the reminders are: their titles, subtitles and firing times.
std::vector<std::string> shapes(const std::vector<platform::NotificationRequest>& requests) {
  // Formats each request as title, subtitle, trigger month-day hour:minute and sound. This lets
  // two queues be compared by what they deliver, not by their identifiers.
  std::vector<std::string> out;
  for (const auto& r : requests) {
    const auto& t = r.trigger;
    out.push_back(r.content.title + " / " + r.content.subtitle + " / " + std::to_string(t.month) + "-" +
                  std::to_string(t.day) + " " + std::to_string(t.hour) + ":" + std::to_string(t.minute) + " " +
                  r.content.sound);
  }
  return out;
}

// Kept means the queue file and the timer are exactly as the user left them. Built means a
// non-empty queue that replaced r1 to r3. None means an empty queue; both built and none require
// that the timer was asked.
enum class Pending { kept, built, none };
enum class Action { startAgain, flipTheSwitch, changeAReminderSetting, changeAnotherSetting };
// The order here is the index order of Row::after.
constexpr Action kActions[] = {Action::startAgain, Action::flipTheSwitch, Action::changeAReminderSetting,
                               Action::changeAnotherSetting};

const char* nameOf(Action action) {
  switch (action) {
    case Action::startAgain:
      return "start again";
    case Action::flipTheSwitch:
      return "flip Allow notifications";
    case Action::changeAReminderSetting:
      return "one more Days either side";
    case Action::changeAnotherSetting:
      return "another theme";
  }
  return "";
}

std::function<void(UserSettings&)> doing(Action action) {
  switch (action) {
    case Action::startAgain:
      return [](UserSettings&) {};
    case Action::flipTheSwitch:
      // As the sheet's switch: from neither on nor off, a flip turns it on.
      return [](UserSettings& s) {
        // A flip from a switch that is unknown or unreadable turns it on. Only a switch that is
        // known and on turns off, so the "maybe" row ends up built after a flip.
        s.setWantNotifications(!(s.reminderSettingKnown(QStringLiteral("wantNotifications")) && s.wantNotifications()));
      };
    case Action::changeAReminderSetting:
      return [](UserSettings& s) { s.setDaysEitherSide(s.daysEitherSide() + 1); };
    case Action::changeAnotherSetting:
      return [](UserSettings& s) { s.setTheme(2); };
  }
  return {};
}

struct Row {
  const char* state;
  std::function<void(User&)> make;
  // Around the first start, which stands for every start on this state.
  std::function<std::optional<platform::FileWriteFault>(User&)> during;
  Pending atStart;
  const char* told;  // in a notice standing after the first start; nullptr: none
  const char* line;  // on standard error at the first start; nullptr: nothing of the preferences
  // Index a is the result of kActions[a].
  Pending after[4];  // once the user did each action (in kActions' order), at the next start
  bool fileWritten;  // whether what the user sets reaches the file
};

// No write fault is injected during the first start.
const auto noFault = [](User&) { return std::optional<platform::FileWriteFault>(); };

TEST(ReminderSettings, APendingReminderGoesOnlyByTheUsersChoiceAndNoStateLastsWithoutAWord) {
  platform::DevicePin pin;
  // The zone, locale and clock are fixed, so the trigger times and texts that shapes() compares
  // are the same on every machine.
  pin.zone("UTC").locale("en_US").now(t0);
  using P = Pending;
  const Row rows[] = {
      {"fresh", [](User&) {}, noFault, P::none, nullptr, nullptr, {P::none, P::built, P::none, P::none}, true},
      {"hand-written: only a theme",
       [](User& u) { write(u.prefs(), "[General]\ntheme=1\n"); },
       noFault,
       P::none,
       nullptr,
       nullptr,
       {P::none, P::built, P::none, P::none},
       true},
      {"hand-written: only the place",
       [](User& u) { write(u.prefs(), "[General]\nspecificCoords=true\ncoordsLat=69.65\ncoordsLon=18.96\n"); },
       noFault,
       P::none,
       nullptr,
       nullptr,
       {P::none, P::built, P::none, P::none},
       true},
      {"hand-written: reminders on and both sounds",
       [](User& u) { write(u.prefs(), "[General]\nwantNotifications=true\nnotifySoundFull=1\nnotifySoundNew=2\n"); },
       noFault,
       P::built,
       nullptr,
       nullptr,
       {P::built, P::none, P::built, P::built},
       true},
      {"complete",
       [](User& u) { write(u.prefs(), completeFile()); },
       noFault,
       P::built,
       nullptr,
       nullptr,
       {P::built, P::none, P::built, P::built},
       true},
      {"marked, lacking one key",
       [](User& u) { write(u.prefs(), without(completeFile(), {"notifySoundNew"})); },
       noFault,
       P::built,
       nullptr,
       nullptr,
       {P::built, P::none, P::built, P::built},
       true},
      {"an unreadable choice of moons",
       [](User& u) { write(u.prefs(), QByteArray(completeFile()).replace("notifyType=2", "notifyType=abc")); },
       noFault,
       P::kept,
       "the choice of Full moon, New moon or Full & New moons under Notifications",
       "cannot read the reminder settings notifyType in",
       {P::kept, P::none, P::built, P::kept},
       true},
      {"an unreadable switch",
       [](User& u) {
         write(u.prefs(), QByteArray(completeFile()).replace("wantNotifications=true", "wantNotifications=maybe"));
       },
       noFault,
       P::kept,
       "until you set \u201c"
       "Allow notifications\u201d in Settings, under Notifications",
       "cannot read the reminder settings wantNotifications in",
       {P::kept, P::built, P::kept, P::kept},
       true},
      {"damaged",
       [](User& u) { write(u.prefs(), QByteArray(completeFile().size(), '\0')); },
       noFault,
       P::kept,
       "The preferences file was damaged and is kept as",
       "could not be read cleanly",
       {P::kept, P::built, P::kept, P::kept},
       true},
      {"damaged on a full disk",
       [](User& u) { write(u.prefs(), QByteArray(completeFile().size(), '\0')); },
       [](User& u) { return std::optional<platform::FileWriteFault>(std::in_place, u.config(), 0); },
       P::kept,
       "is damaged, and no new file could be written in its place: No space left on device",
       "no new file can be written in its place: No space left on device",
       {P::kept, P::built, P::kept, P::kept},
       true},
      {"written by the release before after a damage",
       [](User& u) { write(u.prefs(), without(completeFile(), kReminderKeys)); },
       noFault,
       P::kept,
       "Some reminder settings could not be read from",
       "cannot read the reminder settings wantNotifications,",
       {P::kept, P::built, P::kept, P::kept},
       true},
      {"emptied by the release before on a full disk",
       [](User& u) {
         write(u.prefs() + ".corrupt", QByteArray(64, '\0'));
         write(u.prefs(), QByteArray());
       },
       noFault,
       P::kept,
       "Some reminder settings could not be read from",
       "cannot read the reminder settings wantNotifications,",
       {P::kept, P::built, P::kept, P::kept},
       true},
      {"a link to a file that is not there",
       [](User& u) { QFile::link(u.home.filePath("dotfiles/Tidewatch.ini"), u.prefs()); },
       noFault,
       P::kept,
       "No such file or directory (a link to",
       "No such file or directory (a link to",
       {P::kept, P::kept, P::kept, P::kept},
       false},
      {"a folder that is a link to nothing",
       [](User& u) {
         QDir().rmdir(u.config());
         QFile::link(u.home.filePath("dotfiles/Brightloom"), u.config());
       },
       noFault,
       P::kept,
       "is a link to",
       "is a link to",
       {P::kept, P::kept, P::kept, P::kept},
       false},
  };
  // Filled by the first flip that builds reminders on a row whose first start built none. Every
  // later such flip must build the same reminders.
  std::vector<std::string> asTheDefaultsGive;  // the fresh store's, switched on
  for (const Row& row : rows) {
    for (std::size_t a = 0; a < std::size(kActions); ++a) {
      const Action action = kActions[a];
      SCOPED_TRACE(std::string(row.state) + ", then " + nameOf(action));
      clearNotices();
      // A new User for each action, so each row and action pair starts from its own folders and
      // the same three seeded reminders.
      User user;
      row.make(user);
      ::testing::internal::CaptureStderr();
      {
        const auto fault = row.during(user);
        startOnce(user);
      }
      const QString said = QString::fromStdString(::testing::internal::GetCapturedStderr());
      // Opens the queue file again each time, so it reads what is on disk rather than state held
      // by a centre from the starts.
      const auto pendingNow = [&user] {
        return platform::NotificationCentre(user.queue()).pendingNotificationRequests();
      };
      const auto expect = [&](Pending want, const char* when) {
        const auto pending = pendingNow();
        switch (want) {
          case Pending::kept:
            EXPECT_EQ(contents(user.queue()), user.queued) << when << ": the queue as the user left it";
            EXPECT_EQ(user.timerAsked, 0) << when << ": the timer as the user left it";
            break;
          case Pending::built:
            EXPECT_FALSE(pending.empty()) << when;
            // Built must have replaced r1 to r3, not only kept them.
            EXPECT_NE(identifiers(pending), (std::vector<std::string>{"r1", "r2", "r3"})) << when;
            EXPECT_GT(user.timerAsked, 0) << when << ": the timer follows";
            break;
          case Pending::none:
            EXPECT_TRUE(pending.empty()) << when;
            EXPECT_GT(user.timerAsked, 0) << when << ": the timer follows";
            break;
        }
        // A state that keeps the reminders waiting always says so.
        EXPECT_EQ(!Notices::shared().all().empty(), want == Pending::kept) << when << ": " << standing().toStdString();
      };
      expect(row.atStart, "first start");
      if (row.told != nullptr) {
        EXPECT_TRUE(standing().contains(QString::fromUtf8(row.told))) << standing().toStdString();
      }
      if (row.line != nullptr) {
        EXPECT_TRUE(said.contains(QString::fromUtf8(row.line))) << said.toStdString();
      } else {
        // Rows with no expected line must print no preferences diagnostics at all.
        EXPECT_FALSE(said.contains(QStringLiteral("Preferences:"))) << said.toStdString();
      }

      clearNotices();  // closed by the user: each start says it again
      ::testing::internal::CaptureStderr();
      startOnce(user, doing(action));
      clearNotices();
      // The result is judged at this third start, after the action's start and its rebuild, with
      // the notices closed between them.
      startOnce(user);
      ::testing::internal::GetCapturedStderr();
      expect(row.after[a], "after it");

      const QByteArray file = contents(user.prefs());
      // For link rows no start may create the link's target; contents() returns "(none)" only when
      // nothing is there.
      if (!row.fileWritten) {
        EXPECT_EQ(file, "(none)") << "nothing written through a link to nothing";
        continue;
      }
      switch (action) {
        case Action::flipTheSwitch:
          // A flip that ends with no reminders wrote the switch off; a flip that ends built or
          // kept wrote it on.
          EXPECT_TRUE(file.contains(row.after[a] == Pending::none ? "\nwantNotifications=false\n"
                                                                  : "\nwantNotifications=true\n"))
              << file.toStdString();
          if (row.after[a] == Pending::built && row.atStart != Pending::built) {
            const auto built = shapes(pendingNow());
            if (asTheDefaultsGive.empty()) asTheDefaultsGive = built;
            EXPECT_EQ(built, asTheDefaultsGive) << "the reminders the defaults give";
          }
          break;
        case Action::changeAReminderSetting:
          EXPECT_TRUE(file.contains("\ndaysEitherSide=3\n")) << file.toStdString();
          break;
        case Action::changeAnotherSetting:
          EXPECT_TRUE(file.contains("\ntheme=2\n")) << file.toStdString();
          break;
        case Action::startAgain:
          break;
      }
    }
  }
  // Leaves no notices behind for the tests that run after this one in the same process.
  clearNotices();
}

}  // namespace
}  // namespace tidewatch::testing::reminder_settings
