/*
 * Stands in for the systemd user manager on the session bus, so tests can check what the reminder
 * timer asks of it. An object whose slots mirror the manager's methods is moved to its own thread
 * and registered under the manager's well-known name on a private connection, so it can answer
 * calls while the test's thread blocks waiting for them. Each call is kept as a line of text, and
 * a restart also keeps the unit file's text as it was at that moment. hold() takes the gate's only
 * permit, so EnableUnitFiles waits until release().
 */
#include "systemd_manager_fixture.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QSemaphore>
#include <QUuid>

#include "fake_service_fixture.h"

namespace tidewatch::testing {

class SystemdManagerObject : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.systemd1.Manager")

 public:
  explicit SystemdManagerObject(QString unitFolder) : unitFolder_(std::move(unitFolder)) {}

  QStringList calls() const {
    QMutexLocker lock(&mutex_);
    return calls_;
  }
  QString startedTimerText() const {
    QMutexLocker lock(&mutex_);
    return startedTimerText_;
  }

 public slots:
  bool EnableUnitFiles(const QStringList& files, bool /*runtime*/, bool /*force*/) {
    // A held manager answers once it is released.
    gate_.acquire();
    // Gives the permit straight back, so later calls pass too until the next hold().
    gate_.release();
    record(QStringLiteral("EnableUnitFiles ") + files.join(QLatin1Char(',')));
    return true;
  }
  void DisableUnitFiles(const QStringList& files, bool /*runtime*/) {
    record(QStringLiteral("DisableUnitFiles ") + files.join(QLatin1Char(',')));
  }
  void Reload() { record(QStringLiteral("Reload")); }
  QDBusObjectPath RestartUnit(const QString& name, const QString& /*mode*/) {
    QFile timer(unitFolder_ + QLatin1Char('/') + name);
    // A unit file that cannot be opened reads as empty text.
    timer.open(QIODevice::ReadOnly);
    QMutexLocker lock(&mutex_);
    startedTimerText_ = QString::fromUtf8(timer.readAll());
    calls_.append(QStringLiteral("RestartUnit ") + name);
    return QDBusObjectPath(QStringLiteral("/org/freedesktop/systemd1/job/1"));
  }
  QDBusObjectPath StopUnit(const QString& name, const QString& /*mode*/) {
    record(QStringLiteral("StopUnit ") + name);
    return QDBusObjectPath(QStringLiteral("/org/freedesktop/systemd1/job/2"));
  }

 public:
  // One permit; public so the wrapper's hold() and release() can take and return it.
  QSemaphore gate_{1};

 private:
  void record(const QString& call) {
    QMutexLocker lock(&mutex_);
    calls_.append(call);
  }

  QString unitFolder_;
  // Locked by the const getters too: the serving thread writes calls_ and startedTimerText_ while
  // the test's thread reads them.
  mutable QMutex mutex_;
  QStringList calls_;
  QString startedTimerText_;
};

FakeSystemdManager::FakeSystemdManager(QString unitFolder)
    : connectionName_(QStringLiteral("fake-systemd-manager-") + QUuid::createUuid().toString()),
      object_(new SystemdManagerObject(std::move(unitFolder))) {
  // Moved before the thread starts, so every slot runs on thread_.
  object_->moveToThread(&thread_);
  thread_.start();
  QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_);
  if (!bus.isConnected()) {
    failToServe(connectionName_, thread_, object_, "no session bus: run the tests with ctest or scripts/run_test.sh");
  }
  bus.registerObject(QStringLiteral("/org/freedesktop/systemd1"), object_, QDBusConnection::ExportAllSlots);
  if (!bus.registerService(QStringLiteral("org.freedesktop.systemd1"))) {
    failToServe(connectionName_, thread_, object_, "cannot own org.freedesktop.systemd1");
  }
}

FakeSystemdManager::~FakeSystemdManager() {
  {
    QDBusConnection bus(connectionName_);
    bus.unregisterService(QStringLiteral("org.freedesktop.systemd1"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/systemd1"));
  }
  QDBusConnection::disconnectFromBus(connectionName_);
  thread_.quit();
  thread_.wait();
  // Deleted only after the thread has stopped, so no slot can still be running on it.
  delete object_;
}

QStringList FakeSystemdManager::calls() const { return object_->calls(); }
void FakeSystemdManager::hold() { object_->gate_.acquire(); }
void FakeSystemdManager::release() { object_->gate_.release(); }
QString FakeSystemdManager::startedTimerText() const { return object_->startedTimerText(); }

}  // namespace tidewatch::testing

#include "systemd_manager_fixture.moc"
