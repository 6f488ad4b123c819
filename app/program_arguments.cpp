#include "app/program_arguments.h"

#include <QFileInfo>
#include <QStringList>
#include <iostream>

#include "platform/services/command_line.h"
#include "settings/version.h"

namespace tidewatch {
namespace {

bool waylandReachable() {
  if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return true;
  // Without the variable a Wayland client tries this socket.
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/wayland-0"));
}

// What is missing when no window system Qt would try (the -platform option,
// else QT_QPA_PLATFORM, a list tried in order, else the desktop's) has a
// display; empty when one has, or when one needs no display server
// (offscreen, eglfs, vnc, ...). Qt would end the process with an abort.
QString missingDisplay(QString platforms, bool displayOption) {
  const bool x11 = displayOption || !qEnvironmentVariableIsEmpty("DISPLAY");
  if (platforms.isEmpty()) platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
  const QStringList tried = platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  if (tried.isEmpty()) {
    return x11 || waylandReachable() ? QString() : QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
  }
  QStringList unset;
  for (const QString& entry : tried) {
    const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();  // "xcb:option=value"
    if (name == QLatin1String("xcb")) {
      if (x11) return {};
      unset << QStringLiteral("DISPLAY");
    } else if (name.startsWith(QLatin1String("wayland"))) {
      if (waylandReachable()) return {};
      unset << QStringLiteral("WAYLAND_DISPLAY");
    } else {
      return {};
    }
  }
  unset.removeDuplicates();
  return unset.size() == 1 ? unset.front() + QStringLiteral(" is not set")
                           : QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
}

}  // namespace

std::optional<int> handleProgramArguments(int argc, char* argv[]) {
  platform::CommandLine commandLine(
      QStringLiteral("tidewatch"), UIApplication::version(),
      QStringLiteral("Shows what the moon is doing on a chosen day at a chosen place, and reminds you of\n"
                     "full and new moons. Qt's window options (-platform, -style, ...) are taken too."));
  commandLine.acceptQtWindowOptions();
  if (const std::optional<int> exit = commandLine.parse(argc, argv)) return exit;
  const QString missing = missingDisplay(commandLine.value(QStringLiteral("platform")),
                                         !commandLine.value(QStringLiteral("display")).isEmpty());
  if (missing.isEmpty()) return std::nullopt;
  std::cerr << "tidewatch: no display found (" << missing.toStdString()
            << "); start it in a desktop session, or on a virtual display with \"xvfb-run tidewatch\""
               " (scripts/run.sh does so from the source folder)"
            << std::endl;
  return kNoDisplayStatus;
}

}  // namespace tidewatch
