#pragma once
// SIGTERM and SIGINT end the event loop, so the program leaves as it would
// from its window: objects destroyed, files closed.

namespace tidewatch {

// Needs a running QCoreApplication; the first call only.
void quitOnTerminationSignals();

}  // namespace tidewatch
