#pragma once
// Where the program's installed parts are, found from the running executable
// by the relative paths between the install folders (bin/tidewatch,
// libexec/tidewatch/tidewatch-reminders, share/tidewatch, the device module
// in lib/tidewatch or the system's library folder), so an installed
// tree works wherever it is moved. A build folder lays out its executables and
// resources the same way.

#include <QString>

namespace tidewatch::platform {

struct InstallLayout {
  // The read-only resources (sounds, icons).
  QString bundle;
  // The reminder companion.
  QString companion;
  // The device module (device_module.h).
  QString devices;

  // The running executable's: the program (or a test or benchmark, which sit
  // beside it in a build folder) or the companion. Empty without an
  // application object. Made on first use; the "tidewatch.install" debug
  // category tells what was found.
  static const InstallLayout& running();
  // For the executable at `executable`.
  static InstallLayout of(const QString& executable);
};

}  // namespace tidewatch::platform
