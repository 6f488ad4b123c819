#pragma once
// The pending reminders on disk: one JSON file in the user's data folder,
// shared by the program and the reminder companion. Every change is a read,
// merge and write under a lock (held for that alone, a few milliseconds), and
// every write replaces the file whole or not at all, so neither side sees
// half a file or loses the other's change.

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
  // alone; a file not read cleanly (or larger than maxFileBytes) is set aside
  // under the first free name of "<file>.corrupt", "<file>.corrupt.1", ...
  // (copied, up to that size, only where it cannot be renamed) and replaced by
  // the requests that could be read, with a line on standard error and a
  // notice that count them; `setAsideNow` then turns true. Temporary files
  // left by a writer killed mid-write are removed. False when the lock, the
  // read or the write failed: nothing is written (a damaged file is put back),
  // standard error says once which file and why (only a lock held by another
  // program counts as locked), and `whyNot` gets the reason.
  bool update(const std::function<bool(std::vector<NotificationRequest>&)>& change, QString* whyNot = nullptr,
              bool* setAsideNow = nullptr) const;

  // The pending requests, read under the lock.
  std::vector<NotificationRequest> read() const;

  // Far more than any queue of reminders the program writes.
  static constexpr qint64 maxFileBytes = 4 << 20;

 private:
  QString path_;
  std::chrono::milliseconds lockWait_;
};

}  // namespace tidewatch::platform
