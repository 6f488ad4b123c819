// The start-up trace: a paint of the column is told once it has returned,
// before anything the paint of the window around it queued.

#include "app/startup_trace.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QWidget>
#include <string>
#include <vector>

namespace tidewatch {
namespace {

std::vector<std::string>* told = nullptr;

void keep(QtMsgType, const QMessageLogContext&, const QString& message) { told->push_back(message.toStdString()); }

// Queues work at each paint, as the window does at its first one.
class QueuesAtPaint : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      QMetaObject::invokeMethod(
          this, [] { told->push_back("queued by the paint"); }, Qt::QueuedConnection);
    }
    return false;
  }
};

TEST(StartupTrace, APaintIsToldBeforeWhatThePaintQueued) {
  std::vector<std::string> lines;
  told = &lines;
  QLoggingCategory::setFilterRules(QStringLiteral("tidewatch.startup.info=true"));
  const QtMessageHandler before = qInstallMessageHandler(keep);
  {
    QWidget column;
    column.resize(120, 80);
    traceColumnPaints(&column, [] { return ShownReport{2, true}; });
    // Installed last, it sees the paint first: its work is queued before the trace's.
    QueuesAtPaint queuer;
    column.installEventFilter(&queuer);
    column.show();
    for (int turn = 0; turn < 10 && lines.size() < 2; ++turn) QCoreApplication::processEvents();
    column.removeEventFilter(&queuer);
  }
  qInstallMessageHandler(before);
  QLoggingCategory::setFilterRules(QString());
  told = nullptr;
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "column painted: report 2, for the place, whole");
  EXPECT_EQ(lines[1], "queued by the paint");
}

}  // namespace
}  // namespace tidewatch
