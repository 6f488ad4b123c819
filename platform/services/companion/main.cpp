// tidewatch-reminders: delivers every queued reminder that is due, arms the
// user's timer for the next one (or disarms it), then exits. A sound the
// notification server cannot play is played here, so the program waits for it
// (at most a few seconds) before it exits.

#include <QCoreApplication>
#include <QTimer>

#include "platform/services/app_identity.h"
#include "platform/services/notification_centre.h"
#include "platform/services/reminder_timer.h"

int main(int argc, char* argv[]) {
  using tidewatch::platform::NotificationCentre;
  using tidewatch::platform::ReminderTimer;
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QString::fromLatin1(tidewatch::platform::applicationName));
  const QStringList args = QCoreApplication::arguments();
  // --queue PATH: another queue file, for tests.
  const qsizetype at = args.indexOf(QStringLiteral("--queue"));
  const QString queue =
      at >= 0 && at + 1 < args.size() ? args.at(at + 1) : tidewatch::platform::NotificationQueue::defaultPath();
  NotificationCentre centre(queue);
  centre.deliverDue();
  // Delivering rewrote the queue, which re-arms the timer; for the user's own
  // queue, arm it here all the same in case nothing was due.
  if (queue == tidewatch::platform::NotificationQueue::defaultPath()) {
    ReminderTimer::current().arm(ReminderTimer::nextTrigger(centre.pendingNotificationRequests()));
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
