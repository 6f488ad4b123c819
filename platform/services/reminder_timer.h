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
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "platform/foundation/date.h"

namespace tidewatch::platform {

class ReminderTimer : public QObject {
  Q_OBJECT
 public:
  static constexpr char timerUnit[] = "tidewatch-reminders.timer";
  static constexpr char serviceUnit[] = "tidewatch-reminders.service";

  // `unitFolder` receives the unit files; `companion` is the program the
  // service runs; `bus` makes the connection where the user manager
  // (org.freedesktop.systemd1) is asked, when it is first needed: at start-up
  // the session bus may still be on its way.
  ReminderTimer(QString unitFolder, QString companion, std::function<QDBusConnection()> bus, QObject* parent = nullptr);

  // The user's timer: $XDG_CONFIG_HOME/systemd/user, the running program's
  // companion (InstallLayout), the session bus. Made on first use (main thread).
  static ReminderTimer& current();

  // Arms the timer for `next`, or with nothing disarms it. Returns at once:
  // the work starts from the event loop, where the last of several calls
  // wins, and settled() follows when the user manager has answered. Units
  // that cannot be written are told once on standard error and written at
  // the next call.
  void arm(std::optional<Date> next);
  // Runs the event loop until the last arm() has settled, at most `limit`:
  // before the program ends. False, with one line on standard error, when it
  // gives up.
  bool waitUntilSettled(std::chrono::milliseconds limit);

  // Whether calls to the user manager are still under way.
  bool busy() const { return busy_; }

  // The unit texts for a trigger at `next`.
  QString timerText(Date next) const;
  QString serviceText() const;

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
  std::function<QDBusConnection()> connect_;  // until the bus is first needed
  std::optional<QDBusConnection> bus_;
  QDBusConnection& bus();
  bool busy_ = false;
  bool toldNoManager_ = false;
  // What arm() asked for last, and what was carried out last.
  std::optional<std::optional<Date>> wanted_;
  std::optional<std::optional<Date>> applied_;
};

}  // namespace tidewatch::platform
