#pragma once
// What the user must know and can act on, for the window's notice line: a
// file that could not be read or saved, a damaged file set aside, a page that
// could not be opened. Each notice stands under a key (the file's path) until
// the trouble ends or the user closes it; one the user must act on comes
// before one that only tells what was done, and a newer one first.

#include <QObject>
#include <QString>
#include <mutex>
#include <optional>
#include <vector>

namespace tidewatch::platform {

// Whether a notice asks something of the user, or only tells what was done
// (a damaged file repaired with nothing left to do).
enum class NoticeKind { toActOn, toKnow };

struct Notice {
  QString key;
  QString text;
  NoticeKind kind = NoticeKind::toActOn;
  bool operator==(const Notice&) const = default;
};

class Notices : public QObject {
  Q_OBJECT
 public:
  // The program's one board, on the main thread; never destroyed.
  static Notices& shared();

  // Any thread. Replaces the notice under `key`, which becomes the newest of its kind.
  void post(const QString& key, const QString& text, NoticeKind kind = NoticeKind::toActOn);
  // Any thread: the trouble under `key` has ended, or the user closed it.
  void withdraw(const QString& key);

  // The notice to show: the newest to act on, else the newest to know.
  std::optional<Notice> newest() const;
  // Every notice standing, the one to show last.
  std::vector<Notice> all() const;

 signals:
  // On the board's thread, after a change.
  void changed();

 private:
  Notices() = default;
  void announce();

  mutable std::mutex mutex_;
  std::vector<Notice> notices_;  // those to know, then those to act on; oldest first in each
};

}  // namespace tidewatch::platform
