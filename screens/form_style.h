#pragma once
// The look of the settings forms: rounded cards on the window colour, toggles,
// segmented buttons. Colours come from the palette so light and dark both work.

#include <QColor>
#include <QPalette>
#include <QString>

namespace tidewatch {

// `a` moved towards `b` by `t` (0 to 1): quiet lines and fills that follow the theme.
QColor mix(const QColor& a, const QColor& b, double t);

// Text quieter than the palette's (headers, footnotes, days of other
// months), still at least 4.5:1 against the window and the cards.
QColor quietText(const QPalette& palette);

// The red of warnings and errors in the theme of `palette`: red, yet at
// least 4.5:1 against its window and its cards, as text must be.
QColor readableRed(const QPalette& palette);

// The cards a form's rows lie on, in the theme of `palette`.
QColor formCard(const QPalette& palette);

// A switch's track, off or on: at least 3:1 against the card in either
// theme, as a control's outline must be.
QColor switchTrack(const QPalette& palette, bool on);

// The style sheet of a form sheet in the colours of `palette`.
QString formStyleSheet(const QPalette& palette);

}  // namespace tidewatch
