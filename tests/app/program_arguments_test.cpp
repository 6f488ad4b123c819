// Both installed programs as a user or their timer starts them: --help and
// --version print and touch nothing, also without a display; anything else
// on the line is a usage error; with no argument each goes about its work.
// Each run has its own home, config and data folders and a private session bus.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "tests/support/child_group.h"

namespace tidewatch {
namespace {

struct Program {
  const char* name;
  const char* path;
};
const Program programs[] = {{"tidewatch", TIDEWATCH_PROGRAM}, {"tidewatch-reminders", TIDEWATCH_COMPANION}};

struct ProgramRun {
  int exitCode = -1;
  QString out;
  QString err;
  QStringList written;  // what the run left in its home folder
};

// Runs `path` with `arguments` on a private bus with its own home.
ProgramRun run(const QString& path, const QStringList& arguments, const QString& platform) {
  QTemporaryDir dir;
  const QString home = dir.filePath(QStringLiteral("home"));
  const QString runtime = dir.filePath(QStringLiteral("runtime"));
  QDir().mkpath(home);
  QDir().mkpath(runtime);
  QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), home);
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  QProcess process;
  // The bus goes too, should the run not end in time.
  const testing::ChildGroup group(process);
  process.setProcessEnvironment(env);
  // A program still running after a few seconds (a window open) is asked to leave.
  process.start(QStringLiteral("dbus-run-session"),
                QStringList{QStringLiteral("--config-file=" TIDEWATCH_TEST_BUS), QStringLiteral("--"),
                            QStringLiteral("timeout"), QStringLiteral("--preserve-status"), QStringLiteral("3"), path} +
                    arguments);
  process.waitForFinished(30000);
  ProgramRun result;
  result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
  // Without the bus's own lines.
  for (const QString& line : QString::fromLocal8Bit(process.readAllStandardError()).split(QLatin1Char('\n'))) {
    if (!line.isEmpty() && !line.startsWith(QLatin1String("dbus-daemon["))) result.err += line + QLatin1Char('\n');
  }
  QDirIterator files(home, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (files.hasNext()) result.written << QDir(home).relativeFilePath(files.next());
  return result;
}

struct ArgumentCase {
  const char* name;
  QStringList arguments;
  int exitCode;
  const char* out;  // %1: the program's name, %2: the version
  const char* err;
};

void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }

class ProgramArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ProgramArguments, PrintOrRefuseWithoutADisplayAndTouchNothing) {
  const ArgumentCase& c = GetParam();
  for (const Program& program : programs) {
    // The window system that is not there: an application object would end the run.
    const ProgramRun r = run(QString::fromLatin1(program.path), c.arguments, QStringLiteral("xcb"));
    const QString name = QString::fromLatin1(program.name);
    EXPECT_EQ(r.exitCode, c.exitCode) << program.name << '\n' << r.err.toStdString();
    EXPECT_TRUE(r.written.isEmpty()) << program.name << " wrote " << r.written.join(' ').toStdString();
    if (c.out == nullptr) {
      EXPECT_EQ(r.out.toStdString(), "") << program.name;
    } else {
      EXPECT_TRUE(r.out.startsWith(QString::fromLatin1(c.out).arg(name, QStringLiteral(TIDEWATCH_VERSION))))
          << program.name << '\n'
          << r.out.toStdString();
    }
    EXPECT_EQ(r.err.toStdString(), QString::fromLatin1(c.err).replace(QStringLiteral("%1"), name).toStdString())
        << program.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramArguments,
    ::testing::Values(
        ArgumentCase{"Help", {"--help"}, 0, "Usage: %1 [--help] [--version]\n", ""},
        ArgumentCase{"ShortHelp", {"-h"}, 0, "Usage: %1 [--help] [--version]\n", ""},
        ArgumentCase{"Version", {"--version"}, 0, "%1 %2\n", ""},
        ArgumentCase{"ShortVersion", {"-v"}, 0, "%1 %2\n", ""},
        ArgumentCase{
            "UnknownOption", {"--bogus"}, 2, nullptr, "%1: Unknown option 'bogus'.\nUsage: %1 [--help] [--version]\n"},
        // A mistake anywhere on the line is told before anything is printed.
        ArgumentCase{"UnknownOptionBesideHelp",
                     {"--help", "--bogus"},
                     2,
                     nullptr,
                     "%1: Unknown option 'bogus'.\nUsage: %1 [--help] [--version]\n"},
        ArgumentCase{
            "StrayArgument", {"now"}, 2, nullptr, "%1: Unexpected argument 'now'.\nUsage: %1 [--help] [--version]\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramArguments, TheHelpListsTheOptionsQtsWindowOptionsAside) {
  for (const Program& program : programs) {
    const ProgramRun r = run(QString::fromLatin1(program.path), {QStringLiteral("--help")}, QStringLiteral("xcb"));
    EXPECT_TRUE(r.out.contains(QStringLiteral("-h, --help"))) << program.name;
    EXPECT_TRUE(r.out.contains(QStringLiteral("-v, --version"))) << program.name;
    EXPECT_FALSE(r.out.contains(QStringLiteral("--platform"))) << program.name;
  }
}

// The companion's help lists options, so it must not claim to take none.
TEST(ProgramArguments, TheCompanionsHelpSaysWhatItsOptionsDo) {
  const ProgramRun r = run(QString::fromLatin1(programs[1].path), {QStringLiteral("--help")}, QStringLiteral("xcb"));
  const QString text = QString(r.out).replace(QLatin1Char('\n'), QLatin1Char(' '));
  EXPECT_TRUE(text.contains(QStringLiteral("starts it with no argument; with an option below it delivers nothing.")))
      << r.out.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("no arguments"))) << r.out.toStdString();
}

// With no argument each program goes about its work: the companion runs a
// delivery pass (making the queue's folder) and exits; the program opens its
// window, writes its preferences and leaves cleanly when told to. Qt's window
// options are the program's too.
TEST(ProgramArguments, WithoutArgumentsEachDoesItsWork) {
  const ProgramRun companion = run(QString::fromLatin1(programs[1].path), {}, QStringLiteral("xcb"));
  EXPECT_EQ(companion.exitCode, 0) << companion.err.toStdString();
  EXPECT_TRUE(companion.written.contains(QStringLiteral(".local/share/tidewatch")))
      << companion.written.join(' ').toStdString();

  const ProgramRun window = run(QString::fromLatin1(programs[0].path),
                                {QStringLiteral("-platform"), QStringLiteral("offscreen")}, QStringLiteral("xcb"));
  EXPECT_EQ(window.exitCode, 0) << window.err.toStdString();
  EXPECT_TRUE(window.written.contains(QStringLiteral(".config/Brightloom/Tidewatch.ini")))
      << window.written.join(' ').toStdString();
}

}  // namespace
}  // namespace tidewatch
