#pragma once
// What the fake services on the test's session bus share.

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QThread>
#include <stdexcept>

namespace tidewatch::testing {

// A fake service that cannot serve fails its test: its connection closes and
// its thread stops first, as a running thread destroyed would abort the
// whole test program.
[[noreturn]] inline void failToServe(const QString& connection, QThread& thread, QObject* object, const char* why) {
  QDBusConnection::disconnectFromBus(connection);
  thread.quit();
  thread.wait();
  delete object;
  throw std::runtime_error(why);
}

}  // namespace tidewatch::testing
