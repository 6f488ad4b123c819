#include "app/program_arguments.h"

#include <QStringList>
#include <iostream>

#include <wayland-client.h>
#include <xcb/xcb.h>

#include "platform/services/command_line.h"
#include "settings/version.h"

namespace tidewatch {
namespace {

const QString kDisplayUnset = QStringLiteral("DISPLAY is not set");
const QString kWaylandUnset = QStringLiteral("WAYLAND_DISPLAY is not set");

// The window systems Qt 6 would try, in order: the -platform option, else
// QT_QPA_PLATFORM (a list tried in order), else X11, after Wayland in a
// Wayland session.
QStringList triedPlatforms(const QString& platformOption) {
  const QString named = platformOption.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : platformOption;
  if (!named.isEmpty()) return named.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  const bool waylandSession =
      qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == QByteArrayLiteral("wayland");
  return waylandSession ? QStringList{QStringLiteral("wayland"), QStringLiteral("xcb")}
                        : QStringList{QStringLiteral("xcb")};
}

// Why Qt's X11 window system could not open on the display of the -display
// option, else DISPLAY; empty when an X server there lets us in.
QString x11Unusable(const QString& displayOption) {
  const QByteArray name = displayOption.isEmpty() ? qgetenv("DISPLAY") : displayOption.toLocal8Bit();
  if (name.isEmpty()) return kDisplayUnset;
  xcb_connection_t* connection = xcb_connect(name.constData(), nullptr);
  const bool refused = xcb_connection_has_error(connection) != 0;
  xcb_disconnect(connection);
  return refused ? QStringLiteral("cannot connect to the X display %1").arg(QString::fromLocal8Bit(name)) : QString();
}

// Why Qt's Wayland window system could not open; empty when a compositor
// answers where a Wayland client looks (WAYLAND_DISPLAY, else wayland-0 in
// XDG_RUNTIME_DIR).
QString waylandUnusable() {
  // A socket handed over by the compositor can be taken only once: Qt's.
  if (qEnvironmentVariableIsSet("WAYLAND_SOCKET")) return {};
  if (wl_display* display = wl_display_connect(nullptr)) {
    wl_display_disconnect(display);
    return {};
  }
  const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
  return name.isEmpty() ? kWaylandUnset : QStringLiteral("cannot connect to the Wayland display %1").arg(name);
}

// What is missing when no window system Qt would try has a display it can
// use; empty when one has, or when one needs no display server (offscreen,
// eglfs, vnc, ...) or is one we do not know (Qt tells of that itself). Qt
// would end the process with an abort. Each display is tried as Qt's window
// system connects to it.
QString missingDisplay(const QString& platformOption, const QString& displayOption) {
  const QStringList tried = triedPlatforms(platformOption);
  QStringList reasons;
  for (const QString& entry : tried) {
    // "xcb:option=value"; Qt matches the names in any case.
    const QString name = entry.section(QLatin1Char(':'), 0, 0).toLower();
    QString reason;
    if (name == QLatin1String("xcb")) {
      reason = x11Unusable(displayOption);
    } else if (name.startsWith(QLatin1String("wayland"))) {
      reason = waylandUnusable();
    }
    if (reason.isEmpty()) return {};
    reasons << reason;
  }
  reasons.removeDuplicates();
  // Left to the desktop's choice, either variable would do.
  const bool chosenByDesktop = platformOption.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
  if ((reasons.contains(kDisplayUnset) && reasons.contains(kWaylandUnset)) ||
      (chosenByDesktop && reasons == QStringList{kDisplayUnset} && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))) {
    reasons.removeAll(kDisplayUnset);
    reasons.removeAll(kWaylandUnset);
    reasons.prepend(QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set"));
  }
  return reasons.join(QStringLiteral(" and "));
}

}  // namespace

std::optional<int> handleProgramArguments(int argc, char* argv[]) {
  platform::CommandLine commandLine(
      QStringLiteral("tidewatch"), UIApplication::version(),
      QStringLiteral("Shows what the moon is doing on a chosen day at a chosen place, and reminds you of\n"
                     "full and new moons. Qt's window options (-platform, -style, ...) are taken too."));
  commandLine.acceptQtWindowOptions();
  if (const std::optional<int> exit = commandLine.parse(argc, argv)) return exit;
  const QString missing =
      missingDisplay(commandLine.value(QStringLiteral("platform")), commandLine.value(QStringLiteral("display")));
  if (missing.isEmpty()) return std::nullopt;
  std::cerr << "tidewatch: no display found (" << missing.toStdString()
            << "); start it in a desktop session, or on a virtual display with \"xvfb-run tidewatch\""
               " (scripts/run.sh does so from the source folder)"
            << std::endl;
  return kNoDisplayStatus;
}

}  // namespace tidewatch
