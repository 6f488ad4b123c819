/*
 * Resolves resource names to absolute file paths inside a root folder that is made absolute at
 * construction. While the running install layout names no bundle folder, main() gives a bundle
 * with an empty root, which finds nothing.
 */
#include "platform/services/bundle.h"

#include <QDir>
#include <QFileInfo>

#include "platform/services/install_layout.h"

namespace tidewatch::platform {

Bundle::Bundle(QString root) : root_(root.isEmpty() ? QString() : QDir(root).absolutePath()) {}

const Bundle& Bundle::main() {
  static const Bundle none{QString()};
  if (InstallLayout::running().bundle.isEmpty()) return none;
  // Built once, on the first call that finds a bundle folder; later changes to that folder are not
  // seen.
  static const Bundle bundle(InstallLayout::running().bundle);
  return bundle;
}

std::optional<QString> Bundle::urlForResource(const QString& name, const QString& ext) const {
  if (root_.isEmpty()) return std::nullopt;
  QString relative = name;
  if (!ext.isEmpty()) relative += QLatin1Char('.') + ext;
  const QString path = QDir::cleanPath(root_ + QLatin1Char('/') + relative);
  // cleanPath folds "..", so "../x" under /opt/share/tidewatch becomes /opt/share/x and fails this
  // test; the added "/" also rejects a sibling such as tidewatch2.
  if (!path.startsWith(root_ + QLatin1Char('/'))) return std::nullopt;
  const QFileInfo info(path);
  if (!info.isFile()) return std::nullopt;
  return info.absoluteFilePath();
}

}  // namespace tidewatch::platform
