#pragma once
// A stand-in for the systemd user manager (org.freedesktop.systemd1) on the
// test's session bus, answering the calls that arm and disarm a timer. It runs
// on its own connection and thread, so a process the test waits for can reach
// it too.

#include <QString>
#include <QStringList>
#include <QThread>

namespace tidewatch::testing {

class SystemdManagerObject;

class FakeSystemdManager {
 public:
  // `unitFolder`: where the user's units are, read when a timer is started.
  explicit FakeSystemdManager(QString unitFolder);
  ~FakeSystemdManager();

  // "Method first-argument" for every call, in order.
  QStringList calls() const;
  // The timer unit's text when it was last (re)started.
  QString startedTimerText() const;
  // While held, the manager answers no call to enable a unit until release().
  void hold();
  void release();

 private:
  QString connectionName_;
  QThread thread_;
  SystemdManagerObject* object_;
};

}  // namespace tidewatch::testing
