#pragma once
// A preferences store in its own temporary folder, gone with the fixture.

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "platform/services/defaults_store.h"

namespace tidewatch {

class TempStore {
 public:
  QString path() const { return dir_.filePath(QStringLiteral("prefs.ini")); }
  // A new store on the same file, as the next start of the program would open it.
  std::shared_ptr<platform::DefaultsStore> open() const { return std::make_shared<platform::DefaultsStore>(path()); }
  // The file as written to disk.
  QByteArray onDisk() const {
    platform::DefaultsStore::flushAll();
    QFile file(path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void write(const QByteArray& contents) const {
    platform::DefaultsStore::flushAll();
    QFile file(path());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(contents);
  }

 private:
  QTemporaryDir dir_;
};

}  // namespace tidewatch
