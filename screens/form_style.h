#pragma once
// The look of the settings forms: rounded cards on the window colour, toggles,
// segmented buttons. Colours come from the palette so light and dark both work.

#include <QPalette>
#include <QString>

namespace tidewatch {

// The style sheet of a form sheet in the colours of `palette`.
QString formStyleSheet(const QPalette& palette);

}  // namespace tidewatch
