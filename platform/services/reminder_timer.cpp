/*
 * Keeps a systemd user timer and its oneshot service in step with the next pending reminder, so
 * the companion command runs while the program is closed. arm() records the wanted instant and
 * schedules run() from the event loop. run() compares it with the applied instant and builds
 * Steps: bus calls to the user manager and local file writes or removals. runSteps() performs
 * these one at a time, each reply starting the next, and any failure forgets both instants.
 */
#include "platform/services/reminder_timer.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>

#include "platform/services/file_writer.h"
#include "platform/services/install_layout.h"

namespace tidewatch::platform {

namespace {

const QString managerService = QStringLiteral("org.freedesktop.systemd1");
const QString managerPath = QStringLiteral("/org/freedesktop/systemd1");
const QString managerInterface = QStringLiteral("org.freedesktop.systemd1.Manager");
// A reminder that is already due but still queued (the notification server
// refused it) is tried again this much later.
constexpr double retrySeconds = 60;

// A path as one word of a unit's command line: quoted, with systemd's
// specifier and variable signs doubled.
QString commandWord(const QString& path) {
  // Backslashes are doubled first so those added for quotes are not doubled again; for example
  // a"b%c becomes "a\"b%%c".
  QString word = path;
  word.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  word.replace(QLatin1Char('"'), QStringLiteral("\\\""));
  word.replace(QLatin1Char('%'), QStringLiteral("%%"));
  word.replace(QLatin1Char('$'), QStringLiteral("$$"));
  return QLatin1Char('"') + word + QLatin1Char('"');
}

// False, told once on standard error, when the unit cannot be written.
bool writeUnit(const QString& path, const QString& text) {
  QFile current(path);
  // Content equal to what is on disk is not rewritten; a file that cannot be opened falls through
  // to the write.
  if (current.open(QIODevice::ReadOnly) && current.readAll() == text.toUtf8()) return true;
  QString why;
  if (writeWholeFile(path, text.toUtf8(), why)) {
    fileRecovered(path);
    return true;
  }
  tellFileTrouble(
      path,
      "Reminders: cannot write " + path.toStdString() + ": " + why.toStdString() + "; the timer is set on the next try",
      QStringLiteral("Could not save the reminders for when Tidewatch is closed: %1.").arg(why));
  return false;
}

bool managerMissing(const QDBusMessage& reply) {
  const QString name = reply.errorName();
  return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
         name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
         name == QLatin1String("org.freedesktop.DBus.Error.Disconnected");
}

QString userUnitFolder() { return userFolder(QStandardPaths::GenericConfigLocation, QStringLiteral("systemd/user")); }

}  // namespace

// One call to the user manager (or to the bus itself), or a local action in
// between. A call that may fail does not end the sequence.
struct ReminderTimer::Step {
  QString method;
  QVariantList arguments;
  bool mayFail = false;
  std::function<bool()> local;

  static Step call(QString method, QVariantList arguments = {}, bool mayFail = false) {
    return {std::move(method), std::move(arguments), mayFail, {}};
  }
  static Step action(std::function<bool()> local) { return {{}, {}, false, std::move(local)}; }
};

ReminderTimer::ReminderTimer(QString unitFolder, QString companion, std::function<QDBusConnection()> bus,
                             QObject* parent)
    : QObject(parent), unitFolder_(std::move(unitFolder)), companion_(std::move(companion)), connect_(std::move(bus)) {}

// The connection is made on first use through the function given to the constructor, then reused.
QDBusConnection& ReminderTimer::bus() {
  if (!bus_) bus_ = connect_();
  return *bus_;
}

ReminderTimer& ReminderTimer::current() {
  // Never destroyed: the queue may be written while the program exits.
  static ReminderTimer* timer =
      new ReminderTimer(userUnitFolder(), InstallLayout::running().companion, &QDBusConnection::sessionBus);
  return *timer;
}

QString ReminderTimer::timerText(Date next) const {
  // Fractional seconds round up so the timer never fires early: 100.2 s past the epoch is written
  // as 101, formatted in UTC to match the UTC suffix.
  const auto seconds = static_cast<qint64>(std::ceil(next.timeIntervalSince1970()));
  const QString when = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  return QStringLiteral(
             "# Written by Tidewatch for its next pending reminder; removed when none is pending.\n"
             "[Unit]\n"
             "Description=Deliver the next Tidewatch reminder\n"
             "\n"
             "[Timer]\n"
             "OnCalendar=%1 UTC\n"
             "AccuracySec=1s\n"
             "# A time missed while the machine was off or asleep fires at the next start.\n"
             "Persistent=true\n"
             "\n"
             "[Install]\n"
             "WantedBy=timers.target\n")
      .arg(when);
}

QString ReminderTimer::serviceText() const {
  return QStringLiteral(
             "# Written by Tidewatch; removed when no reminder is pending.\n"
             "[Unit]\n"
             "Description=Deliver the Tidewatch reminders that are due\n"
             "\n"
             "[Service]\n"
             "Type=oneshot\n"
             "ExecStart=%1\n")
      .arg(commandWord(companion_));
}

void ReminderTimer::arm(std::optional<Date> next) {
  // Never in the past: a due reminder still queued is tried again a little later.
  if (next && *next <= Date::now()) next = Date::now().addingTimeInterval(retrySeconds);
  // Rounded up to a whole second, as the timer file holds it: 10.3 and 10.7 both become 11, so a
  // change smaller than that finds wanted_ equal to applied_ and sets nothing.
  if (next) next = Date(std::ceil(next->timeIntervalSince1970()));
  // A held nullopt means no reminder is pending and the units are to be removed, unlike an empty
  // wanted_, which asks for nothing.
  wanted_ = next;
  // While a run is under way only wanted_ changes; the run compares it with applied_ once its
  // steps end.
  if (busy_) return;
  busy_ = true;
  // From the event loop, so a burst of queue changes (clear, then add each
  // reminder) comes to one arming.
  QTimer::singleShot(0, this, &ReminderTimer::run);
}

void ReminderTimer::run() {
  // Nothing asked, or already in place: the run ends and settled() wakes any waitUntilSettled().
  if (!wanted_ || wanted_ == applied_) {
    busy_ = false;
    emit settled();
    return;
  }
  const std::optional<Date> target = *wanted_;
  const QString timer = QString::fromLatin1(timerUnit);
  std::vector<Step> steps;
  // Asked of the bus itself first, so a session without a user manager gives up before any unit
  // file is written.
  steps.push_back(Step::call(QStringLiteral("NameHasOwner"), {managerService}));
  if (target) {
    // The files are written before EnableUnitFiles and Reload, so RestartUnit starts the timer
    // with the new OnCalendar.
    steps.push_back(Step::action([this, target] { return writeUnits(*target); }));
    steps.push_back(Step::call(QStringLiteral("EnableUnitFiles"), {QStringList{timer}, false, true}));
    steps.push_back(Step::call(QStringLiteral("Reload")));
    steps.push_back(Step::call(QStringLiteral("RestartUnit"), {timer, QStringLiteral("replace")}));
  } else {
    if (!applied_ && !QFileInfo::exists(unitFolder_ + QLatin1Char('/') + timer) &&
        !QFileInfo::exists(unitFolder_ + QLatin1Char('/') + QLatin1String(serviceUnit))) {
      // Never armed: nothing to ask anyone.
      applied_ = target;
      // With applied_ now equal to wanted_, the recursive call ends through its first branch.
      run();
      return;
    }
    // Both are marked mayFail, so an error from either still goes on to remove the files; the
    // final Reload is not.
    steps.push_back(Step::call(QStringLiteral("StopUnit"), {timer, QStringLiteral("replace")}, true));
    steps.push_back(Step::call(QStringLiteral("DisableUnitFiles"), {QStringList{timer}, false}, true));
    steps.push_back(Step::action([this] {
      removeUnits();
      return true;
    }));
    steps.push_back(Step::call(QStringLiteral("Reload")));
  }
  // Marked before the calls: a change arriving meanwhile is compared with this.
  applied_ = target;
  runSteps(std::move(steps));
}

void ReminderTimer::runSteps(std::vector<Step> steps) {
  // Forgetting applied_ as well as wanted_ makes the next arm() rebuild every step instead of
  // finding its target already applied.
  const auto giveUp = [this] {
    applied_.reset();
    wanted_.reset();
    busy_ = false;
    emit settled();
  };
  // An empty list means the sequence succeeded; run() then applies any target asked for during the
  // calls.
  if (steps.empty()) {
    run();
    return;
  }
  Step step = std::move(steps.front());
  steps.erase(steps.begin());
  if (step.local) {
    if (!step.local()) {
      giveUp();
      return;
    }
    runSteps(std::move(steps));
    return;
  }
  if (!bus().isConnected()) {
    tellNoManager("no session bus, so no systemd user manager");
    giveUp();
    return;
  }
  const bool busCall = step.method == QLatin1String("NameHasOwner");
  QDBusMessage call = busCall
                          ? QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                           QStringLiteral("/org/freedesktop/DBus"),
                                                           QStringLiteral("org.freedesktop.DBus"), step.method)
                          : QDBusMessage::createMethodCall(managerService, managerPath, managerInterface, step.method);
  call.setArguments(step.arguments);
  // The watcher is parented to this object and deleted later inside its own callback; the
  // remaining steps travel in the lambda.
  auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, watcher, step, busCall, giveUp, rest = std::move(steps)]() mutable {
            watcher->deleteLater();
            const QDBusMessage reply = watcher->reply();
            const bool failed = reply.type() == QDBusMessage::ErrorMessage;
            // For NameHasOwner, absence is a false answer; for manager calls, it is one of the
            // errors managerMissing recognises.
            const bool absent =
                busCall ? !failed && !reply.arguments().value(0).toBool() : failed && managerMissing(reply);
            if (absent) {
              tellNoManager("no systemd user manager on the session bus");
              giveUp();
              return;
            }
            if (failed && !step.mayFail) {
              std::cerr << "Reminders: the systemd user manager refused " << step.method.toStdString() << ": "
                        << reply.errorMessage().toStdString() << '\n';
              giveUp();
              return;
            }
            runSteps(std::move(rest));
          });
}

void ReminderTimer::tellNoManager(const char* why) {
  // Printed only on the first call in this object's lifetime, however many runs give up.
  if (!toldNoManager_) std::cerr << "Reminders: " << why << "; reminders arrive only while Tidewatch runs\n";
  toldNoManager_ = true;
}

bool ReminderTimer::writeUnits(Date next) {
  const QString timer = unitFolder_ + QLatin1Char('/') + QLatin1String(timerUnit);
  const QString service = unitFolder_ + QLatin1Char('/') + QLatin1String(serviceUnit);
  // The service is written before the timer that starts it; if either write fails, the step fails
  // and the run gives up.
  return writeUnit(service, serviceText()) && writeUnit(timer, timerText(next));
}

void ReminderTimer::removeUnits() {
  // The enabling link too, should the user manager not have removed it.
  for (const QString& name : {QStringLiteral("timers.target.wants/") + QLatin1String(timerUnit),
                              QString::fromLatin1(timerUnit), QString::fromLatin1(serviceUnit)}) {
    // Results are ignored, so a file already missing does not stop the rest.
    QFile::remove(unitFolder_ + QLatin1Char('/') + name);
  }
}

bool ReminderTimer::waitUntilSettled(std::chrono::milliseconds limit) {
  if (!busy_) return true;
  // A local event loop delivers the D-Bus replies and the queued run() while the caller blocks,
  // stopping at settled() or the deadline.
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  connect(this, &ReminderTimer::settled, &loop, &QEventLoop::quit);
  deadline.start(limit);
  loop.exec();
  if (!busy_) return true;
  std::cerr << "Reminders: the systemd user manager did not answer within " << limit.count()
            << " ms; the timer may not match the pending reminders until Tidewatch runs again\n";
  return false;
}

}  // namespace tidewatch::platform
