/*
 * Registers a zone listener that keeps at most one refusal notice posted, keyed by the refused
 * file's path. The last key lives in a Told that the listener's copy of the shared_ptr keeps
 * alive, guarded by its mutex.
 */
#include "app/zone_notice.h"

#include <QFile>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/foundation/device.h"

namespace tidewatch {

void noticeRefusedZones(platform::Notices& notices) {
  // The key of the notice posted, so the next reading can take it back.
  struct Told {
    std::mutex mutex;
    std::optional<QString> key;
  };
  auto told = std::make_shared<Told>();
  platform::listenToMachineZone([&notices, told](const std::optional<platform::ZoneRefusal>& refusal) {
    const std::lock_guard hold(told->mutex);
    const QString path = refusal ? QFile::decodeName(refusal->path.c_str()) : QString();
    // The old notice is withdrawn when the file is used again or a different file is refused. For
    // the same path, it is posted again under the same key.
    if (told->key && (!refusal || *told->key != path)) notices.withdraw(*told->key);
    told->key.reset();
    if (!refusal) return;
    notices.post(path, QStringLiteral("Could not use the time zone file %1: %2. Times are shown in UTC.")
                           .arg(path, QString::fromLocal8Bit(refusal->reason)));
    told->key = path;
  });
}

}  // namespace tidewatch
