#include "platform/services/bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tidewatch::platform {

Bundle::Bundle(QString root) : root_(QDir(root).absolutePath()) {}

const Bundle& Bundle::main() {
  static const Bundle bundle = [] {
    if (QCoreApplication::instance() != nullptr) {
      const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tidewatch");
      if (QFileInfo(installed).isDir()) return Bundle(installed);
    }
    return Bundle(QStringLiteral(TIDEWATCH_SOURCE_BUNDLE));
  }();
  return bundle;
}

std::optional<QString> Bundle::urlForResource(const QString& name, const QString& ext) const {
  QString relative = name;
  if (!ext.isEmpty()) relative += QLatin1Char('.') + ext;
  const QString path = QDir::cleanPath(root_ + QLatin1Char('/') + relative);
  if (!path.startsWith(root_ + QLatin1Char('/'))) return std::nullopt;
  const QFileInfo info(path);
  if (!info.isFile()) return std::nullopt;
  return info.absoluteFilePath();
}

}  // namespace tidewatch::platform
