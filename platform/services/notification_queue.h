#pragma once
// The pending reminders on disk: one JSON file in the user's data folder,
// shared by the program and the reminder companion. Every change is a
// read-modify-write under a lock file, and every write replaces the file
// atomically, so neither side sees half a file or loses the other's change.

#include <QString>
#include <chrono>
#include <functional>
#include <vector>

#include "platform/services/notification_request.h"

namespace tidewatch::platform {

class NotificationQueue {
 public:
  // `lockWait`: how long a change waits for another program's lock.
  explicit NotificationQueue(QString path, std::chrono::milliseconds lockWait = std::chrono::seconds(10));

  // $XDG_DATA_HOME/tidewatch/pending-reminders.json
  static QString defaultPath();

  const QString& path() const { return path_; }

  // Runs `change` on the pending requests under the lock and writes the result
  // back when it returns true. An entry that is not a whole request is dropped
  // alone; a file holding any such damage is copied aside as "<file>.corrupt",
  // reported on standard error and replaced by the requests that could be
  // read. False when the lock, the read or the write failed; nothing is
  // written then.
  bool update(const std::function<bool(std::vector<NotificationRequest>&)>& change) const;

  // The pending requests, read under the lock.
  std::vector<NotificationRequest> read() const;

  // Age after which a lock file nobody holds is taken over.
  static constexpr int staleLockMs = 250;

 private:
  QString path_;
  std::chrono::milliseconds lockWait_;
};

}  // namespace tidewatch::platform
