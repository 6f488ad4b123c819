#pragma once
// Where the tests save grabs of real screens for people to look at: one folder
// of the build tree (grabs/), apart from the programs.

#include <QDir>
#include <QString>

namespace tidewatch::testing {

inline QString grabPath(const QString& name) {
  const QDir folder(QStringLiteral(TIDEWATCH_GRAB_DIR));
  folder.mkpath(QStringLiteral("."));
  return folder.filePath(name);
}

}  // namespace tidewatch::testing
