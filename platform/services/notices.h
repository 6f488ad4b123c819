#pragma once
// What the user must know and can act on, for the window's notice line: a
// file that could not be read or saved, a damaged file set aside, a page that
// could not be opened. Each notice stands under a key (the file's path) until
// the trouble ends or the user closes it; a newer one comes first.

#include <QObject>
#include <QString>
#include <mutex>
#include <optional>
#include <vector>

namespace tidewatch::platform {

struct Notice {
  QString key;
  QString text;
  bool operator==(const Notice&) const = default;
};

class Notices : public QObject {
  Q_OBJECT
 public:
  // The program's one board, on the main thread; never destroyed.
  static Notices& shared();

  // Any thread. Replaces the notice under `key`, which becomes the newest.
  void post(const QString& key, const QString& text);
  // Any thread: the trouble under `key` has ended, or the user closed it.
  void withdraw(const QString& key);

  // The newest notice still standing.
  std::optional<Notice> newest() const;
  std::vector<Notice> all() const;

 signals:
  // On the board's thread, after a change.
  void changed();

 private:
  Notices() = default;
  void announce();

  mutable std::mutex mutex_;
  std::vector<Notice> notices_;  // oldest first
};

}  // namespace tidewatch::platform
