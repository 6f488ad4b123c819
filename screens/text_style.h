#pragma once
// The named text styles of every screen, in one table of pixel sizes, so a
// section or a sheet never picks a font size of its own.

#include <QFont>

namespace tidewatch {

enum class TextStyle { title, title2, headline, subheadline, body, footnote };

// Pixel size of a style (logical pixels).
int textPixelSize(TextStyle style);

// The application font at the style's size and weight (headline is bold).
QFont textFont(TextStyle style);

}  // namespace tidewatch
