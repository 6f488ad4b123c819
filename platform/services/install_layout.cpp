/*
 * Works out where the resource bundle, the reminder companion and the device module lie relative
 * to an executable's folder, using relative paths fixed at build time. It caches the running
 * executable's layout once an application object exists.
 */
#include "platform/services/install_layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

namespace tidewatch::platform {

namespace {

Q_LOGGING_CATEGORY(lcInstall, "tidewatch.install", QtInfoMsg)

QString beside(const QString& folder, const char* relative) {
  return QDir::cleanPath(folder + QLatin1Char('/') + QLatin1String(relative));
}

}  // namespace

InstallLayout InstallLayout::of(const QString& executable) {
  const QFileInfo file(executable);
  const QString folder = file.absolutePath();
  // The companion sits in a different folder from the program, so it uses its own relative paths
  // and names itself as the companion.
  if (file.fileName() == QLatin1String(TIDEWATCH_COMPANION_NAME)) {
    return {beside(folder, TIDEWATCH_COMPANION_TO_BUNDLE), file.absoluteFilePath(),
            beside(folder, TIDEWATCH_COMPANION_TO_DEVICES)};
  }
  return {beside(folder, TIDEWATCH_BIN_TO_BUNDLE), beside(folder, TIDEWATCH_BIN_TO_COMPANION),
          beside(folder, TIDEWATCH_BIN_TO_DEVICES)};
}

const InstallLayout& InstallLayout::running() {
  // This empty layout is not cached, so a call made after the application object exists still
  // works out the real layout.
  static const InstallLayout none;
  if (QCoreApplication::instance() == nullptr) return none;
  // Worked out only on the first call that has an application object, so each debug line reports a
  // part's presence just once.
  static const InstallLayout layout = [] {
    InstallLayout found = of(QCoreApplication::applicationFilePath());
    qCDebug(lcInstall).noquote() << "Resources:" << found.bundle
                                 << (QFileInfo(found.bundle).isDir() ? "(found)" : "(missing)");
    qCDebug(lcInstall).noquote() << "Reminder companion:" << found.companion
                                 << (QFileInfo(found.companion).isExecutable() ? "(found)" : "(missing)");
    qCDebug(lcInstall).noquote() << "Device module:" << found.devices
                                 << (QFileInfo(found.devices).isFile() ? "(found)" : "(missing)");
    return found;
  }();
  return layout;
}

}  // namespace tidewatch::platform
