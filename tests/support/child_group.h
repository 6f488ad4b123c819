#pragma once
// A process a test starts, with whatever it starts in turn (the bus of
// dbus-run-session), gone when the test is done with it: the process leads a
// group of its own, which the guard kills on every way out of the test, and
// the kernel kills the process itself should the test program die first.

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QProcess>

namespace tidewatch::testing {

class ChildGroup {
 public:
  // Call before process.start().
  explicit ChildGroup(QProcess& process) : process_(process) {
    const pid_t parent = ::getpid();
    process_.setChildProcessModifier([parent] {
      ::setpgid(0, 0);
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      // The test program died before the line above took effect.
      if (::getppid() != parent) ::_exit(127);
    });
    started_ = QObject::connect(&process_, &QProcess::started, [this] { group_ = process_.processId(); });
  }
  ~ChildGroup() {
    QObject::disconnect(started_);
    if (group_ > 0) ::kill(-static_cast<pid_t>(group_), SIGKILL);
    process_.waitForFinished();
  }
  ChildGroup(const ChildGroup&) = delete;
  ChildGroup& operator=(const ChildGroup&) = delete;

 private:
  QProcess& process_;
  QMetaObject::Connection started_;
  qint64 group_ = 0;
};

}  // namespace tidewatch::testing
