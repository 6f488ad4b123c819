// tidewatch-reminders: delivers every queued reminder that is due, then exits.
// A sound the notification server cannot play is played here, so the program
// waits for it (at most a few seconds) before it exits.

#include <QCoreApplication>
#include <QTimer>

#include "platform/services/app_identity.h"
#include "platform/services/notification_centre.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QString::fromLatin1(tidewatch::platform::applicationName));
  const QStringList args = QCoreApplication::arguments();
  // --queue PATH: another queue file, for tests.
  const qsizetype at = args.indexOf(QStringLiteral("--queue"));
  const QString queue =
      at >= 0 && at + 1 < args.size() ? args.at(at + 1) : tidewatch::platform::NotificationQueue::defaultPath();
  tidewatch::platform::NotificationCentre centre(queue);
  centre.deliverDue();
  if (!centre.isPlayingSound()) return 0;
  QObject::connect(&centre, &tidewatch::platform::NotificationCentre::soundsFinished, &app, &QCoreApplication::quit);
  QTimer::singleShot(15000, &app, &QCoreApplication::quit);
  return app.exec();
}
