#pragma once
// Stands in for the desktop's xdg-open while it lives: first on PATH, it
// writes each address it is given to a file and exits with the given code
// (0: a browser took the page; 3: no program can open it).

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QtGlobal>

namespace tidewatch::testing {

class XdgOpenStandIn {
 public:
  explicit XdgOpenStandIn(int exitCode) : path_(qgetenv("PATH")) {
    QFile script(folder_.filePath(QStringLiteral("xdg-open")));
    script.open(QIODevice::WriteOnly);
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%1'\nexit %2\n")
                     .arg(folder_.filePath(QStringLiteral("opened")))
                     .arg(exitCode)
                     .toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("PATH", QFile::encodeName(folder_.path()) + ':' + path_);
  }
  ~XdgOpenStandIn() { qputenv("PATH", path_); }
  XdgOpenStandIn(const XdgOpenStandIn&) = delete;
  XdgOpenStandIn& operator=(const XdgOpenStandIn&) = delete;

  // The addresses given so far, one per run.
  QStringList opened() const {
    QFile file(folder_.filePath(QStringLiteral("opened")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }
  // Waits, running the event loop, until `count` runs were made.
  bool waitForRuns(int count) {
    return QTest::qWaitFor([&] { return opened().size() >= count; }, 10000);
  }

 private:
  QTemporaryDir folder_;
  QByteArray path_;
};

}  // namespace tidewatch::testing
