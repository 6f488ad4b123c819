#pragma once
// The environment of a program a test starts: of the test program's own,
// only what a program of ours needs to run as the test does (its private
// bus, its room's folders, the redirected user folders, the zone and the
// language, the sanitizers' options), never what the run was given for the
// test program itself: GTEST_OUTPUT names a report file the child has no
// business writing (nor, as another user, may), GTEST_FILTER picks cases.

#include <QProcessEnvironment>
#include <QString>

namespace tidewatch::testing {

inline QProcessEnvironment childEnvironment() {
  static const char* const kept[] = {"PATH",
                                     "HOME",
                                     "DBUS_SESSION_BUS_ADDRESS",
                                     "TIDEWATCH_TEST_ROOM",
                                     "TMPDIR",
                                     "TEST_TMPDIR",
                                     "XDG_RUNTIME_DIR",
                                     "XDG_CONFIG_HOME",
                                     "XDG_DATA_HOME",
                                     "XDG_CACHE_HOME",
                                     "TZ",
                                     "TZDIR",
                                     "LANG",
                                     "LANGUAGE",
                                     "LC_ALL",
                                     "LC_MESSAGES",
                                     "QT_QPA_PLATFORM",
                                     "ASAN_OPTIONS",
                                     "UBSAN_OPTIONS",
                                     "LSAN_OPTIONS"};
  const QProcessEnvironment ours = QProcessEnvironment::systemEnvironment();
  QProcessEnvironment child;
  for (const char* name : kept) {
    const QString variable = QString::fromLatin1(name);
    if (ours.contains(variable)) child.insert(variable, ours.value(variable));
  }
  return child;
}

}  // namespace tidewatch::testing
