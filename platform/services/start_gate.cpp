/*
 * Keeps one gate for the whole process. startBegins opens it and arms a one-second fallback, and
 * startDone closes it and runs the queued work in posting order. afterStart runs work at once, or
 * queues it while a start is under way.
 */
#include "platform/services/start_gate.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <utility>
#include <vector>

namespace tidewatch::platform {
namespace {

constexpr int kLongestStartMs = 1000;

struct Gate {
  bool underway = false;
  int starts = 0;  // the timer of an earlier start leaves a later one alone
  std::vector<std::function<void()>> waiting;
};

Gate& gate() {
  static Gate g;
  return g;
}

}  // namespace

void startBegins() {
  Gate& g = gate();
  if (g.underway) return;
  g.underway = true;
  QTimer::singleShot(kLongestStartMs, QCoreApplication::instance(), [start = ++g.starts] {
    if (gate().starts == start) startDone();
  });
}

void startDone() {
  Gate& g = gate();
  if (!g.underway) return;
  g.underway = false;
  // The list is taken out before the loop runs, so work that touches the queue meets a fresh,
  // empty one.
  for (const auto& work : std::exchange(g.waiting, {})) work();
}

void afterStart(QObject* context, std::function<void()> work) {
  Gate& g = gate();
  if (!g.underway) {
    work();
    return;
  }
  g.waiting.push_back([target = QPointer<QObject>(context), work = std::move(work)] {
    if (target) work();
  });
}

}  // namespace tidewatch::platform
