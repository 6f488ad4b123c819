/*
 * Tests DefaultsStore, an INI-backed preference store, on a TempStore whose raw bytes each test
 * writes and reads back. It checks how stored text converts to integer, Boolean, double and date,
 * and that typed writes read back exactly in a fresh store. It checks that files in the QSettings
 * form are read and rewritten byte for byte, and that serialised objects are never decoded but
 * mark the file damaged. It also checks that a damaged file is set aside under a ".corrupt" name,
 * by a second name where one can be made and otherwise as a copy, before the first write replaces
 * it. Stderr is captured wherever the store reports.
 */
#include "platform/services/defaults_store.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "platform/foundation/system_error.h"
#include "platform/services/file_writer.h"
#include "platform/services/notification_queue.h"
#include "store_fixture.h"
#include "tests/support/bytes_read.h"

namespace tidewatch::platform {
namespace {

// The int64 bounds are what integerForKey returns when the text overflows in either direction, and
// what setInteger must carry through the file unchanged.
constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
// Infinity is the double reading of an overflowing exponent such as "1e999", and a value setDouble
// must round-trip with its sign.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Each case is one hand-written INI value under the key "k".
struct ReadCase {
  // Printed with the line on failure to name the rule each case checks.
  const char* proves;
  const char* line;  // nullptr: the key is absent
  // The expected readings of the same text through integerForKey, boolForKey and doubleForKey.
  std::int64_t integer;
  bool boolean;
  double real;
};

TEST(DefaultsStore, ReadsTextTheWayThePlatformStoreDoes) {
  // The integer stops at the first character that is not part of a whole number, so "3.9" gives 3
  // and "-12.25e1" gives -12, while the double reads all of it as -122.5. The Boolean is true for
  // the written words true and YES and otherwise follows that integer: "0.5" gives 0 and so false.
  // "1e999" is 1 and true, yet infinite as a double.
  const ReadCase cases[] = {
      {"plain integer", "42", 42, true, 42.0},
      {"negative", "-7", -7, true, -7.0},
      {"leading number, trailing junk", "12abc", 12, true, 12.0},
      {"not a number", "abc", 0, false, 0.0},
      {"fraction truncates for integers", "3.9", 3, true, 3.9},
      {"fraction below one is false", "0.5", 0, false, 0.5},
      {"exponent", "-12.25e1", -12, true, -122.5},
      {"written Booleans", "true", 0, true, 0.0},
      {"written Booleans", "false", 0, false, 0.0},
      {"yes and no", "YES", 0, true, 0.0},
      {"yes and no", "no", 0, false, 0.0},
      {"leading zeros", "007", 7, true, 7.0},
      {"huge integer saturates", "99999999999999999999", kMax, true, 1e20},
      {"huge negative saturates", "-99999999999999999999", kMin, true, -1e20},
      {"double overflow", "1e999", 1, true, kInf},
      {"empty", "", 0, false, 0.0},
      {"an INI list is not a number", "1,5", 0, false, 0.0},
      {"absent", nullptr, 0, false, 0.0},
  };
  for (const auto& c : cases) {
    TempStore temp;
    // The absent case still writes a valid file holding another key, so only the missing key is
    // tested.
    temp.write(c.line ? QByteArray("[General]\nk=") + c.line + "\n" : QByteArray("[General]\nother=1\n"));
    // A new TempStore per case keeps one case's file from affecting the next.
    DefaultsStore store(temp.path());
    const QString k = QStringLiteral("k");
    EXPECT_EQ(store.integerForKey(k), c.integer) << c.proves << ": " << (c.line ? c.line : "(absent)");
    EXPECT_EQ(store.boolForKey(k), c.boolean) << c.proves << ": " << (c.line ? c.line : "(absent)");
    EXPECT_DOUBLE_EQ(store.doubleForKey(k), c.real) << c.proves << ": " << (c.line ? c.line : "(absent)");
    // No plain text in these cases reads as a date.
    EXPECT_FALSE(store.dateForKey(k).has_value()) << c.proves;
  }
}

TEST(DefaultsStore, NanTextReadsAsNan) {
  TempStore temp;
  temp.write("[General]\nk=nan\n");
  DefaultsStore store(temp.path());
  // NaN survives as a double, but its integer reading is 0 rather than a saturated bound.
  EXPECT_TRUE(std::isnan(store.doubleForKey(QStringLiteral("k"))));
  EXPECT_EQ(store.integerForKey(QStringLiteral("k")), 0);
}

TEST(DefaultsStore, TypedWritesReadBackExactlyInANewStore) {
  TempStore temp;
  const double third = 1.0 / 3.0;
  {
    // The writes happen in an inner scope and are read by a second store, so the expectations
    // below check the text on disk, not memory.
    DefaultsStore store(temp.path());
    store.setInteger(QStringLiteral("min"), kMin);
    store.setInteger(QStringLiteral("max"), kMax);
    store.setBool(QStringLiteral("yes"), true);
    store.setBool(QStringLiteral("no"), false);
    // A third and -0.118092 have no short exact decimal form, so reading them back equal requires
    // the store to write enough digits to round-trip.
    store.setDouble(QStringLiteral("third"), third);
    store.setDouble(QStringLiteral("west"), -0.118092);
    store.setDouble(QStringLiteral("inf"), -kInf);
    store.setDate(QStringLiteral("when"), Date(1706171400.25));
    EXPECT_TRUE(store.synchronize());
  }
  DefaultsStore store(temp.path());
  EXPECT_EQ(store.integerForKey(QStringLiteral("min")), kMin);
  EXPECT_EQ(store.integerForKey(QStringLiteral("max")), kMax);
  EXPECT_TRUE(store.boolForKey(QStringLiteral("yes")));
  EXPECT_FALSE(store.boolForKey(QStringLiteral("no")));
  EXPECT_EQ(store.doubleForKey(QStringLiteral("third")), third);
  EXPECT_EQ(store.doubleForKey(QStringLiteral("west")), -0.118092);
  EXPECT_EQ(store.doubleForKey(QStringLiteral("inf")), -kInf);
  EXPECT_EQ(store.dateForKey(QStringLiteral("when")), Date(1706171400.25));
  // A date is only a date: it is no number.
  EXPECT_EQ(store.integerForKey(QStringLiteral("when")), 0);
}

TEST(DefaultsStore, DateTextIsNotADate) {
  TempStore temp;
  // Text that only looks like a timestamp is not a date; the date form in the file is the one
  // setDate writes.
  temp.write("[General]\nwhen=2024-01-25T08:30:00Z\n");
  DefaultsStore store(temp.path());
  EXPECT_FALSE(store.dateForKey(QStringLiteral("when")).has_value());
}

TEST(DefaultsStore, ResetDefaultsEmptiesTheFile) {
  TempStore temp;
  DefaultsStore store(temp.path());
  store.setInteger(QStringLiteral("havePrefs"), 100);
  ASSERT_TRUE(store.synchronize());
  // No synchronize follows, yet the file no longer holds the key, so resetDefaults reaches the
  // disk itself.
  store.resetDefaults();
  EXPECT_EQ(store.integerForKey(QStringLiteral("havePrefs")), 0);
  EXPECT_FALSE(temp.onDisk().contains("havePrefs"));
}

TEST(DefaultsStore, UnwritableFileIsReported) {
  TempStore temp;
  DefaultsStore store(temp.path());
  // A folder made where the file should be cannot be replaced by a file.
  ASSERT_TRUE(QDir().mkpath(temp.path()));
  store.setInteger(QStringLiteral("k"), 1);
  EXPECT_FALSE(store.synchronize());
}

// Writes handed to the writing thread keep their order (the last one wins)
// and reach the disk before the file is opened again; one that cannot be
// written says so.
TEST(DefaultsStore, WritesLaterKeepTheirOrderAndReportFailures) {
  TempStore temp;
  {
    DefaultsStore store(temp.path());
    // Fifty-one queued writes of the same key; the store leaves scope straight after, and the
    // fresh store below reading 50 shows the last queued write reached the disk.
    for (int i = 0; i <= 50; ++i) {
      store.setInteger(QStringLiteral("k"), i);
      store.synchronizeSoon();
    }
  }
  EXPECT_EQ(DefaultsStore(temp.path()).integerForKey(QStringLiteral("k")), 50);

  DefaultsStore blocked(temp.path() + QStringLiteral(".d/prefs.ini"));
  // A folder at the file's own path makes the background write fail with EISDIR.
  ASSERT_TRUE(QDir().mkpath(temp.path() + QStringLiteral(".d/prefs.ini")));
  blocked.setInteger(QStringLiteral("k"), 1);
  ::testing::internal::CaptureStderr();
  blocked.synchronizeSoon();
  // Waits for the queued write to finish, so its failure message is printed before stderr capture
  // ends.
  DefaultsStore::flushAll();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Preferences: cannot write " + temp.path().toStdString() +
                                                          ".d/prefs.ini: " + systemReason(EISDIR) +
                                                          "; the preferences are kept and written at the next try\n");
}

// A file as QSettings wrote it, the form earlier versions of the store left
// in users' files: dates (a quoted one where its bytes hold "="), a Boolean,
// an integer, a quoted text with escapes and an escaped key.
constexpr char kQtFile[] = R"ini([General]
b=true
d1969="@DateTime(\0\0\0\x10\0\0\0\0\0\0%=\x8a\x5&Z\f\x1)"
d1970="@DateTime(\0\0\0\x10\0\0\0\0\0\0%=\x8c\0\0\0\0\x1)"
d2100=@DateTime(\0\0\0\x10\0\0\0\0\0\0%\xf7\x6\0\0\0{\x1)
i=-5
notifyTimeOfDay=@DateTime(\0\0\0\x10\0\0\0\0\0\0%\x8a\xaf\x1\xd2\xec:\x1)
t="a,b ;\"x\\ \x1\x31"
we%20ird=1
)ini";

TEST(DefaultsStore, ReadsAndWritesTheFormsOfEarlierFiles) {
  struct DateCase {
    const char* key;
    double seconds;
  };
  // The seconds include a negative value with a half second and a positive one with thousandths,
  // so both signs and fractions must survive the date form.
  const DateCase dates[] = {
      {"d1969", -86400.5}, {"d1970", 0}, {"d2100", 4102444800.123}, {"notifyTimeOfDay", 1706171400.25}};
  TempStore temp;
  temp.write(kQtFile);
  DefaultsStore store(temp.path());
  EXPECT_FALSE(store.wasDamaged());
  for (const auto& d : dates) EXPECT_EQ(store.dateForKey(QString::fromLatin1(d.key)), Date(d.seconds)) << d.key;
  EXPECT_TRUE(store.boolForKey(QStringLiteral("b")));
  EXPECT_EQ(store.integerForKey(QStringLiteral("i")), -5);
  // The literal is split because a hex escape takes every following hex digit, and "\x011" would
  // be one character instead of \x01 followed by "1".
  EXPECT_EQ(store.objectForKey(QStringLiteral("t")).toString(), QStringLiteral("a,b ;\"x\\ \x01"
                                                                               "1"));
  // The key is written as "we%20ird" and read back with the space decoded.
  EXPECT_EQ(store.integerForKey(QStringLiteral("we ird")), 1);
  ASSERT_TRUE(store.synchronize());
  // Saving without changes reproduces the file exactly, quotes, escapes and key order included.
  EXPECT_EQ(temp.onDisk(), QByteArray(kQtFile));
  // Dates written now are in the same form.
  for (const auto& d : dates) store.setDate(QString::fromLatin1(d.key), Date(d.seconds));
  ASSERT_TRUE(store.synchronize());
  EXPECT_EQ(temp.onDisk(), QByteArray(kQtFile));
}

// A QVariant list holding a list holding ... `depth` deep, as QDataStream
// (version 4.0) writes it, escaped for an INI value.
QByteArray nestedVariantList(int depth) {
  // Repeats one escaped prefix depth times and ends with a fixed tail, so depth 30000 gives a
  // value of well over a million characters.
  QByteArray out;
  for (int i = 0; i < depth; ++i) out += "\\0\\0\\0\\t\\0\\0\\0\\x1";
  return out + "\\0\\0\\0\\x2\\0\\0\\0\\x7";
}

TEST(DefaultsStore, SerialisedObjectsAreNeverDecoded) {
  struct Case {
    const char* proves;
    QByteArray value;
  };
  // Each value must stay undecoded: the key reads as invalid, 0 and no date, while the key beside
  // it still reads 12 and the file counts as damaged.
  const Case cases[] = {
      {"a list nested 30,000 deep", "@Variant(" + nestedVariantList(30000) + ")"},
      {"a list claiming 2^31 entries", R"(@Variant(\0\0\0\t\x80\0\0\0))"},
      {"a date holding another object", "@DateTime(" + nestedVariantList(3) + ")"},
      {"a date of the wrong length", R"(@DateTime(\0\0\0\x10\0\0\0))"},
      {"bytes", "@ByteArray(12)"},
  };
  for (const auto& c : cases) {
    TempStore temp;
    temp.write("[General]\nk=" + c.value + "\nother=12\n");
    ::testing::internal::CaptureStderr();
    DefaultsStore store(temp.path());
    ::testing::internal::GetCapturedStderr();
    const QString k = QStringLiteral("k");
    EXPECT_FALSE(store.objectForKey(k).isValid()) << c.proves;
    EXPECT_EQ(store.integerForKey(k), 0) << c.proves;
    EXPECT_FALSE(store.dateForKey(k).has_value()) << c.proves;
    EXPECT_EQ(store.integerForKey(QStringLiteral("other")), 12) << c.proves;
    EXPECT_TRUE(store.wasDamaged()) << c.proves;
  }
  // Text that merely starts with "@" is text, and is written back the same.
  TempStore temp;
  // A doubled "@" marks a text that starts with "@", read as "@at" and not taken for a serialised
  // object.
  temp.write("[General]\nk=@@at\n");
  DefaultsStore store(temp.path());
  EXPECT_EQ(store.objectForKey(QStringLiteral("k")).toString(), QStringLiteral("@at"));
  EXPECT_FALSE(store.wasDamaged());
  store.setBool(QStringLiteral("b"), true);
  ASSERT_TRUE(store.synchronize());
  // The added key b is written before k, and k keeps its doubled "@".
  EXPECT_EQ(temp.onDisk(), "[General]\nb=true\nk=@@at\n");
}

// A damaged file stays as it is until the first write, which keeps it under
// another name and puts the whole new text in its place in one step.
TEST(DefaultsStore, ADamagedFileIsSetAsideBeforeItIsWrittenOver) {
  struct Case {
    const char* proves;
    QByteArray contents;
    std::int64_t kept;  // "keep" read back
  };
  // In every case but the last, keep=7 is read despite the damage. In the last, the value line is
  // 8 << 20, which is 8,388,608 bytes of '9', and keep reads 0 even though it comes before that
  // line, so the oversized line leaves nothing from the file.
  const Case cases[] = {
      {"a stray [ line", "[General]\n[\nkeep=7\n", 7},
      {"a trailing backslash joins no lines", "[General]\nbroken=1\\\nkeep=7\n", 7},
      {"an unterminated quote ends with its line", "[General]\nbroken=\"1\nkeep=7\n", 7},
      {"a damaged header", "[Generam]\nkeep=7\n", 7},
      {"a line without a key", "[General]\nkeep=7\njunk\n", 7},
      {"not UTF-8", "[General]\nkeep=7\nx=\xff\n", 7},
      {"an 8 MiB line is not read", "[General]\nkeep=7\nx=" + QByteArray(8 << 20, '9') + "\n", 0},
  };
  for (const auto& c : cases) {
    TempStore temp;
    temp.write(c.contents);
    const QString aside = temp.path() + QStringLiteral(".corrupt");
    ::testing::internal::CaptureStderr();
    DefaultsStore store(temp.path());
    // Loading a damaged file prints nothing; the report waits until the write that sets the file
    // aside.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.proves;
    EXPECT_TRUE(store.wasDamaged()) << c.proves;
    EXPECT_EQ(store.integerForKey(QStringLiteral("keep")), c.kept) << c.proves;
    // Nothing moved yet: a start that ends now finds the same file.
    EXPECT_TRUE(temp.onDisk() == c.contents) << c.proves;
    EXPECT_FALSE(QFile::exists(aside)) << c.proves;
    store.setInteger(QStringLiteral("more"), 1);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(store.synchronize());
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Exactly one line is reported, and it names the path the damaged file now has.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.proves << ": " << said;
    EXPECT_NE(said.find(aside.toStdString()), std::string::npos) << c.proves << ": " << said;
    EXPECT_EQ(store.keptAs(), aside) << c.proves;
    QFile copy(aside);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << c.proves;
    EXPECT_TRUE(copy.readAll() == c.contents) << c.proves;
    // The rewrite is clean and keeps what was read.
    ::testing::internal::CaptureStderr();
    // A store opened afterwards finds a clean file with both what was read and what was added.
    DefaultsStore next(temp.path());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.proves;
    EXPECT_FALSE(next.wasDamaged()) << c.proves;
    EXPECT_EQ(next.integerForKey(QStringLiteral("keep")), c.kept) << c.proves;
    EXPECT_EQ(next.integerForKey(QStringLiteral("more")), 1) << c.proves;
  }
}

// A damaged file of any size is kept under a second name, not copied: no
// space taken, no time spent on its size, the same file under its new name.
TEST(DefaultsStore, AHugeDamagedFileIsKeptAsideAtOnce) {
  // Sizes of 2 MiB, 64 MiB and 4 GiB, made sparse by resize so the test costs almost no disk
  // space.
  for (const qint64 size : {qint64(2) << 20, qint64(64) << 20, qint64(4) << 30}) {
    SCOPED_TRACE(size);
    TempStore temp;
    {
      QFile sparse(temp.path());
      ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
      ASSERT_TRUE(sparse.resize(size));  // holes: NUL bytes, as a crash can leave
    }
    struct stat before {};
    // The inode and block count are taken before the store runs so that the set-aside file can be
    // shown to be this same file.
    ASSERT_EQ(::stat(QFile::encodeName(temp.path()).constData(), &before), 0);
    ::testing::internal::CaptureStderr();
    const long long readBefore = tidewatch::testing::bytesReadSoFar();
    DefaultsStore store(temp.path());
    store.setInteger(QStringLiteral("havePrefs"), 100);
    EXPECT_TRUE(store.synchronize());
    const long long read = tidewatch::testing::bytesReadSoFar() - readBefore;
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The bytes read must stay below the file size and below 16 MiB; for the 2 MiB file, that
    // means less than 2 MiB.
    EXPECT_LT(read, std::min(size, qint64(16) << 20)) << "no start reads the file whole";
    EXPECT_TRUE(store.wasDamaged());
    // False means the file was given a second name, not copied.
    EXPECT_FALSE(store.keptAsCopy());
    const QString aside = temp.path() + QStringLiteral(".corrupt");
    EXPECT_EQ(store.keptAs(), aside);
    EXPECT_EQ(said, "Preferences: " + temp.path().toStdString() + " could not be read cleanly; it is kept as " +
                        aside.toStdString() + "\n");
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(aside).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not a copy";
    EXPECT_EQ(after.st_size, size);
    EXPECT_EQ(after.st_blocks, before.st_blocks) << "no space taken";
    EXPECT_EQ(temp.onDisk(), "[General]\nhavePrefs=100\n") << "the whole new text in its place";
  }
}

// A set-aside copy is never written over: each damage takes the next free
// name, whether kept as a second name or, where none can be made, as a copy.
TEST(DefaultsStore, ASecondDamageKeepsTheFirstCopy) {
  // The second pass makes hard links fail with EPERM on this path, so the store has to fall back
  // to copying.
  for (const bool linksRefused : {false, true}) {
    SCOPED_TRACE(linksRefused ? "copied" : "linked");
    TempStore temp;
    const QByteArray first = "[General]\nhavePrefs=100\ntheme=2\n[\n";
    // The second damage is 4096 NUL bytes, different from the first so that each kept file can be
    // told apart.
    const QByteArray second(4096, '\0');
    std::optional<platform::FileLinkFault> noLinks;
    if (linksRefused) noLinks.emplace(temp.path(), EPERM);
    // Each pass damages the file again and saves; the second damage must take ".corrupt.1" and
    // leave ".corrupt" untouched.
    for (const QByteArray& damage : {first, second}) {
      temp.write(damage);
      ::testing::internal::CaptureStderr();
      DefaultsStore store(temp.path());
      store.setInteger(QStringLiteral("havePrefs"), 100);
      EXPECT_TRUE(store.synchronize());
      ::testing::internal::GetCapturedStderr();
      EXPECT_TRUE(store.wasDamaged());
      EXPECT_EQ(store.keptAsCopy(), linksRefused);
    }
    // Reads a kept file, or gives "(none)" when it is missing so a comparison fails visibly.
    const auto kept = [&temp](const char* suffix) {
      QFile file(temp.path() + suffix);
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    };
    EXPECT_TRUE(kept(".corrupt") == first) << "the user's settings are still on the disk";
    EXPECT_TRUE(kept(".corrupt.1") == second);
    // An empty keptAs on a new store means the rewritten file loads without damage.
    EXPECT_EQ(DefaultsStore(temp.path()).keptAs(), QString()) << "the file in their place is clean";
  }
}

// A preferences file that is a link (a dotfiles folder): a save writes the
// target, and a damaged target is set aside beside the target and replaced
// there, the link staying a link.
TEST(DefaultsStore, ALinkedFileStaysALink) {
  QTemporaryDir dir;
  const QString dotfiles = dir.filePath(QStringLiteral("dotfiles"));
  ASSERT_TRUE(QDir().mkpath(dotfiles));
  const QString target = dotfiles + QStringLiteral("/Tidewatch.ini");
  const QString link = dir.filePath(QStringLiteral("Tidewatch.ini"));
  // The link's target is relative and resolves against the link's folder, as a dotfiles setup
  // would have it.
  ASSERT_TRUE(QFile::link(QStringLiteral("dotfiles/Tidewatch.ini"), link));
  {
    QFile first(target);
    ASSERT_TRUE(first.open(QIODevice::WriteOnly));
    first.write("[General]\ntheme=1\n");
  }
  const auto contents = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
  };
  {
    DefaultsStore store(link);
    store.setInteger(QStringLiteral("theme"), 2);
    ASSERT_TRUE(store.synchronize());
  }
  EXPECT_EQ(contents(target), "[General]\ntheme=2\n");
  // Readable text followed by 16 NUL bytes, so the file is damaged but its setting can still be
  // read.
  const QByteArray damaged = "[General]\ntheme=2\n" + QByteArray(16, '\0');
  {
    QFile spoil(target);
    ASSERT_TRUE(spoil.open(QIODevice::WriteOnly | QIODevice::Truncate));
    spoil.write(damaged);
  }
  ::testing::internal::CaptureStderr();
  DefaultsStore store(link);
  EXPECT_TRUE(store.synchronize());
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(store.wasDamaged());
  EXPECT_EQ(store.keptAs(), target + QStringLiteral(".corrupt"));
  EXPECT_NE(said.find((target + QStringLiteral(".corrupt")).toStdString()), std::string::npos) << said;
  EXPECT_EQ(QFileInfo(link).symLinkTarget(), target) << "still a link to the same file";
  EXPECT_TRUE(contents(target + QStringLiteral(".corrupt")) == damaged);
  // The target now holds only what could be read, and the link itself is still in place.
  EXPECT_EQ(contents(target), "[General]\ntheme=2\n") << "what could be read, in the target";
  EXPECT_FALSE(QFile::exists(link + QStringLiteral(".corrupt"))) << "nothing set aside beside the link";
}

TEST(DefaultsStore, ListsAndCommentsAreNoDamage) {
  TempStore temp;
  // A comment line, an unquoted list and a quoted text with a comma are all valid INI and must not
  // count as damage.
  temp.write("; a comment\n[General]\nlist=1,5\nquoted=\"1,5\"\nk=3\n");
  DefaultsStore store(temp.path());
  EXPECT_FALSE(store.wasDamaged());
  // An unquoted "1,5" is an INI list, so it reads as 0, while the quoted "1,5" is a single text.
  EXPECT_EQ(store.integerForKey(QStringLiteral("list")), 0);
  EXPECT_EQ(store.objectForKey(QStringLiteral("quoted")).toString(), QStringLiteral("1,5"));
  EXPECT_EQ(store.integerForKey(QStringLiteral("k")), 3);
}

TEST(DefaultsStore, UserConfigFileIsNamedByOrganisationAndApplication) {
  const auto store = DefaultsStore::inUserConfig(QStringLiteral("Brightloom"), QStringLiteral("Tidewatch"));
  // The organisation names the folder and the application names the file.
  EXPECT_TRUE(store->fileName().endsWith(QStringLiteral("/Brightloom/Tidewatch.ini")))
      << store->fileName().toStdString();
}

// Without HOME the user's folders are below "/", as Qt has them, and the
// paths the messages name read "/.config/...", not "//.config/...".
TEST(DefaultsStore, WithoutAHomeThePathsHaveNoDoubledSlash) {
  const char* const names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
  std::vector<std::optional<QByteArray>> saved;
  for (const char* name : names) {
    // Records whether each variable was set, so the loop below can restore the ones that were and
    // leave the others unset.
    saved.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    qunsetenv(name);
  }
  const QString prefs =
      DefaultsStore::inUserConfig(QStringLiteral("Brightloom"), QStringLiteral("Tidewatch"))->fileName();
  // Both paths are taken while the variables are unset, and the environment is restored before any
  // check runs.
  const QString queue = NotificationQueue::defaultPath();
  for (std::size_t i = 0; i < std::size(names); ++i) {
    if (saved[i]) qputenv(names[i], *saved[i]);
  }
  EXPECT_EQ(prefs, QStringLiteral("/.config/Brightloom/Tidewatch.ini"));
  EXPECT_EQ(queue, QStringLiteral("/.local/share/tidewatch/pending-reminders.json"));
}

}  // namespace
}  // namespace tidewatch::platform
