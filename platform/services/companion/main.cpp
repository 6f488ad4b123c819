// tidewatch-reminders: delivers every queued reminder that is due, arms the
// user's timer for the next one (or disarms it), then exits. When it cannot
// have the queue, it arms the timer a minute on and tries again then. A sound the
// notification server cannot play is played here, so the program waits for it
// (at most a few seconds) before it exits. It delivers only when started with
// no argument, as its timer starts it.

#include <QCoreApplication>
#include <QTimer>
#include <chrono>

#include "platform/services/app_identity.h"
#include "platform/services/command_line.h"
#include "platform/services/notification_centre.h"
#include "platform/services/reminder_timer.h"

int main(int argc, char* argv[]) {
  using tidewatch::platform::NotificationCentre;
  using tidewatch::platform::ReminderTimer;
  tidewatch::platform::CommandLine commandLine(
      QStringLiteral(TIDEWATCH_COMPANION_NAME), QStringLiteral(TIDEWATCH_VERSION),
      QStringLiteral("Delivers the Tidewatch reminders that are due as desktop notifications, then arms the\n"
                     "user's systemd timer for the next one, or removes it when none is left. The timer\n"
                     "starts it with no argument; with an option below it delivers nothing."));
  if (const std::optional<int> exit = commandLine.parse(argc, argv)) return *exit;
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QString::fromLatin1(tidewatch::platform::applicationName));
  // Held by another program for longer than this, the queue is left for the
  // next run, a minute later (below).
  NotificationCentre centre(tidewatch::platform::NotificationQueue::defaultPath(), std::chrono::seconds(2));
  // The user's timer follows the queue as this pass leaves it.
  QObject::connect(&centre, &NotificationCentre::queueWritten, &ReminderTimer::current(), &ReminderTimer::arm);
  if (!centre.deliverDue().has_value()) {
    // The queue was held by the program or could not be changed: what is due
    // stays queued, and the timer brings this companion back a little later.
    ReminderTimer::current().arm(tidewatch::platform::Date::now());
  }
  const auto done = [&] { return !centre.isPlayingSound() && !ReminderTimer::current().busy(); };
  if (done()) return 0;
  const auto quitWhenDone = [&] {
    if (done()) QCoreApplication::quit();
  };
  QObject::connect(&centre, &NotificationCentre::soundsFinished, &app, quitWhenDone);
  QObject::connect(&ReminderTimer::current(), &ReminderTimer::settled, &app, quitWhenDone);
  QTimer::singleShot(15000, &app, &QCoreApplication::quit);
  return app.exec();
}
