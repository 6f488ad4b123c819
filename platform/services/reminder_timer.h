#pragma once
// The systemd user timer that starts the reminder companion while the program
// is closed. It is armed for the user's next pending reminder only, and taken
// away when nothing is pending, so nobody's machine wakes for reminders nobody
// asked for. Its two units live in the user's own unit folder
// ($XDG_CONFIG_HOME/systemd/user): a timer firing once at the reminder's
// instant (Persistent, so a time missed while the machine was off or asleep
// fires at the next login or wake-up) and the service running the companion.
// The user manager is driven over its D-Bus API asynchronously, so the caller
// never waits for it.

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/services/notification_request.h"

namespace tidewatch::platform {

class ReminderTimer : public QObject {
  Q_OBJECT
 public:
  static constexpr char timerUnit[] = "tidewatch-reminders.timer";
  static constexpr char serviceUnit[] = "tidewatch-reminders.service";

  // `unitFolder` receives the unit files; `companion` is the program the
  // service runs; `bus` is where the user manager (org.freedesktop.systemd1)
  // is asked.
  ReminderTimer(QString unitFolder, QString companion, QDBusConnection bus, QObject* parent = nullptr);

  // The user's timer: $XDG_CONFIG_HOME/systemd/user, the running program's
  // companion (InstallLayout), the session bus. Made on first use (main thread).
  static ReminderTimer& current();

  // Arms the timer for `next`, or with nothing disarms it. Returns at once:
  // the work starts from the event loop, where the last of several calls
  // wins, and settled() follows when the user manager has answered.
  void arm(std::optional<Date> next);
  // As arm(), also when `next` is what was armed last: the units on disk are
  // no longer what this timer wrote.
  void armAnew(std::optional<Date> next);
  // The earliest trigger among `requests`, or nothing.
  static std::optional<Date> nextTrigger(const std::vector<NotificationRequest>& requests);

  // Whether calls to the user manager are still under way.
  bool busy() const { return busy_; }

  // The unit texts for a trigger at `next`.
  QString timerText(Date next) const;
  QString serviceText() const;
  // The program the service unit in `unitFolder` runs ("" for a service
  // without one), or nothing without a service unit. Any thread.
  static std::optional<QString> serviceCompanion(const QString& unitFolder);

 signals:
  // The last arm() has been carried out, or given up.
  void settled();

 private:
  struct Step;
  void run();
  void runSteps(std::vector<Step> steps);
  // Once per timer: why reminders cannot reach the user while the program is closed.
  void tellNoManager(const char* why);
  bool writeUnits(Date next);
  void removeUnits();

  QString unitFolder_;
  QString companion_;
  QDBusConnection bus_;
  bool busy_ = false;
  bool toldNoManager_ = false;
  // What arm() asked for last, and what was carried out last.
  std::optional<std::optional<Date>> wanted_;
  std::optional<std::optional<Date>> applied_;
};

// Re-arms the user's timer after the queue at `queuePath` was written, when
// that is the user's own queue (NotificationQueue::defaultPath()) and an
// application object exists. From any thread.
void queueWritten(const QString& queuePath, const std::vector<NotificationRequest>& requests);

// Once the program has read the queue at `queuePath` at start-up, when that is
// the user's own queue and the user's service unit runs a companion that no
// longer exists (the program was moved, or installed elsewhere): arms the
// user's timer anew for `requests`, which writes the units again, or removes
// them when nothing is pending. From any thread.
void queueOpened(const QString& queuePath, const std::vector<NotificationRequest>& requests);

}  // namespace tidewatch::platform
