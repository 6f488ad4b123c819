#pragma once
// A start under way holds back work that would slow it down and that nothing
// on the first screen needs: loading the device module (the dynamic loader
// takes its lock for it, which the window's own making then waits on),
// changing the window's icon. The program says when its start begins and
// when it is done (its window painted); a start is done a second after it
// began at the latest. With no start under way (tools, tests) nothing waits.
// Main thread only.

#include <functional>

class QObject;

namespace tidewatch::platform {

void startBegins();
void startDone();

// Runs `work` once no start is under way: at once, or when it is done.
// Nothing runs once `context` is gone.
void afterStart(QObject* context, std::function<void()> work);

}  // namespace tidewatch::platform
