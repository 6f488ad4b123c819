#include "report/report_log.h"

namespace tidewatch {

Q_LOGGING_CATEGORY(lcReport, "tidewatch.report")

void logSkipped(const char* what, const Skyreckon::SkyreckonError& error) {
  qCDebug(lcReport).noquote() << what << "skipped:" << QString::fromStdString(error.message());
}

}  // namespace tidewatch
