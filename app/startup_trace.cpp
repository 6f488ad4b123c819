#include "app/startup_trace.h"

#include <QEvent>
#include <QMetaObject>
#include <QPaintEvent>
#include <QWidget>

namespace tidewatch {

Q_LOGGING_CATEGORY(lcStartup, "tidewatch.startup", QtWarningMsg)

namespace {

class PaintWatcher : public QObject {
 public:
  PaintWatcher(QWidget* column, std::function<ShownReport()> shown)
      : QObject(column), column_(column), shown_(std::move(shown)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != column_ || event->type() != QEvent::Paint) return false;
    const bool whole = (column_->visibleRegion() - static_cast<QPaintEvent*>(event)->region()).isEmpty();
    const ShownReport shown = shown_();
    // The paint is on the screen once the event that asked for it returns.
    QMetaObject::invokeMethod(
        this,
        [shown, whole] {
          qCInfo(lcStartup).nospace() << "column painted: report " << shown.number << ", "
                                      << (shown.forPlace ? "for the place" : "before the place") << ", "
                                      << (whole ? "whole" : "part");
        },
        Qt::QueuedConnection);
    return false;
  }

 private:
  QWidget* column_;
  std::function<ShownReport()> shown_;
};

}  // namespace

void traceColumnPaints(QWidget* column, std::function<ShownReport()> shown) {
  if (!lcStartup().isInfoEnabled()) return;
  column->installEventFilter(new PaintWatcher(column, std::move(shown)));
}

}  // namespace tidewatch
