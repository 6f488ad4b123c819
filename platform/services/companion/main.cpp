// tidewatch-reminders: delivers every queued reminder that is due, arms the
// user's timer for the next one (or disarms it), then exits. When it cannot
// have the queue, it arms the timer a minute on and tries again then. A sound the
// notification server cannot play is played here, so the program waits for it
// (at most a few seconds) before it exits.

#include <QCoreApplication>
#include <QTimer>
#include <chrono>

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
  // Held by another program for longer than this, the queue is left for the
  // next run, a minute later (below).
  NotificationCentre centre(queue, std::chrono::seconds(2));
  // The user's own timer follows the user's own queue as this pass leaves it.
  const bool usersQueue = queue == tidewatch::platform::NotificationQueue::defaultPath();
  if (usersQueue) {
    QObject::connect(&centre, &NotificationCentre::queueWritten, &ReminderTimer::current(), &ReminderTimer::arm);
  }
  if (!centre.deliverDue().has_value() && usersQueue) {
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
