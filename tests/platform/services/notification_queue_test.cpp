/*
 * Tests NotificationQueue against reminders files damaged in many ways, checking four things:
 * which requests it still reads, that the original bytes are kept beside the queue under a free
 * ".corrupt" name, that the next read of the rewritten file is silent, and what it reports on
 * standard error and through Notices. Each test gets a fresh temporary directory. The fixture's
 * helpers write raw bytes there, produce the queue's own serialization, read the set-aside copy,
 * and read the queue with standard error captured. Lock files left by dead or live owners, and
 * temporary files beside the queue, are tested as well.
 */
#include "platform/services/notification_queue.h"
#include "tests/platform/services/request_fixture.h"
#include "tests/support/bytes_read.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include "platform/services/notices.h"

namespace tidewatch::platform {
namespace {

using namespace std::chrono_literals;

// Builds one request as raw JSON text, splicing `minute` and `extra` in unchecked so a test can
// inject bad numbers or fields; `extra` must end with ", " because it lands just before "trigger".
// For example, entry("a", "0") gives an object with identifier "a" and minute 0.
QByteArray entry(const char* identifier, const QByteArray& minute, const QByteArray& extra = {}) {
  return R"({"identifier": ")" + QByteArray(identifier) +
         R"(", "title": "t", "subtitle": "s", "body": "b", "sound": "", )" + extra +
         R"("trigger": {"year": 2024, "month": 1, "day": 25, "hour": 8, "minute": )" + minute + R"(, "second": 0}})";
}

using testing::identifiers;

class NotificationQueueTest : public ::testing::Test {
 protected:
  QString path() const { return dir_.filePath("reminders.json"); }
  // Writes straight to disk without going through the queue, so any bytes at all can be planted.
  void write(const QByteArray& contents) const {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
  }
  // The queue of "a" and "b" as the queue itself writes it.
  QByteArray written() const {
    // Uses its own scratch directory so that building the reference bytes never touches the file
    // under test.
    QTemporaryDir scratch;
    const QString other = scratch.filePath("reminders.json");
    NotificationQueue(other).update([](std::vector<NotificationRequest>& requests) {
      requests = {{"a", {"t", "s", "b", ""}, {2024, 1, 25, 8, 0, 0}},
                  {"b", {"t", "s", "b", ""}, {2024, 1, 25, 8, 5, 0}}};
      return true;
    });
    QFile file(other);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QByteArray aside() const {
    QFile file(path() + ".corrupt");
    // "(none)" tells "no copy was set aside" apart from a copy that is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
  }
  // Reads the queue with standard error captured.
  std::vector<std::string> readQuietly(std::string* said = nullptr, std::chrono::milliseconds wait = 10s) const {
    ::testing::internal::CaptureStderr();
    // The wait goes to the constructor; the lock tests pass a short one so they finish quickly.
    const auto pending = identifiers(NotificationQueue(path(), wait).read());
    const std::string text = ::testing::internal::GetCapturedStderr();
    if (said != nullptr) *said = text;
    return pending;
  }

  QTemporaryDir dir_;
};

TEST_F(NotificationQueueTest, OneBadEntryCostsOnlyItself) {
  QByteArray deep;
  // An array nested 5,000 deep with a single 1 at its centre, used below as the value of an
  // unknown field.
  for (int i = 0; i < 5000; ++i) deep += "[";
  deep += "1";
  for (int i = 0; i < 5000; ++i) deep += "]";
  struct Case {
    const char* proves;
    QByteArray bad;
  };
  const Case cases[] = {
      {"a number beyond double", entry("bad", "1e400")},
      {"a number below double", entry("bad", "1e-400")},
      {"a thousand digits", entry("bad", QByteArray(1000, '7'))},
      {"an unknown field nested 5,000 deep", entry("bad", "0", R"("extra": )" + deep + ", ")},
      {"a minute that is no whole number", entry("bad", "1.5")},
      {"no object at all", "17"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.proves);
    QFile::remove(path() + ".corrupt");
    // The bad entry sits between two good ones, so the test shows that the entries on both sides
    // survive it.
    const QByteArray file = R"({"requests": [)" + entry("a", "0") + ",\n" + c.bad + ",\n" + entry("c", "5") + "]}\n";
    write(file);
    std::string said;
    EXPECT_EQ(readQuietly(&said), (std::vector<std::string>{"a", "c"}));
    EXPECT_NE(said.find("damaged"), std::string::npos) << said;
    // The copy must be the exact original bytes, not what was read from them.
    EXPECT_EQ(aside(), file);
    // Replaced by what could be read: the next read is clean.
    EXPECT_EQ(readQuietly(&said), (std::vector<std::string>{"a", "c"}));
    // The first read rewrote the file with "a" and "c" only, so this read must print nothing.
    EXPECT_EQ(said, "");
  }
}

TEST_F(NotificationQueueTest, ABrokenQuoteOrBracketCostsOnlyItsOwnEntry) {
  NotificationQueue(path()).update([](std::vector<NotificationRequest>& requests) {
    for (const char* id : {"a", "b", "c"}) requests.push_back({id, {"t", "s", "b", ""}, {2024, 1, 25, 8, 0, 0}});
    return true;
  });
  QFile file(path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray written = file.readAll();
  file.close();
  // Locates entry "b" in the queue's own output so that each case below damages only that entry.
  const qsizetype b = written.indexOf(R"("identifier": "b")");
  ASSERT_GT(b, 0);
  struct Case {
    const char* proves;
    QByteArray from;
    QByteArray to;
  };
  const Case cases[] = {
      {"a lost closing quote", R"("identifier": "b")", R"("identifier": "b)"},
      {"a lost opening quote", R"("identifier": "b")", R"("identifier": b")"},
      {"brackets that never close", R"("identifier": "b")", R"("identifier": [[[[[[[[[["b")"},
      {"a closing bracket too many", R"("identifier": "b")", R"("identifier": "b"}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.proves);
    QFile::remove(path() + ".corrupt");
    QByteArray damaged = written;
    // Swaps exactly the bytes of `from` at offset b for `to`, which may be longer or shorter.
    damaged.replace(b, c.from.size(), c.to);
    write(damaged);
    EXPECT_EQ(readQuietly(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(aside(), damaged);
  }
}

TEST_F(NotificationQueueTest, AFileThatBreaksOffKeepsTheEntriesBeforeTheBreak) {
  // The second entry is cut off after 40 bytes, with no closing braces or bracket, as a write
  // stopped partway would leave it.
  const QByteArray file = R"({"requests": [)" + entry("a", "0") + "," + entry("b", "0").left(40);
  write(file);
  EXPECT_EQ(readQuietly(), std::vector<std::string>{"a"});
  EXPECT_EQ(aside(), file);
}

TEST_F(NotificationQueueTest, AnUnreadableFileIsCopiedAsideBeforeItIsReplaced) {
  const QByteArray file("\x01garbage{[");
  write(file);
  // Nothing in this file can be read, yet it must still be kept aside.
  EXPECT_TRUE(readQuietly().empty());
  EXPECT_EQ(aside(), file);
  NotificationQueue(path()).update([](std::vector<NotificationRequest>& requests) {
    requests.push_back({"new", {"t", "s", "b", ""}, {2024, 1, 25, 8, 0, 0}});
    return true;
  });
  // The later update writes a new queue but must leave the set-aside copy untouched.
  EXPECT_EQ(aside(), file);
  EXPECT_EQ(readQuietly(), std::vector<std::string>{"new"});
}

// Every file not read cleanly is set aside before it is replaced, also when
// every request in it could be read.
TEST_F(NotificationQueueTest, AFileNotReadCleanlyIsAlwaysCopiedAside) {
  const QByteArray a = entry("a", "0");
  const QByteArray b = entry("b", "5");
  const QByteArray whole = R"({"requests": [)" + a + ",\n" + b + "]}\n";
  struct Case {
    const char* proves;
    QByteArray file;
  };
  const Case cases[] = {
      {"a whole document, then stray bytes", whole + "xyz"},
      {"a whole document twice", whole + whole},
      {"a whole document twice, as the queue lays it out", written() + written()},
      {"a trailing comma in the list", R"({"requests": [)" + a + ",\n" + b + ",]}\n"},
      {"a trailing comma after the list", R"({"requests": [)" + a + ",\n" + b + "],}\n"},
      {"no comma between two entries", R"({"requests": [)" + a + "\n" + b + "]}\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.proves);
    QFile::remove(path() + ".corrupt");
    write(c.file);
    std::string said;
    // Every case still yields both requests, yet each must count as damaged.
    EXPECT_EQ(readQuietly(&said), (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(said.find("damaged"), std::string::npos) << said;
    EXPECT_EQ(aside(), c.file);
    EXPECT_EQ(readQuietly(&said), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(said, "");
  }
  // A clean file is left alone.
  QFile::remove(path() + ".corrupt");
  // The same requests as a well-formed file: no message and no copy.
  write(whole);
  std::string said;
  EXPECT_EQ(readQuietly(&said), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(said, "");
  EXPECT_EQ(aside(), "(none)");
}

// A damaged queue of any size is renamed, not copied, and the line on standard
// error counts the reminders read from it, not those the change adds.
TEST_F(NotificationQueueTest, AHugeDamagedQueueIsRenamedAsideAtOnce) {
  const QByteArray two = written();
  // Sizes 0, 64 MiB and 4 GiB; resizing appends NUL bytes after the damaged text.
  for (const qint64 size : {qint64(0), qint64(64) << 20, qint64(4) << 30}) {
    SCOPED_TRACE(size);
    QFile::remove(path() + ".corrupt");
    write(two + "damage");
    if (size > 0) {
      QFile sparse(path());
      ASSERT_TRUE(sparse.resize(size));  // NUL bytes after the two entries, as holes
    }
    struct stat before {};
    // The inode and block count taken here are compared with the copy afterwards.
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &before), 0);
    ::testing::internal::CaptureStderr();
    // A counter of bytes read, sampled before and after, bounds how much of the file the update
    // reads.
    const long long readBefore = tidewatch::testing::bytesReadSoFar();
    const bool changed = NotificationQueue(path()).update([](std::vector<NotificationRequest>& requests) {
      for (int i = 0; i < 8; ++i) {
        // Appended rather than "n" + text: GCC 12 at -O3 warns falsely of an overlap in that operator.
        std::string id = "n";
        id += std::to_string(i);
        requests.push_back({id, {"t", "s", "b", ""}, {2024, 1, 26, 8, 0, 0}});
      }
      return true;
    });
    const long long read = tidewatch::testing::bytesReadSoFar() - readBefore;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(changed);
    // 16 MiB is far below both nonzero sizes, so reading the file in full in any pass would fail
    // this check.
    EXPECT_LT(read, 16 << 20) << "no pass reads the file whole";
    const std::string aside = path().toStdString() + ".corrupt";
    // The message says 2, the entries read from the file, although 8 more are added by the change.
    EXPECT_EQ(said, "Reminders: " + path().toStdString() +
                        " was damaged; 2 reminders could be read and the file has been replaced (it is kept as " +
                        aside + ")\n");
    struct stat after {};
    ASSERT_EQ(::stat(aside.c_str(), &after), 0);
    // A copy would get a new inode; the same inode means the file was renamed.
    EXPECT_EQ(after.st_ino, before.st_ino) << "renamed, not copied";
    EXPECT_EQ(after.st_blocks, before.st_blocks) << "no space taken";
    // 2 kept plus 8 added gives 10.
    EXPECT_EQ(readQuietly().size(), 10u);
  }
}

TEST_F(NotificationQueueTest, ALockWhoseOwnerIsGoneIsTakenOver) {
  write(R"({"requests": [)" + entry("a", "0") + "]}");
  struct Case {
    const char* proves;
    QByteArray lockFile;
  };
  const Case cases[] = {
      // Killed between creating the lock file and writing its name into it.
      {"an empty lock file", ""},
      {"a lock file naming a process that is gone", "2147483646\ntidewatch\nnowhere\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.proves);
    {
      QFile lock(path() + ".lock");
      ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
      lock.write(c.lockFile);
    }
    // Far shorter than the platform's thirty seconds before an old lock counts as stale.
    std::string said;
    EXPECT_EQ(readQuietly(&said, 3s), std::vector<std::string>{"a"}) << said;
  }
}

TEST_F(NotificationQueueTest, ALiveOwnerKeepsItsLock) {
  write(R"({"requests": [)" + entry("a", "0") + "]}");
  QLockFile held(path() + ".lock");
  // This process now holds the lock, so its owner is alive.
  ASSERT_TRUE(held.tryLock(0));
  std::string said;
  // Given only a second, the read gives up with nothing, says "locked" and leaves the lock file in
  // place.
  EXPECT_TRUE(readQuietly(&said, 1s).empty());
  EXPECT_NE(said.find("locked"), std::string::npos) << said;
  EXPECT_TRUE(QFile::exists(path() + ".lock"));
  held.unlock();
  // Once the lock is released the same file reads normally.
  EXPECT_EQ(readQuietly(), std::vector<std::string>{"a"});
}

// A set-aside copy is never written over: each damage takes the next free name.
TEST_F(NotificationQueueTest, ASecondDamageKeepsTheFirstCopy) {
  // Three damaged files in turn: a trailing comma, 64 NUL bytes and a list that is never closed.
  const QByteArray first = R"({"requests": [)" + entry("a", "0") + ",]}\n";
  const QByteArray second = QByteArray(64, '\0');
  const QByteArray third = "{\"requests\": [";
  write(first);
  readQuietly();
  write(second);
  readQuietly();
  // A name taken by something else is skipped too.
  QFile other(path() + ".corrupt.2");
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.write("mine");
  other.close();
  write(third);
  std::string said;
  readQuietly(&said);
  const auto kept = [this](const char* suffix) {
    QFile file(path() + suffix);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
  };
  EXPECT_EQ(kept(".corrupt"), first);
  EXPECT_EQ(kept(".corrupt.1"), second);
  EXPECT_EQ(kept(".corrupt.2"), "mine");
  EXPECT_EQ(kept(".corrupt.3"), third);
  // The message must name the copy actually made, closed by ")".
  EXPECT_NE(said.find(path().toStdString() + ".corrupt.3)"), std::string::npos) << said;
}

// The line and the notice count the reminders kept, one in the singular; a
// queue repaired asks nothing of the user, so a notice that does (the
// preferences, damaged at the same start) stays the one shown.
TEST_F(NotificationQueueTest, TheDamageNoticeCountsTheRemindersKept) {
  struct Case {
    QByteArray entries;
    const char* line;
    const char* notice;
  };
  // Covers zero, one and two kept reminders, to check the count and the singular.
  const Case cases[] = {
      {"", "0 reminders", "; none of its reminders could be read."},
      {entry("a", "0"), "1 reminder", "; the 1 reminder that could be read is kept."},
      {entry("a", "0") + ",\n" + entry("b", "5"), "2 reminders", "; the 2 reminders that could be read are kept."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    QFile::remove(path() + ".corrupt");
    // Notices are shared across tests and keyed by the queue's path, so each case starts with no
    // earlier notice.
    Notices::shared().withdraw(path());
    write(R"({"requests": [)" + c.entries + "]}\nstray bytes");
    std::string said;
    readQuietly(&said);
    EXPECT_EQ(said, "Reminders: " + path().toStdString() + " was damaged; " + c.line +
                        " could be read and the file has been replaced (it is kept as " + path().toStdString() +
                        ".corrupt)\n");
    const auto notices = Notices::shared().all();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().text, "The reminders file was damaged and is kept as " + path() + ".corrupt" + c.notice);
  }
  // The preferences notice is posted before the queue is damaged, yet must remain the newest
  // afterwards.
  Notices::shared().post(QStringLiteral("prefs"), QStringLiteral("The preferences file was damaged."));
  QFile::remove(path() + ".corrupt");
  write("{\"requests\": [}");
  readQuietly();
  EXPECT_EQ(Notices::shared().newest()->key, QStringLiteral("prefs"));
  // Both notices are withdrawn so the shared Notices hold nothing from this test.
  Notices::shared().withdraw(QStringLiteral("prefs"));
  Notices::shared().withdraw(path());
}

// What a writer killed mid-write leaves beside the queue goes with the next
// change; nothing else does, whatever it holds: only the names the writer
// makes are its own.
TEST_F(NotificationQueueTest, TemporaryFilesOfKilledWritersAreRemoved) {
  write(R"({"requests": [)" + entry("a", "0") + "]}");
  const QByteArray whole = written();
  struct Case {
    const char* name;
    QByteArray contents;
    bool removed;
  };
  // Only "reminders.json.tidewatch-" followed by exactly six letters or digits is removed,
  // whatever the file holds, even a complete valid queue; seven characters, punctuation, no tag or
  // another base name keep the file.
  const Case cases[] = {
      {"reminders.json.tidewatch-QxZ1wT", whole.left(40), true},
      {"reminders.json.tidewatch-abcDEF", "", true},
      {"reminders.json.tidewatch-a1b2c3", whole, true},
      {"reminders.json.backup", "", false},
      {"reminders.json.QxZwTr", whole.left(40), false},
      {"reminders.json.tidewatch-AbCdEfG", whole.left(40), false},
      {"reminders.json.tidewatch-ab-c.d", "", false},
      {"other.json.tidewatch-QxZwTr", whole.left(40), false},
  };
  for (const auto& c : cases) {
    QFile file(dir_.filePath(c.name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.contents);
  }
  // This read of a clean queue is expected to leave the requests intact and clear the matching
  // files.
  EXPECT_EQ(readQuietly(), std::vector<std::string>{"a"});
  for (const auto& c : cases) EXPECT_EQ(QFile::exists(dir_.filePath(c.name)), !c.removed) << c.name;
}

}  // namespace
}  // namespace tidewatch::platform
