#pragma once
// The pending reminders on disk: one JSON file in the user's data folder,
// shared by the program and the reminder companion. Every change is a
// read-modify-write under a lock file, and every write replaces the file
// atomically, so neither side sees half a file or loses the other's change.

#include <QString>
#include <functional>
#include <vector>

#include "platform/services/notification_request.h"

namespace tidewatch::platform {

class NotificationQueue {
 public:
  explicit NotificationQueue(QString path);

  // $XDG_DATA_HOME/tidewatch/pending-reminders.json
  static QString defaultPath();

  const QString& path() const { return path_; }

  // Runs `change` on the pending requests under the lock and writes the result
  // back when it returns true. A file that cannot be read as a queue is
  // reported on standard error and replaced by the requests that could be
  // read. False when the lock or the write failed.
  bool update(const std::function<bool(std::vector<NotificationRequest>&)>& change) const;

  // The pending requests, read under the lock.
  std::vector<NotificationRequest> read() const;

 private:
  QString path_;
};

}  // namespace tidewatch::platform
