// Files the program cannot write: a disk that fills up part-way through a
// write (the writer's fault seam, and a small tmpfs that really fills up where
// the test may mount one, as root), a file where a folder should be, a
// read-only folder. Each store keeps its old file byte for byte, says once
// which file and why, keeps the change, and writes it once it can.

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/device.h"
#include "platform/foundation/system_error.h"
#include "platform/services/defaults_store.h"
#include "platform/services/file_writer.h"
#include "platform/services/notices.h"
#include "platform/services/notification_centre.h"
#include "platform/services/reminder_timer.h"
#include "systemd_manager_fixture.h"
#include "tests/platform/services/request_fixture.h"

namespace tidewatch::platform {
namespace {

using testing::FakeSystemdManager;

using testing::t0;
constexpr qint64 page = 4096;

std::string reason(int error) { return systemReason(error); }

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// Every file in the folder but the filler: no temporary file may be left.
QStringList files(const QString& folder) {
  QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
  names.removeAll(QStringLiteral("filler"));
  return names;
}

using testing::identifiers;

// The notice the window's line shows for `path`; empty when none stands.
QString noticeFor(const QString& path) {
  for (const Notice& notice : Notices::shared().all()) {
    if (notice.key == path) return notice.text;
  }
  return {};
}

// A folder of its own, on a small tmpfs when `tmpfs`; mounted read-only when `readOnly`.
class Disk {
 public:
  explicit Disk(bool tmpfs, bool readOnly = false) : folder_(dir_.filePath(QStringLiteral("disk"))) {
    QDir().mkpath(folder_);
    if (!tmpfs) return;
    const unsigned long flags = MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    if (::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", flags, "size=256k,mode=0700") != 0) {
      refused_ = reason(errno);
    } else {
      mounted_ = true;
    }
  }
  ~Disk() {
    release();
    if (mounted_) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
  }
  Disk(const Disk&) = delete;
  Disk& operator=(const Disk&) = delete;

  // Why no tmpfs could be mounted; empty when one was, or none was asked for.
  const std::string& refused() const { return refused_; }
  const QString& folder() const { return folder_; }
  QString file(const char* name) const { return folder_ + QLatin1Char('/') + QLatin1String(name); }

  // From now on, a write stops after `room` bytes: the seam's limit per file,
  // or the tmpfs filled but for `room` bytes in whole pages.
  void fill(qint64 room) {
    if (!mounted_) {
      fault_ = std::make_unique<FileWriteFault>(folder_, room);
      return;
    }
    const int fd = ::open(QFile::encodeName(file("filler")).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0) << reason(errno);
    const std::vector<char> block(page, 'f');
    off_t size = 0;
    while (::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size())) size += page;
    ASSERT_EQ(::ftruncate(fd, size - room / page * page), 0) << reason(errno);
    ::close(fd);
  }
  void release() {
    fault_.reset();
    QFile::remove(file("filler"));
  }

 private:
  QTemporaryDir dir_;
  QString folder_;
  bool mounted_ = false;
  std::string refused_;
  std::unique_ptr<FileWriteFault> fault_;
};

enum class Way { seam, tmpfs };

class DiskFillsUp : public ::testing::TestWithParam<Way> {
 protected:
  DiskFillsUp() : disk(GetParam() == Way::tmpfs) { pin.zone("UTC").locale("en_US").now(t0); }
  void SetUp() override {
    if (!disk.refused().empty()) GTEST_SKIP() << "no tmpfs may be mounted here (" << disk.refused() << "); run as root";
  }

  DevicePin pin;
  Disk disk;
};

TEST_P(DiskFillsUp, ThePreferencesKeepTheirOldFileAndLandOnceThereIsRoom) {
  const QString path = disk.file("prefs.ini");
  {
    DefaultsStore store(path);
    store.setInteger(QStringLiteral("theme"), 1);
    ASSERT_TRUE(store.synchronize());
  }
  const QByteArray old = contents(path);
  DefaultsStore store(path);
  // More than the room left: the write breaks off part-way.
  for (int i = 0; i < 600; ++i) store.setInteger(QStringLiteral("key%1").arg(i), i);
  store.setInteger(QStringLiteral("theme"), 2);
  disk.fill(page);

  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(store.synchronize());
  store.synchronizeSoon();
  DefaultsStore::flushAll();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "Preferences: cannot write " + path.toStdString() + ": " + reason(ENOSPC) +
                      "; the preferences are kept and written at the next try\n");
  EXPECT_EQ(contents(path), old);
  EXPECT_EQ(files(disk.folder()), QStringList{QStringLiteral("prefs.ini")});
  EXPECT_EQ(noticeFor(path), QString::fromStdString("Could not save the preferences: " + reason(ENOSPC) + "."));

  disk.release();
  DefaultsStore::flushAll();
  EXPECT_EQ(noticeFor(path), QString()) << "gone once the write succeeded";
  DefaultsStore reopened(path);
  EXPECT_EQ(reopened.integerForKey(QStringLiteral("theme")), 2);
  EXPECT_EQ(reopened.integerForKey(QStringLiteral("key599")), 599);
}

TEST_P(DiskFillsUp, TheReminderQueueKeepsItsOldFileAndTheChangeLandsOnceThereIsRoom) {
  const QString path = disk.file("reminders.json");
  NotificationCentre centre(path);
  centre.add(testing::reminder("first", t0 + 60, ""));
  centre.waitForWrites();
  const QByteArray old = contents(path);
  disk.fill(page);

  std::vector<std::optional<std::string>> answers;
  std::vector<std::string> wanted{"first"};
  for (int i = 0; i < 40; ++i) {
    // Built in two steps: GCC 12 at -O3 warns falsely of "r" + std::to_string(i).
    wanted.push_back("r");
    wanted.back() += std::to_string(i);
    centre.add(testing::reminder(wanted.back(), t0 + 3600 * (i + 1), ""), [&](const auto& e) { answers.push_back(e); });
  }
  ::testing::internal::CaptureStderr();
  centre.waitForWrites();
  EXPECT_FALSE(centre.deliverDue().has_value()) << "a pass that cannot write the queue";
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "Reminders: cannot write " + path.toStdString() + ": " + reason(ENOSPC) +
                      "; the change is kept for the next try\n");
  ASSERT_EQ(answers.size(), 40u);
  ASSERT_TRUE(answers[0].has_value());
  EXPECT_NE(answers[0]->find(reason(ENOSPC)), std::string::npos) << *answers[0];
  EXPECT_EQ(contents(path), old);
  EXPECT_EQ(files(disk.folder()), QStringList{QStringLiteral("reminders.json")});
  EXPECT_EQ(noticeFor(path), QString::fromStdString("Could not save the reminders: " + reason(ENOSPC) + "."));

  disk.release();
  centre.waitForWrites();
  EXPECT_EQ(noticeFor(path), QString()) << "gone once the write succeeded";
  EXPECT_EQ(identifiers(NotificationQueue(path).read()), wanted);
}

TEST_P(DiskFillsUp, TheTimerKeepsItsOldUnitAndIsSetOnceThereIsRoom) {
  const QString units = disk.folder();
  const QString timerUnit = units + QLatin1Char('/') + QLatin1String(ReminderTimer::timerUnit);
  FakeSystemdManager manager(units);
  ReminderTimer timer(units, QStringLiteral("/usr/bin/tidewatch-reminders"), &QDBusConnection::sessionBus);
  const auto arm = [&timer](double seconds) {
    timer.arm(Date(seconds));
    ASSERT_TRUE(timer.waitUntilSettled(std::chrono::seconds(10)));
  };
  arm(t0 + 86400);
  const QByteArray old = contents(timerUnit);
  disk.fill(100);

  ::testing::internal::CaptureStderr();
  arm(t0 + 2 * 86400);
  arm(t0 + 3 * 86400);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "Reminders: cannot write " + timerUnit.toStdString() + ": " + reason(ENOSPC) +
                      "; the timer is set on the next try\n");
  EXPECT_EQ(contents(timerUnit), old);
  EXPECT_EQ(manager.calls().size(), 3) << manager.calls().join(QLatin1Char(',')).toStdString();

  disk.release();
  arm(t0 + 3 * 86400);
  EXPECT_TRUE(contents(timerUnit).contains("OnCalendar=2024-01-28 00:00:00 UTC")) << contents(timerUnit).toStdString();
  EXPECT_EQ(manager.startedTimerText().toUtf8(), contents(timerUnit));
}

INSTANTIATE_TEST_SUITE_P(Ways, DiskFillsUp, ::testing::Values(Way::seam, Way::tmpfs),
                         [](const auto& info) { return info.param == Way::seam ? "Seam" : "Tmpfs"; });

// What the line says is the cause: only a lock another program holds counts as locked.
// Each kind of notice about a file: shown again when its trouble happens again
// after the user closed it, and taken away by the next good write or read.
TEST(WriteFailures, ANoticeComesBackWithItsTroubleAndGoesWithTheNextGoodWrite) {
  DevicePin pin;
  pin.zone("UTC").locale("en_US").now(t0);
  QTemporaryDir dir;
  const QString prefs = dir.filePath(QStringLiteral("prefs.ini"));
  const QString queue = dir.filePath(QStringLiteral("reminders.json"));
  DefaultsStore store(prefs);
  int n = 0;
  const auto savePrefs = [&] {
    store.setInteger(QStringLiteral("theme"), ++n);
    store.synchronize();
  };
  const auto changeQueue = [&] {
    NotificationQueue(queue).update([&](std::vector<NotificationRequest>& requests) {
      // Appended rather than "r" + text: GCC 12 at -O3 warns falsely of an overlap in that operator.
      std::string id = "r";
      id += std::to_string(++n);
      requests.push_back(testing::reminder(id, t0 + 86400));
      return true;
    });
  };
  const auto readQueue = [&] { NotificationQueue(queue).read(); };
  struct Case {
    const char* name;
    QString file;
    std::function<void()> fail;  // the trouble, once
    QString want;
    std::function<void()> heal;  // the next good write or read
  };
  const Case cases[] = {
      {"saving the preferences", prefs,
       [&] {
         FileWriteFault full(dir.path(), 0);
         savePrefs();
       },
       QString::fromStdString("Could not save the preferences: " + reason(ENOSPC) + "."), savePrefs},
      {"saving the reminders", queue,
       [&] {
         FileWriteFault full(dir.path(), 0);
         changeQueue();
       },
       QString::fromStdString("Could not save the reminders: " + reason(ENOSPC) + "."), changeQueue},
      {"reading the reminders", queue,
       [&] {
         FileReadFault denied(queue, EACCES);
         readQueue();
       },
       QString::fromStdString("Could not read the reminders: " + reason(EACCES) + "."), readQueue},
      {"a damaged reminders file", queue,
       [&] {
         // The copy of the damage before is the user's to remove; it is never written over.
         QFile::remove(queue + ".corrupt");
         QFile damaged(queue);
         ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
         damaged.write("{\"requests\": [}");
         damaged.close();
         readQueue();
       },
       "The reminders file was damaged and is kept as " + queue + ".corrupt; none of its reminders could be read.",
       readQueue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& notice : Notices::shared().all()) Notices::shared().withdraw(notice.key);
    ::testing::internal::CaptureStderr();
    c.fail();
    EXPECT_EQ(noticeFor(c.file), c.want);
    Notices::shared().withdraw(c.file);  // the user closed it
    c.fail();
    EXPECT_EQ(noticeFor(c.file), c.want) << "shown again";
    c.heal();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(noticeFor(c.file), QString()) << "gone with the next good write or read";
  }
}

// A file the user may not write says the system's reason, not the toolkit's:
// a read-only mount of the file itself says "Read-only file system".
TEST(WriteFailures, AFileThatMayNotBeWrittenSaysTheSystemsReason) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("prefs.ini"));
  {
    DefaultsStore seed(path);
    seed.setInteger(QStringLiteral("theme"), 1);
    ASSERT_TRUE(seed.synchronize());
  }
  const QByteArray name = QFile::encodeName(path);
  int error = EACCES;
  bool mounted = false;
  if (::geteuid() == 0) {
    // Root may write any file it may reach; not one on a read-only mount.
    mounted = ::mount(name.constData(), name.constData(), nullptr, MS_BIND, nullptr) == 0 &&
              ::mount(nullptr, name.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    if (!mounted) GTEST_SKIP() << "no read-only bind mount may be made here: " << reason(errno);
    error = EROFS;
  } else {
    ASSERT_EQ(::chmod(name.constData(), 0444), 0);
  }
  const QByteArray before = contents(path);
  DefaultsStore store(path);
  store.setInteger(QStringLiteral("theme"), 2);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(store.synchronize());
  const std::string said = ::testing::internal::GetCapturedStderr();
  if (mounted) ::umount2(name.constData(), MNT_DETACH);
  EXPECT_EQ(said, "Preferences: cannot write " + path.toStdString() + ": " + reason(error) +
                      "; the preferences are kept and written at the next try\n");
  EXPECT_EQ(noticeFor(path), QString::fromStdString("Could not save the preferences: " + reason(error) + "."));
  EXPECT_EQ(contents(path), before);
  Notices::shared().withdraw(path);
}

TEST(WriteFailures, EachLineNamesTheFileAndTheRealReason) {
  DevicePin pin;
  pin.zone("UTC").locale("en_US").now(t0);
  struct Case {
    const char* name;
    std::function<QString(Disk&)> place;  // where the stores' files go, made unusable
    int error;
    bool readOnly = false;  // a tmpfs mounted read-only: root itself cannot write there
  };
  const Case cases[] = {
      {"a file where the folder should be",
       [](Disk& d) {
         QFile blocker(d.file("data"));
         blocker.open(QIODevice::WriteOnly);
         return d.file("data") + QStringLiteral("/file");
       },
       ENOTDIR},
      {"a read-only folder", [](Disk& d) { return d.file("file"); }, EROFS, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Disk disk(c.readOnly, c.readOnly);
    if (!disk.refused().empty()) {
      std::cout << "[ SKIPPED  ] " << c.name << ": no tmpfs may be mounted here (" << disk.refused() << ")\n";
      continue;
    }
    const QString path = c.place(disk);
    ::testing::internal::CaptureStderr();
    DefaultsStore store(path + QStringLiteral(".ini"));
    store.setInteger(QStringLiteral("theme"), 1);
    EXPECT_FALSE(store.synchronize());
    EXPECT_FALSE(NotificationQueue(path + QStringLiteral(".json")).update([](auto&) { return true; }));
    const QStringList lines = QString::fromStdString(::testing::internal::GetCapturedStderr()).split(u'\n');
    ASSERT_EQ(lines.size(), 3) << lines.join(u'|').toStdString();  // two lines and the end
    for (int i = 0; i < 2; ++i) {
      const QString& line = lines[i];
      EXPECT_TRUE(line.contains(path + QLatin1String(i == 0 ? ".ini" : ".json"))) << line.toStdString();
      EXPECT_TRUE(line.contains(QString::fromStdString(reason(c.error)))) << line.toStdString();
      EXPECT_FALSE(line.contains(QStringLiteral("locked"))) << line.toStdString();
    }
  }
  // And a lock that is held is said to be.
  QTemporaryDir dir;
  const QString queue = dir.filePath(QStringLiteral("reminders.json"));
  QLockFile held(queue + QStringLiteral(".lock"));
  ASSERT_TRUE(held.tryLock(0));
  QString why;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(NotificationQueue(queue, std::chrono::milliseconds(50)).update([](auto&) { return true; }, &why));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "Reminders: " + queue.toStdString() + " is locked by another program\n");
  EXPECT_EQ(why, QStringLiteral("locked by another program"));
}

// A file kept elsewhere through a link (a dotfiles folder): what could not
// be written is named, not only the link.
TEST(WriteFailures, ASaveThroughALinkNamesTheFileThatCouldNotBeWritten) {
  DevicePin pin;
  pin.zone("UTC").locale("en_US").now(t0);
  const std::function<bool(const QString&)> saves[] = {
      [](const QString& path) {
        DefaultsStore store(path);
        store.setInteger(QStringLiteral("theme"), 1);
        return store.synchronize();
      },
      [](const QString& path) { return NotificationQueue(path).update([](auto&) { return true; }); },
  };
  for (const char* name : {"Tidewatch.ini", "reminders.json"}) {
    SCOPED_TRACE(name);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("dotfiles/")) + QLatin1String(name);
    const QString link = dir.filePath(QLatin1String(name));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("dotfiles"))));
    ASSERT_TRUE(QFile::link(target, link));
    QFile existing(target);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write(QLatin1String(name).endsWith(QLatin1String(".ini")) ? "[General]\ntheme=2\n" : "{\"requests\": []}");
    existing.close();
    FileWriteFault full(dir.filePath(QStringLiteral("dotfiles")), 0);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(saves[QLatin1String(name).endsWith(QLatin1String(".ini")) ? 0 : 1](link));
    const QString said = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_TRUE(said.contains(systemErrorText(ENOSPC) + QStringLiteral(" (a link to ") + target + u')'))
        << said.toStdString();
    EXPECT_TRUE(noticeFor(link).contains(target)) << noticeFor(link).toStdString();
    Notices::shared().withdraw(link);
  }
}

// A damaged file that nothing can replace (a full disk) stays where it was,
// byte for byte, with no second name left beside it, so no start finds the
// file gone and takes itself for a fresh install.
TEST(WriteFailures, ADamagedFileStaysWhereItWasWhenNothingCanBeWrittenInItsPlace) {
  DevicePin pin;
  pin.zone("UTC").locale("en_US").now(t0);
  struct Case {
    const char* name;
    const char* file;
    QByteArray damaged;
    // Opens the store the way a start does; answers why it refused.
    std::function<QString(const QString& path)> open;
  };
  const Case cases[] = {
      {"the preferences", "prefs.ini", "[General]\n[\nkeep=7\n",
       [](const QString& path) {
         DefaultsStore store(path);
         EXPECT_TRUE(store.wasDamaged());
         store.setInteger(QStringLiteral("havePrefs"), 100);
         EXPECT_FALSE(store.synchronize()) << "nothing could be written in its place";
         EXPECT_TRUE(store.readFailed()) << "from then on not a fresh store";
         EXPECT_FALSE(store.synchronize()) << "and never written";
         return store.readFailure();
       }},
      {"the reminders", "reminders.json", "{\"requests\": [}",
       [](const QString& path) {
         QString why;
         EXPECT_FALSE(NotificationQueue(path).update(
             [](std::vector<NotificationRequest>& requests) {
               requests.push_back(testing::reminder("new", t0 + 60));
               return true;
             },
             &why));
         return noticeFor(path);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(c.file));
    QFile seed(path);
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    seed.write(c.damaged);
    seed.close();
    QString said;
    ::testing::internal::CaptureStderr();
    {
      FileWriteFault full(dir.path(), 0);
      said = c.open(path);
    }
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(contents(path), c.damaged) << "where it was";
    EXPECT_EQ(files(dir.path()), QStringList{QString::fromLatin1(c.file)}) << "no copy left beside it";
    EXPECT_FALSE(said.contains(QStringLiteral(".corrupt"))) << said.toStdString();
    EXPECT_TRUE(said.contains(systemErrorText(ENOSPC))) << said.toStdString();
    Notices::shared().withdraw(path);
  }
}

}  // namespace
}  // namespace tidewatch::platform
