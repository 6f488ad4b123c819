#pragma once
// The look of the settings forms: rounded cards on the window colour, toggles,
// segmented buttons. Colours come from the palette so light and dark both work.

#include <QColor>
#include <QPalette>
#include <QString>

namespace tidewatch {

// `a` moved towards `b` by `t` (0 to 1): quiet lines and fills that follow the theme.
QColor mix(const QColor& a, const QColor& b, double t);

// The style sheet of a form sheet in the colours of `palette`.
QString formStyleSheet(const QPalette& palette);

}  // namespace tidewatch
