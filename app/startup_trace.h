#pragma once
// Start-up milestones for timing the program from outside. With the logging
// category "tidewatch.startup" switched on (QT_LOGGING_RULES), every paint of
// the report column is reported on standard error once it is on the screen:
// which report it showed, whether that report was built for the place, and
// whether all of the column in view was painted. Off, nothing is watched.

#include <QLoggingCategory>
#include <functional>

class QWidget;

namespace tidewatch {

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

// What the column shows at a paint.
struct ShownReport {
  int number = 0;         // reports built so far, the shown one last
  bool forPlace = false;  // built after the place was chosen
};

// Watches the paints of `column` (the scrolled content) while the category is on.
void traceColumnPaints(QWidget* column, std::function<ShownReport()> shown);

}  // namespace tidewatch
