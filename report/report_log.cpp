#include "report/report_log.h"

namespace tidewatch {

// Debug lines are off unless asked for (QT_LOGGING_RULES="tidewatch.report.debug=true").
Q_LOGGING_CATEGORY(lcReport, "tidewatch.report", QtInfoMsg)

void logSkipped(const char* what, const Skyreckon::SkyreckonError& error) {
  qCDebug(lcReport).noquote() << what << "skipped:" << QString::fromStdString(error.message());
}

}  // namespace tidewatch
