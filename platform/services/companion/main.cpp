// tidewatch-reminders: delivers every queued reminder that is due, arms the
// user's timer for the next one (or disarms it), then exits. A sound the
// notification server cannot play is played here, so the program waits for it
// (at most a few seconds) before it exits. It delivers only when started with
// no argument, as its timer starts it.

#include <QCoreApplication>
#include <QTimer>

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
                     "starts it; it takes no arguments."));
  if (const std::optional<int> exit = commandLine.parse(argc, argv)) return *exit;
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QString::fromLatin1(tidewatch::platform::applicationName));
  NotificationCentre centre;
  centre.deliverDue();
  // Delivering rewrote the queue, which re-arms the timer; arm it here all the
  // same in case nothing was due.
  ReminderTimer::current().arm(ReminderTimer::nextTrigger(centre.pendingNotificationRequests()));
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
