#pragma once
// The main queue: work posted here runs later on the main thread's event loop,
// in the order it was posted.

#include <functional>

namespace tidewatch::platform {

// Needs a running QCoreApplication; without one the work is dropped.
void dispatchToMainQueue(std::function<void()> work);

}  // namespace tidewatch::platform
