#pragma once
// Keeps a top-level window on its screen.

class QWidget;

namespace tidewatch {

// Shrinks a shown top-level window to the room its screen leaves, frame
// included, and moves it in from any edge it hangs over: on a low screen the
// bottom bar and a sheet's last rows stay reachable.
void fitIntoScreen(QWidget& window);

}  // namespace tidewatch
