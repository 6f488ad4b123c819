#pragma once
// Keeps a top-level window on its screen.

class QWidget;

namespace tidewatch {

// Shrinks a shown top-level window to the room its screen leaves, frame
// included, and moves it in from any edge it hangs over: on a low screen the
// bottom bar and a sheet's last rows stay reachable.
void fitIntoScreen(QWidget& window);

// Before a window's first show: shrinks it to the room its screen leaves,
// its frame included as far as the platform knows it, without placing it,
// which is the window manager's to do. Laid out at that size when shown, it
// is not laid out again when fitIntoScreen finds it fits.
void fitSizeIntoScreen(QWidget& window);

}  // namespace tidewatch
