#pragma once
// The report's diagnostics: an engine error that skips a block leaves a debug
// line on the "tidewatch.report" category; standard output stays the
// program's own console lines.

#include <QLoggingCategory>

#include "engine/skyreckon_error.h"

namespace tidewatch {

Q_DECLARE_LOGGING_CATEGORY(lcReport)

// "<what> skipped: <the error's message>".
void logSkipped(const char* what, const Skyreckon::SkyreckonError& error);

}  // namespace tidewatch
