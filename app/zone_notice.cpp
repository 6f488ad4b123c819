#include "app/zone_notice.h"

#include <QFile>

namespace tidewatch {

void tellRefusedZone(const platform::ZoneRefusal& refusal, platform::Notices& notices) {
  const QString path = QFile::decodeName(refusal.path.c_str());
  notices.post(path, QStringLiteral("Could not use the time zone file %1: %2. Times are shown in UTC.")
                         .arg(path, QString::fromLocal8Bit(refusal.reason)));
}

}  // namespace tidewatch
