/*
 * Implements the fake notification server. An object exporting the Notifications slots runs on a
 * worker thread and is registered on a private session-bus connection with a unique name; the
 * fixture's methods forward to it. Notify first passes through a one-permit semaphore, which
 * hold() can take to stall callers, then, under a mutex, either refuses with a D-Bus error or
 * records the notification. The constructor moves the object to its thread before registering it;
 * the destructor unregisters and disconnects before stopping the thread and deleting the object.
 */
#include "notification_server_fixture.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QMutexLocker>
#include <QObject>
#include <QSemaphore>
#include <QUuid>

#include "fake_service_fixture.h"

namespace tidewatch::testing {

class NotificationServerObject : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  explicit NotificationServerObject(QStringList capabilities) : capabilities_(std::move(capabilities)) {}

  // Returns a copy under the mutex, because Notify appends from the server thread.
  std::vector<ReceivedNotification> received() const {
    QMutexLocker lock(&mutex_);
    return received_;
  }

  void refuseNext(int count) {
    QMutexLocker lock(&mutex_);
    refusals_ = count;
  }

 public slots:
  QStringList GetCapabilities() { return capabilities_; }

  uint Notify(const QString& appName, uint /*replacesId*/, const QString& appIcon, const QString& summary,
              const QString& body, const QStringList& /*actions*/, const QVariantMap& hints, int /*expireTimeout*/) {
    // A held server answers once it is released.
    gate_.acquire();
    gate_.release();
    QMutexLocker lock(&mutex_);
    if (refusals_ > 0) {
      --refusals_;
      sendErrorReply(QDBusError::Failed, QStringLiteral("cannot show notifications now"));
      return 0;
    }
    received_.push_back({appName, appIcon, summary, body, hints});
    // Ids count the recorded notifications, so the first is 1; a refused call returns 0 alongside
    // the error.
    return static_cast<uint>(received_.size());
  }

  void CloseNotification(uint /*id*/) {}

  QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
    vendor = QStringLiteral("tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake");
  }

 public:
  QSemaphore gate_{1};

 private:
  QStringList capabilities_;
  mutable QMutex mutex_;
  std::vector<ReceivedNotification> received_;
  int refusals_ = 0;
};

FakeNotificationServer::FakeNotificationServer(QStringList capabilities)
    : connectionName_(QStringLiteral("fake-notification-server-") + QUuid::createUuid().toString()),
      object_(new NotificationServerObject(std::move(capabilities))) {
  // Moved before registration so that incoming calls are run on thread_, not on the test's main
  // thread.
  object_->moveToThread(&thread_);
  thread_.start();
  QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_);
  if (!bus.isConnected()) {
    failToServe(connectionName_, thread_, object_, "no session bus: run the tests with ctest or scripts/run_test.sh");
  }
  bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), object_, QDBusConnection::ExportAllSlots);
  if (!bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
    failToServe(connectionName_, thread_, object_, "cannot own org.freedesktop.Notifications");
  }
}

FakeNotificationServer::~FakeNotificationServer() {
  {
    QDBusConnection bus(connectionName_);
    bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
  }
  QDBusConnection::disconnectFromBus(connectionName_);
  thread_.quit();
  thread_.wait();
  // Deleted only after the thread has stopped, so no call can still be running in it.
  delete object_;
}

std::vector<ReceivedNotification> FakeNotificationServer::received() const { return object_->received(); }

// Takes the gate's single permit; calling hold twice without a release would block the caller.
void FakeNotificationServer::hold() { object_->gate_.acquire(); }

void FakeNotificationServer::release() { object_->gate_.release(); }

void FakeNotificationServer::refuseNext(int count) { object_->refuseNext(count); }

}  // namespace tidewatch::testing

#include "notification_server_fixture.moc"
