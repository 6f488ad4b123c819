#pragma once
// A small org.freedesktop.Notifications server on the test's session bus. It
// runs on its own connection and thread, so the code under test can make
// blocking calls to it from the main thread.

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace tidewatch::testing {

struct ReceivedNotification {
  QString appName;
  QString appIcon;
  QString summary;
  QString body;
  QVariantMap hints;
};

class NotificationServerObject;

class FakeNotificationServer {
 public:
  explicit FakeNotificationServer(QStringList capabilities = {QStringLiteral("body")});
  ~FakeNotificationServer();

  std::vector<ReceivedNotification> received() const;
  // While held, Notify calls wait for release().
  void hold();
  void release();
  // The next `count` Notify calls are answered with a D-Bus error and not
  // recorded, as a server that cannot show them would.
  void refuseNext(int count);

 private:
  QString connectionName_;
  QThread thread_;
  NotificationServerObject* object_;
};

}  // namespace tidewatch::testing
