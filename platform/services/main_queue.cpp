/*
 * Posts the work to the application object as a queued call, so it runs on the application's
 * thread.
 */
#include "platform/services/main_queue.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tidewatch::platform {

void dispatchToMainQueue(std::function<void()> work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return;
  QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

}  // namespace tidewatch::platform
