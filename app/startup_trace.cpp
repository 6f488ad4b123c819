#include "app/startup_trace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QWidget>

namespace tidewatch {

Q_LOGGING_CATEGORY(lcStartup, "tidewatch.startup", QtWarningMsg)

namespace {

// Posted when a paint of the column returns.
class Painted : public QEvent {
 public:
  Painted(ShownReport shown, bool whole) : QEvent(type()), shown(shown), whole(whole) {}
  static QEvent::Type type() {
    static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
    return registered;
  }
  const ShownReport shown;
  const bool whole;
};

class PaintWatcher : public QObject {
 public:
  PaintWatcher(QWidget* column, std::function<ShownReport()> shown)
      : QObject(column), column_(column), shown_(std::move(shown)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != column_ || event->type() != QEvent::Paint) return false;
    const bool whole = (column_->visibleRegion() - static_cast<QPaintEvent*>(event)->region()).isEmpty();
    // The paint is on the screen once the event that asked for it returns.
    // Ahead of what the window's paint queued itself (the work held back
    // until the start is over), so the line tells when the paint was done.
    QCoreApplication::postEvent(this, new Painted(shown_(), whole), Qt::HighEventPriority);
    return false;
  }

  bool event(QEvent* event) override {
    if (event->type() != Painted::type()) return QObject::event(event);
    const auto* painted = static_cast<const Painted*>(event);
    qCInfo(lcStartup).nospace() << "column painted: report " << painted->shown.number << ", "
                                << (painted->shown.forPlace ? "for the place" : "before the place") << ", "
                                << (painted->whole ? "whole" : "part");
    return true;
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
