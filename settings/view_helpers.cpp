#include "settings/view_helpers.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindowStateChangeEvent>
#include <utility>

#include "platform/services/main_queue.h"

namespace tidewatch {
namespace {

// Follows one top-level widget. Minimising can arrive as a hide, a state
// change or both, and restoring likewise, so the return is counted once: when
// the window is visible and not minimised again after having been away.
class ForegroundWatcher : public QObject {
 public:
  ForegroundWatcher(QWidget* window, std::function<void()> action, QObject* parent)
      : QObject(parent), window_(window), action_(std::move(action)), shown_(window->isVisible()) {
    window_->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    switch (event->type()) {
      case QEvent::Show:
        if (!(window_->windowState() & Qt::WindowMinimized)) cameBack();
        shown_ = true;
        break;
      case QEvent::Hide:
        if (shown_) away_ = true;
        break;
      case QEvent::WindowStateChange:
        if (window_->windowState() & Qt::WindowMinimized) {
          if (shown_) away_ = true;
        } else if (window_->isVisible()) {
          cameBack();
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void cameBack() {
    if (!away_) return;
    away_ = false;
    action_();
  }

  QPointer<QWidget> window_;
  std::function<void()> action_;
  bool shown_;
  bool away_ = false;
};

}  // namespace

void onAppCameToForeground(QWidget* view, std::function<void()> action) {
  // The first show is start-up, not a return.
  new ForegroundWatcher(view->window(), std::move(action), view);
}

void onAppWentToBackground(QWidget* view, std::function<void()> action) {
  QObject::connect(
      qApp, &QGuiApplication::applicationStateChanged, view,
      [action = std::move(action), previous = QGuiApplication::applicationState()](Qt::ApplicationState state) mutable {
        const bool wasActive = previous == Qt::ApplicationActive;
        previous = state;
        if (wasActive && state != Qt::ApplicationActive) action();
      });
}

DeviceRotationViewModifier::DeviceRotationViewModifier(std::function<void(Qt::ScreenOrientation)> action,
                                                       QObject* parent)
    : QObject(parent), action(std::move(action)) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  // Read the orientation when the action runs rather than trusting the signal's argument.
  connect(screen, &QScreen::orientationChanged, this, [this, screen] { this->action(screen->orientation()); });
}

void onRotate(QWidget* view, std::function<void(Qt::ScreenOrientation)> action) {
  new DeviceRotationViewModifier(std::move(action), view);
}

HostingWindowFinder::HostingWindowFinder(std::function<void(QWindow*)> callback, QWidget* parent)
    : QWidget(parent), callback(std::move(callback)) {
  // The callback must outlive the finder: a finder gone by then still reports, with no window.
  platform::dispatchToMainQueue([finder = QPointer<HostingWindowFinder>(this), report = this->callback] {
    if (!report) return;
    report(finder ? finder->window()->windowHandle() : nullptr);
  });
}

void withHostingWindow(QWidget* view, std::function<void(QWindow*)> callback) {
  auto* finder = new HostingWindowFinder(std::move(callback), view);
  finder->setGeometry(view->rect());
  finder->lower();
  finder->show();
}

void hideKeyboard() {
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
}

}  // namespace tidewatch
