// Both installed programs as a user or their timer starts them: --help and
// --version print and touch nothing, also without a display; anything else
// on the line is a usage error; with no argument each goes about its work,
// and the program without a display says so.
// Each run has its own home, config and data folders and a private session bus.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

#include "app/program_arguments.h"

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

// Inside the private bus: runs the program and waits for it to end. Once
// $STOP_WHEN exists (what an opened window writes) the program is asked to
// leave; one still running after about two minutes is killed, so a hang fails
// the test rather than holding it, and nothing outlives the run.
constexpr char kRunner[] = R"(
"$@" &
pid=$!
tries=0
while kill -0 "$pid" 2> /dev/null && [ "$tries" -lt 2400 ]; do
  if [ -n "$STOP_WHEN" ] && [ -e "$STOP_WHEN" ]; then
    kill -TERM "$pid"
    STOP_WHEN=
  fi
  tries=$((tries + 1))
  sleep 0.05
done
kill -KILL "$pid" 2> /dev/null
wait "$pid"
)";

// The displays a run is given: DISPLAY and WAYLAND_DISPLAY (none when empty)
// and a file named as the Wayland socket a client tries without the variable.
struct Displays {
  QString x11;
  QString wayland;
  bool waylandSocketFile = false;
};

// Runs `path` with `arguments` on a private bus with its own home, with
// `platform` as QT_QPA_PLATFORM (none when empty) and only the `displays`
// given. With `stopWhen`, a file under the home, the program is asked to leave
// once it is there.
ProgramRun run(const QString& path, const QStringList& arguments, const QString& platform,
               const QString& stopWhen = QString(), const Displays& displays = {}) {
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
  env.insert(QStringLiteral("STOP_WHEN"), stopWhen.isEmpty() ? QString() : home + QLatin1Char('/') + stopWhen);
  if (platform.isEmpty()) {
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  } else {
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
  }
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_SOCKET"));
  env.remove(QStringLiteral("XDG_SESSION_TYPE"));
  if (!displays.x11.isEmpty()) env.insert(QStringLiteral("DISPLAY"), displays.x11);
  if (!displays.wayland.isEmpty()) env.insert(QStringLiteral("WAYLAND_DISPLAY"), displays.wayland);
  if (displays.waylandSocketFile) {
    QFile socket(runtime + QStringLiteral("/wayland-0"));
    EXPECT_TRUE(socket.open(QIODevice::WriteOnly));
  }
  // The bus's socket in the run's folder, so it goes with the folder even
  // when the bus is killed before it could remove it.
  QFile shared(QStringLiteral(TIDEWATCH_TEST_BUS));
  EXPECT_TRUE(shared.open(QIODevice::ReadOnly));
  QFile config(dir.filePath(QStringLiteral("bus.conf")));
  EXPECT_TRUE(config.open(QIODevice::WriteOnly));
  config.write(QString::fromUtf8(shared.readAll())
                   .replace(QStringLiteral("unix:tmpdir=/tmp"), QStringLiteral("unix:dir=") + dir.path())
                   .toUtf8());
  config.close();
  QProcess process;
  // The bus goes too, should the run not end in time.
  const testing::ChildGroup group(process);
  process.setProcessEnvironment(env);
  process.start(
      QStringLiteral("dbus-run-session"),
      QStringList{QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--"), QStringLiteral("sh"),
                  QStringLiteral("-c"), QString::fromLatin1(kRunner), QStringLiteral("sh"), path} +
          arguments);
  // The runner's own bound ends the program; this one only keeps a stuck bus from holding the test.
  if (!process.waitForFinished(300000)) {
    process.kill();
    process.waitForFinished();
  }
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
      EXPECT_TRUE(r.out.startsWith(QString::fromLatin1(c.out)
                                       .replace(QStringLiteral("%1"), name)
                                       .replace(QStringLiteral("%2"), QStringLiteral(TIDEWATCH_VERSION))))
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

  const QString preferences = QStringLiteral(".config/Brightloom/Tidewatch.ini");
  const ProgramRun window =
      run(QString::fromLatin1(programs[0].path), {QStringLiteral("-platform"), QStringLiteral("offscreen")},
          QStringLiteral("xcb"), preferences);
  EXPECT_EQ(window.exitCode, 0) << window.err.toStdString();
  EXPECT_TRUE(window.written.contains(preferences)) << window.written.join(' ').toStdString();
}

// An X display number no server uses: neither its socket nor its lock file is there.
QString freeX11Display() {
  for (int number = 4000; number < 5000; ++number) {
    if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
        !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
      return QStringLiteral(":%1").arg(number);
    }
  }
  ADD_FAILURE() << "every X display from :4000 to :4999 is in use";
  return QStringLiteral(":4000");
}

// Without a display the window system Qt would open the window on can use
// (none set, or one set where nothing answers), the program says so in one
// line and how to run it, and ends with its own status before Qt would abort;
// window systems that need no display still open.
TEST(ProgramArguments, WithoutADisplayTheProgramSaysSoInOneLine) {
  const QString x11 = freeX11Display();
  const QString noX11 = "cannot connect to the X display " + x11;
  const QString wayland = QStringLiteral("wayland-tidewatch-none");
  const QString noWayland = "cannot connect to the Wayland display " + wayland;
  const QString neither = QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
  struct DisplayCase {
    const char* platform;  // QT_QPA_PLATFORM; empty: unset
    QStringList arguments;
    Displays displays;
    QString missing;  // empty: the window opens
  };
  const DisplayCase cases[] = {
      {"", {}, {}, neither},
      {"xcb", {}, {}, "DISPLAY is not set"},
      {"wayland", {}, {}, "WAYLAND_DISPLAY is not set"},
      {"wayland;xcb", {}, {}, neither},
      {"offscreen", {QStringLiteral("-platform"), QStringLiteral("xcb")}, {}, "DISPLAY is not set"},
      // Qt matches the names in any case.
      {"XCB", {}, {}, "DISPLAY is not set"},
      {"", {QStringLiteral("-platform"), QStringLiteral("XCB")}, {x11, QString(), false}, noX11},
      // Set, with nothing there.
      {"", {}, {x11, QString(), false}, noX11},
      {"xcb", {QStringLiteral("-display"), x11}, {}, noX11},
      {"wayland;xcb", {}, {x11, wayland, false}, noWayland + " and " + noX11},
      {"", {}, {QString(), wayland, false}, noWayland + " and DISPLAY is not set"},
      // Without WAYLAND_DISPLAY Qt opens on X11, whatever socket the runtime folder holds.
      {"", {}, {QString(), QString(), true}, neither},
      {"offscreen", {}, {x11, wayland, false}, QString()},
  };
  const QString preferences = QStringLiteral(".config/Brightloom/Tidewatch.ini");
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(std::string("QT_QPA_PLATFORM=") + c.platform + " " + c.arguments.join(' ').toStdString() +
                 " DISPLAY=" + c.displays.x11.toStdString() + " WAYLAND_DISPLAY=" + c.displays.wayland.toStdString() +
                 (c.displays.waylandSocketFile ? " with a wayland-0 file" : ""));
    const ProgramRun r = run(QString::fromLatin1(programs[0].path), c.arguments, QString::fromLatin1(c.platform),
                             preferences, c.displays);
    if (c.missing.isEmpty()) {
      EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
      EXPECT_TRUE(r.written.contains(preferences)) << r.written.join(' ').toStdString();
      continue;
    }
    EXPECT_EQ(r.exitCode, kNoDisplayStatus) << r.err.toStdString();
    EXPECT_EQ(r.err.toStdString(), "tidewatch: no display found (" + c.missing.toStdString() +
                                       "); start it in a desktop session, or on a virtual display with "
                                       "\"xvfb-run tidewatch\" (scripts/run.sh does so from the source folder)\n");
    EXPECT_EQ(r.out.toStdString(), "");
    EXPECT_TRUE(r.written.isEmpty()) << r.written.join(' ').toStdString();
  }
}

}  // namespace
}  // namespace tidewatch
