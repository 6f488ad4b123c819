// A preferences file that exists but cannot be read is not a fresh install:
// the program runs on the defaults for this run, leaves the file byte for
// byte, says once which file and why, and shows a notice. As root no file
// is unreadable by permission, so those cases run in a child that drops to
// "nobody", or go through the reader's fault seam.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "platform/foundation/device.h"
#include "platform/foundation/system_error.h"
#include "platform/services/file_writer.h"
#include "platform/services/notices.h"
#include "settings/user_settings.h"
#include "tests/support/child_environment.h"

namespace tidewatch {
namespace {

using platform::DefaultsStore;
using platform::Notices;

const QByteArray kSaved =
    "[General]\nhavePrefs=100\ntheme=2\nwantNotifications=true\ncoordsLat=51.5\nspecificCoords=true\n";

std::string reason(int error) { return platform::systemReason(error); }

std::string readLine(const QString& path, const std::string& why) {
  return "Preferences: cannot read " + path.toStdString() + ": " + why +
         "; running on the defaults, and nothing is saved until it can be read\n";
}

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void clearNotices() {
  for (const auto& notice : Notices::shared().all()) Notices::shared().withdraw(notice.key);
}

// What the program does at a start on an unreadable file, then a change
// made by the user; the line it wrote to standard error.
std::string startAndChange(const QString& path) {
  // Writes other tests left pending would say their own lines inside the capture.
  DefaultsStore::flushAll();
  ::testing::internal::CaptureStderr();
  {
    UserSettings settings(std::make_shared<DefaultsStore>(path));
    EXPECT_FALSE(settings.preferencesKnown());
    EXPECT_EQ(settings.theme(), 0) << "the defaults, not the file's";
    EXPECT_FALSE(settings.wantNotifications());
    settings.save();
    settings.setTheme(1);
    EXPECT_EQ(settings.theme(), 1) << "changes hold for this run";
    DefaultsStore::flushAll();
  }
  return ::testing::internal::GetCapturedStderr();
}

TEST(UnreadablePreferences, TheFileStaysAsItWasAndOneLineSaysWhy) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(1706140800);
  struct Case {
    const char* name;
    // Makes the path unreadable; what stays there is compared afterwards.
    std::function<std::unique_ptr<platform::FileReadFault>(const QString& path)> spoil;
    int error;
    const char* linkTo = nullptr;  // the file is a link to this, beside it
    bool folderLinked = false;     // its folder is a link to "dotfiles/Brightloom", which is not there
  };
  const Case cases[] = {
      {"no permission", [](const QString& path) { return std::make_unique<platform::FileReadFault>(path, EACCES); },
       EACCES},
      {"an I/O error", [](const QString& path) { return std::make_unique<platform::FileReadFault>(path, EIO); }, EIO},
      {"a folder where the file should be",
       [](const QString& path) {
         QFile::remove(path);
         QDir().mkpath(path + QStringLiteral("/inside"));
         return nullptr;
       },
       EISDIR},
      // A dotfiles folder not checked out or not mounted yet.
      {"a link to a file that is not there",
       [](const QString& path) {
         QFile::remove(path);
         QFile::link(QStringLiteral("dotfiles/Tidewatch.ini"), path);
         return nullptr;
       },
       ENOENT, "dotfiles/Tidewatch.ini"},
      // The more common layout: the whole folder a link.
      {"a folder that is a link to nothing",
       [](const QString& path) {
         const QString folder = QFileInfo(path).absolutePath();
         QDir(folder).removeRecursively();
         QFile::link(QStringLiteral("dotfiles/Brightloom"), folder);
         return nullptr;
       },
       ENOENT, nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clearNotices();
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Brightloom"))));
    const QString path = dir.filePath(QStringLiteral("Brightloom/Tidewatch.ini"));
    QFile seed(path);
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    seed.write(kSaved);
    seed.close();
    auto fault = c.spoil(path);
    const QStringList before =
        QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    std::string why = reason(c.error);
    if (c.linkTo != nullptr)
      why += " (a link to " + dir.filePath(QStringLiteral("Brightloom/") + c.linkTo).toStdString() + ")";
    if (c.folderLinked) {
      why += " (" + dir.filePath(QStringLiteral("Brightloom")).toStdString() + " is a link to " +
             dir.filePath(QStringLiteral("dotfiles/Brightloom")).toStdString() + ")";
    }
    EXPECT_EQ(startAndChange(path), readLine(path, why));
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              before)
        << "no copy, no temporary file";
    if (c.linkTo != nullptr) {
      const QString target = dir.filePath(QStringLiteral("Brightloom/") + c.linkTo);
      EXPECT_EQ(QFileInfo(path).symLinkTarget(), target) << "still the same link";
      EXPECT_FALSE(QFileInfo::exists(target)) << "nothing written through it";
    } else if (c.folderLinked) {
      EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("dotfiles")))) << "nothing made where it points";
    } else if (c.error == EISDIR) {
      EXPECT_TRUE(QFileInfo(path).isDir());
      EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("/inside")));
    } else {
      EXPECT_EQ(contents(path), kSaved);
    }
    const auto notices = Notices::shared().all();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].key, path);
    EXPECT_TRUE(notices[0].text.contains(path)) << notices[0].text.toStdString();
    EXPECT_TRUE(notices[0].text.contains(QString::fromStdString(why))) << notices[0].text.toStdString();
    EXPECT_TRUE(notices[0].text.contains(QStringLiteral("nothing is saved"))) << notices[0].text.toStdString();

    // Once it can be read, the next start has the user's preferences and saves again.
    if (!fault) continue;
    fault.reset();
    UserSettings next(std::make_shared<DefaultsStore>(path));
    EXPECT_TRUE(next.preferencesKnown());
    EXPECT_EQ(next.theme(), 2);
    EXPECT_TRUE(next.wantNotifications());
    next.setTheme(1);
    DefaultsStore::flushAll();
    EXPECT_EQ(DefaultsStore(path).integerForKey(QStringLiteral("theme")), 1);
    EXPECT_TRUE(Notices::shared().all().empty()) << "saved again, the notice goes";
  }
  clearNotices();
}

// The real refusals, run by a user the files deny: the file at mode 200
// (writable, not readable), at mode 000, and in a folder at mode 000.
TEST(UnreadablePreferences, AFileTheUserMayNotReadIsNeverWrittenOver) {
  QTemporaryDir dir;
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                    QFileDevice::ExeOther));
  struct Case {
    const char* name;
    const char* file;
    mode_t fileMode;
    mode_t folderMode;
  };
  const Case cases[] = {{"writable, not readable", "a/Tidewatch.ini", 0200, 0755},
                        {"no permission at all", "b/Tidewatch.ini", 0000, 0755},
                        {"an unreadable folder", "c/Tidewatch.ini", 0600, 0000}};
  const bool root = ::geteuid() == 0;
  QStringList paths;
  for (const auto& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.file));
    QDir().mkpath(QFileInfo(path).path());
    QFile seed(path);
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    seed.write(kSaved);
    seed.close();
    const QByteArray name = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).path());
    // The child's own files, as in the user's home.
    if (root) {
      ASSERT_EQ(::chown(name.constData(), 65534, 65534), 0);
      ASSERT_EQ(::chown(folder.constData(), 65534, 65534), 0);
    }
    ASSERT_EQ(::chmod(name.constData(), c.fileMode), 0);
    ASSERT_EQ(::chmod(folder.constData(), c.folderMode), 0);
    paths << path;
  }

  QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  QStringList arguments{QStringLiteral("--gtest_also_run_disabled_tests"),
                        QStringLiteral("--gtest_filter=UnreadablePreferencesAsUser.DISABLED_RunsTheCases")};
  if (root) {
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) GTEST_SKIP() << "as root without setpriv, no other user can be run";
    arguments = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                            QStringLiteral("--clear-groups"), QStringLiteral("--"), program} +
                arguments;
    program = setpriv;
  }
  // A report file named for the run, as CI services name one, is not the child's to write.
  const QString reports = dir.filePath(QStringLiteral("reports"));
  ASSERT_TRUE(QDir().mkpath(reports));
  const bool hadOutput = qEnvironmentVariableIsSet("GTEST_OUTPUT");
  const QByteArray outputBefore = qgetenv("GTEST_OUTPUT");
  qputenv("GTEST_OUTPUT", "xml:" + QFile::encodeName(reports) + "/");
  const QString runtime = dir.filePath(QStringLiteral("runtime"));
  ASSERT_TRUE(QDir().mkpath(runtime));
  if (root) {
    ASSERT_EQ(::chown(QFile::encodeName(runtime).constData(), 65534, 65534), 0);
  }
  ASSERT_TRUE(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
  QProcessEnvironment environment = tidewatch::testing::childEnvironment();
  environment.insert(QStringLiteral("TIDEWATCH_UNREADABLE"), paths.join(u'\n'));
  environment.insert(QStringLiteral("HOME"), dir.path());
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
  QProcess child;
  child.setProcessEnvironment(environment);
  child.start(program, arguments);
  if (hadOutput) {
    qputenv("GTEST_OUTPUT", outputBefore);
  } else {
    qunsetenv("GTEST_OUTPUT");
  }
  ASSERT_TRUE(child.waitForFinished(60000));
  const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
  const QString err = QString::fromLocal8Bit(child.readAllStandardError());
  if (root && child.exitCode() != 0 && out.isEmpty())
    GTEST_SKIP() << "nobody may not run the tests here: " << err.toStdString();
  EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << err.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
  for (const QString& path : paths) {
    EXPECT_EQ(err.count(QString::fromStdString(readLine(path, reason(EACCES)))), 1) << err.toStdString();
  }
  // Read back as the owner would, once the permissions are mended.
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    ::chmod(QFile::encodeName(QFileInfo(paths[i]).path()).constData(), 0755);
    ::chmod(QFile::encodeName(paths[i]).constData(), 0600);
    EXPECT_EQ(contents(paths[i]), kSaved) << cases[i].name;
    EXPECT_FALSE(QFileInfo::exists(paths[i] + QStringLiteral(".corrupt"))) << cases[i].name;
  }
}

// Run only by the test above, as the user the files deny.
TEST(UnreadablePreferencesAsUser, DISABLED_RunsTheCases) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(1706140800);
  const QStringList paths = qEnvironmentVariable("TIDEWATCH_UNREADABLE").split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(paths.size(), 3);
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    clearNotices();
    const std::string said = startAndChange(path);
    EXPECT_EQ(said, readLine(path, reason(EACCES)));
    std::cerr << said;  // for the parent to count
    EXPECT_EQ(Notices::shared().all().size(), 1u);
  }
}

}  // namespace
}  // namespace tidewatch
