/*
 * Looks up each text style's pixel size and weight in one constant table; textPixelSize returns
 * the size, and textFont applies both to a copy of the application font.
 */
#include "screens/text_style.h"

#include <QApplication>

namespace tidewatch {

namespace {

struct StyleRow {
  TextStyle style;
  int pixels;
  QFont::Weight weight;
};

// Each style appears once, so the linear search in rowOf finds at most one row.
constexpr StyleRow kStyles[] = {
    {TextStyle::title, 26, QFont::Normal},      {TextStyle::title2, 20, QFont::Normal},
    {TextStyle::headline, 15, QFont::DemiBold}, {TextStyle::subheadline, 13, QFont::Normal},
    {TextStyle::body, 15, QFont::Normal},       {TextStyle::footnote, 12, QFont::Normal},
};

const StyleRow& rowOf(TextStyle style) {
  for (const auto& row : kStyles) {
    if (row.style == style) return row;
  }
  // A style missing from the table falls back to the fifth row, which is body at 15 pixels and
  // normal weight.
  return kStyles[4];
}

}  // namespace

int textPixelSize(TextStyle style) { return rowOf(style).pixels; }

QFont textFont(TextStyle style) {
  QFont font = QApplication::font();
  font.setPixelSize(rowOf(style).pixels);
  font.setWeight(rowOf(style).weight);
  return font;
}

}  // namespace tidewatch
