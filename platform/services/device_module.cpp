/*
 * Loads the device module library at most once per process and keeps its four exported factory
 * functions in one table. The make and compass functions call through that table and give null or
 * false when the table is empty. loadDeviceModuleInBackground() waits until start-up is over,
 * loads the module on a pool thread, and then reports the result on the main thread.
 */
#include "platform/services/device_module.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <mutex>

#include "platform/services/app_identity.h"
#include "platform/services/install_layout.h"
#include "platform/services/start_gate.h"

namespace tidewatch::platform {
namespace {

Q_LOGGING_CATEGORY(lcDevices, "tidewatch.devices")

struct Entries {
  PositionBackend* (*geoclue)(const char* desktopId) = nullptr;
  bool (*compassAvailable)() = nullptr;
  HeadingBackend* (*compass)() = nullptr;
  SoundBackend* (*sound)(const QString& path) = nullptr;
  // The module counts as loaded only when all four entries resolved.
  bool complete() const { return geoclue && compassAvailable && compass && sound; }
};

template <typename Entry>
void resolve(QLibrary& library, const char* name, Entry& entry) {
  // The result is null when the library exports no symbol by that name.
  entry = reinterpret_cast<Entry>(library.resolve(name));
}

const Entries& entries() {
  static Entries loaded;
  static std::once_flag once;
  // call_once makes concurrent first callers wait for a single load; a failed load is never tried
  // again.
  std::call_once(once, [] {
    const QString path = InstallLayout::running().devices;
    if (path.isEmpty() || !QFileInfo::exists(path)) {
      qCWarning(lcDevices) << "no device module at" << path << "- no location service, compass or sound";
      return;
    }
    // Never unloaded: the backends it makes run its code until the program ends.
    QLibrary library(path);
    if (!library.load()) {
      qCWarning(lcDevices) << "cannot load" << path << library.errorString();
      return;
    }
    resolve(library, "tidewatch_geoclue_backend", loaded.geoclue);
    resolve(library, "tidewatch_compass_available", loaded.compassAvailable);
    resolve(library, "tidewatch_compass_backend", loaded.compass);
    resolve(library, "tidewatch_sound_backend", loaded.sound);
    if (loaded.complete()) return;
    qCWarning(lcDevices) << path << "is not the device module";
    // A partly resolved table is cleared, so every factory sees the module as absent.
    loaded = {};
  });
  return loaded;
}

}  // namespace

std::unique_ptr<PositionBackend> makeGeoClueBackend() {
  const Entries& e = entries();
  return std::unique_ptr<PositionBackend>(e.geoclue ? e.geoclue(desktopId) : nullptr);
}

bool compassAvailable() {
  const Entries& e = entries();
  // Gives false without calling anything when the module is not loaded.
  return e.compassAvailable && e.compassAvailable();
}

std::unique_ptr<HeadingBackend> makeCompassBackend() {
  const Entries& e = entries();
  return std::unique_ptr<HeadingBackend>(e.compass ? e.compass() : nullptr);
}

std::unique_ptr<SoundBackend> makeSoundBackend(const QString& path) {
  const Entries& e = entries();
  return std::unique_ptr<SoundBackend>(e.sound ? e.sound(path) : nullptr);
}

void loadDeviceModuleInBackground(QObject* context, std::function<void(bool)> loaded) {
  // The QPointer notices if context is destroyed before the worker reports back.
  afterStart(context, [target = QPointer<QObject>(context), loaded = std::move(loaded)] {
    QThreadPool::globalInstance()->start([target, loaded] {
      // The first call to entries() here does the slow load on the worker thread instead of the
      // main one.
      const bool ok = entries().complete();
      // The application outlives the worker: it waits for the pool before it goes.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [target, loaded, ok] {
            // The callback is dropped when context was destroyed in the meantime.
            if (target) loaded(ok);
          },
          Qt::QueuedConnection);
    });
  });
}

}  // namespace tidewatch::platform
