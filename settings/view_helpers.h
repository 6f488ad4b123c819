#pragma once
// Hooks the screens hang on their widgets: coming back to the foreground,
// leaving it, finding the hosting window, screen rotation; and the device idiom.
// Each hook lives as long as the widget it is attached to.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <functional>

namespace tidewatch {

// Runs action each time the widget's window returns after being minimised or
// hidden; not when it is first shown, not on focus changes.
void onAppCameToForeground(QWidget* view, std::function<void()> action);

// Runs action each time the application stops being the active one.
void onAppWentToBackground(QWidget* view, std::function<void()> action);

// Runs action with the orientation of the primary screen each time it reports a change.
void onRotate(QWidget* view, std::function<void(Qt::ScreenOrientation)> action);

// Adds a HostingWindowFinder behind the widget's content.
void withHostingWindow(QWidget* view, std::function<void(QWindow*)> callback);

// Ends text editing: the focused widget, if any, gives up the focus.
void hideKeyboard();

// An empty widget that reports, once and on a later turn of the event loop, the
// native window it ends up in: nullptr when it has none then, or when the finder
// was destroyed before that turn.
class HostingWindowFinder : public QWidget {
  Q_OBJECT
 public:
  explicit HostingWindowFinder(std::function<void(QWindow*)> callback, QWidget* parent = nullptr);
  std::function<void(QWindow*)> callback;
};

// Watches the primary screen's orientation for onRotate.
class DeviceRotationViewModifier : public QObject {
  Q_OBJECT
 public:
  DeviceRotationViewModifier(std::function<void(Qt::ScreenOrientation)> action, QObject* parent);
  std::function<void(Qt::ScreenOrientation)> action;
};

// A desktop is neither a tablet nor a phone.
struct UIDevice {
  static bool isIPad() { return false; }
  static bool isIPhone() { return false; }
};

}  // namespace tidewatch
