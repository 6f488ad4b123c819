/*
 * Wires the program's parts into one running app. The constructor installs the delegate, ties
 * queue writes to the reminder timer and starts the centre, then builds the window with the theme
 * already applied. Its filter on the window runs the launch setup on the first non-spontaneous
 * show, and lets the work held back at start run once the first paint has returned. Changes to the
 * user's theme setting or to the desktop theme apply the scheme again, and quitting waits for
 * queue writes before a bounded wait on the timer.
 */
#include "app/tidewatch_app.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <chrono>

#include "platform/services/alternate_icons.h"
#include "platform/services/app_identity.h"
#include "platform/services/start_gate.h"
#include "settings/preference_codes.h"

namespace tidewatch {
namespace {

// The icon switch waits until the window has settled.
constexpr int kIconDelayMs = 1000;
// How long the end of the program waits for the user manager to take the timer.
constexpr std::chrono::seconds kTimerWaitAtQuit(5);

// With no desktop theme, the callable always yields no scheme; otherwise it asks the theme at each
// call, so a later desktop change is seen.
Utilities::DesktopScheme schemeOf(platform::DesktopTheme* theme) {
  if (theme == nullptr) return [] { return std::optional<platform::ColorScheme>(); };
  return [theme] { return theme->scheme(); };
}

}  // namespace

void keepTimerWithQueue(platform::NotificationCentre& centre, platform::ReminderTimer& timer,
                        const UserSettings& settings) {
  QObject::connect(&centre, &platform::NotificationCentre::queueWritten, &timer,
                   [&timer, &settings](std::optional<platform::Date> next) {
                     // Until the reminder settings are known, queue writes leave the timer alone;
                     // after that, each write arms it with the queue's next date as given.
                     if (settings.remindersKnown()) timer.arm(next);
                   });
}

void TidewatchApp::setApplicationIdentity() {
  QCoreApplication::setOrganizationName(QStringLiteral("Brightloom"));
  QCoreApplication::setApplicationName(QString::fromLatin1(platform::applicationName));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(platform::desktopId));
}

TidewatchApp::TidewatchApp(AppParts parts) : parts_(parts), utilities_(schemeOf(parts.desktopTheme)) {
  appDelegate_.applicationWillFinishLaunching(parts_.centre);
  if (parts_.reminderTimer != nullptr) {
    keepTimerWithQueue(parts_.centre, *parts_.reminderTimer, parts_.content.userSettings);
  }
  connect(qApp, &QCoreApplication::aboutToQuit, this, &TidewatchApp::finishReminders);
  parts_.centre.start();

  window_ = std::make_unique<MainWindow>(parts_.content, parts_.report);
  window_->installEventFilter(this);
  applyTheme();

  connect(&parts_.content.userSettings, &UserSettings::themeChanged, this, &TidewatchApp::applyTheme);
  if (parts_.desktopTheme != nullptr) {
    connect(parts_.desktopTheme, &platform::DesktopTheme::changed, this, &TidewatchApp::applyTheme);
  }
  if (parts_.locationData != nullptr) {
    connect(parts_.locationData, &LocationDataManager::locationUpdated, &window_->screen(),
            &MainScreen::locationFixArrived);
  }
}

TidewatchApp::~TidewatchApp() {
  // Clears the delegate only while it is still this one, so a delegate installed since then is
  // left in place.
  if (parts_.centre.delegate() == &appDelegate_) parts_.centre.setDelegate(nullptr);
}

void TidewatchApp::show() {
  applyTheme();
  window_->show();
}

bool TidewatchApp::eventFilter(QObject* watched, QEvent* event) {
  // Spontaneous shows come from the window system; only the first show the program asks for runs
  // the setup, and only once.
  if (watched == window_.get() && event->type() == QEvent::Show && !event->spontaneous() && !launched_) {
    launched_ = true;
    launchSetup();
  }
  // Later paints pass straight through, and the filter never consumes an event, since it returns
  // the base class's answer.
  if (watched == window_.get() && event->type() == QEvent::Paint && !painted_) {
    painted_ = true;
    // Once this paint is on the screen, what the start held back may run.
    QMetaObject::invokeMethod(this, &platform::startDone, Qt::QueuedConnection);
  }
  return QObject::eventFilter(watched, event);
}

void TidewatchApp::launchSetup() {
  applyTheme();
  UserSettings& settings = parts_.content.userSettings;
  settings.save();
  supportsAppIconChange = platform::AlternateIcons::shared().supportsAlternateIcons();
  // The settings are read when the timer fires, one second after the first show, not when the
  // timer is set.
  QTimer::singleShot(kIconDelayMs, this, [this, &settings] {
    parts_.appIcon.setAppIcon(settings.changeAppIcon(), static_cast<int>(settings.appIconType()),
                              static_cast<int>(settings.daysEitherSide()));
  });
}

void TidewatchApp::finishReminders() {
  // Written here, the queue's last change arms the timer at once.
  parts_.centre.waitForWrites();
  // Without a timer only the writes are waited for; a timer gets at most kTimerWaitAtQuit, five
  // seconds, to settle.
  if (parts_.reminderTimer != nullptr) parts_.reminderTimer->waitUntilSettled(kTimerWaitAtQuit);
}

void TidewatchApp::applyTheme() {
  utilities_.overrideDisplayMode();
  // The palette repaints the window itself; the report shows the scheme only
  // in the warning colour.
  const platform::ColorScheme scheme = utilities_.appliedScheme();
  // A signal that leaves the applied scheme as it was, such as dark followed by dark, returns here
  // without rendering the screen again.
  if (scheme == parts_.content.colorScheme) return;
  parts_.content.colorScheme = scheme;
  window_->screen().render();
}

}  // namespace tidewatch
