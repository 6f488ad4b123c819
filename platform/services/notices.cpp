/*
 * Keeps the standing notices in one mutex-guarded list whose last entry is the one to show. post
 * and withdraw change it under the lock, then announce emits changed on the board's thread,
 * directly or queued, so the main thread hears changes from any thread.
 */
#include "platform/services/notices.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <algorithm>

namespace tidewatch::platform {

Notices& Notices::shared() {
  static Notices* board = [] {
    auto* made = new Notices;
    // Troubles are told from writing threads too; the window listens on the main one.
    if (QCoreApplication* app = QCoreApplication::instance()) made->moveToThread(app->thread());
    return made;
  }();
  return *board;
}

void Notices::post(const QString& key, const QString& text, NoticeKind kind) {
  {
    const std::lock_guard hold(mutex_);
    // Insertion point for the newest of this kind: the end for one to act on, else before the
    // first one to act on; called again after the erase.
    const auto newestOfKind = [this, kind] {
      return kind == NoticeKind::toActOn ? notices_.end()
                                         : std::find_if(notices_.begin(), notices_.end(),
                                                        [](const Notice& n) { return n.kind == NoticeKind::toActOn; });
    };
    const auto it = std::find_if(notices_.begin(), notices_.end(), [&key](const Notice& n) { return n.key == key; });
    if (it != notices_.end()) {
      // The same notice already stands as newest of its kind, so nothing changes and nothing is
      // announced.
      if (it->text == text && it->kind == kind && it + 1 == newestOfKind()) return;
      notices_.erase(it);
    }
    notices_.insert(newestOfKind(), {key, text, kind});
  }
  announce();
}

void Notices::withdraw(const QString& key) {
  {
    const std::lock_guard hold(mutex_);
    const auto it = std::find_if(notices_.begin(), notices_.end(), [&key](const Notice& n) { return n.key == key; });
    if (it == notices_.end()) return;
    notices_.erase(it);
  }
  announce();
}

std::optional<Notice> Notices::newest() const {
  const std::lock_guard hold(mutex_);
  if (notices_.empty()) return std::nullopt;
  return notices_.back();
}

std::vector<Notice> Notices::all() const {
  const std::lock_guard hold(mutex_);
  return notices_;
}

void Notices::announce() {
  // Queued when called from another thread, so changed is emitted on the board's thread either
  // way.
  if (QThread::currentThread() == thread()) {
    emit changed();
    return;
  }
  QMetaObject::invokeMethod(
      this, [this] { emit changed(); }, Qt::QueuedConnection);
}

}  // namespace tidewatch::platform
