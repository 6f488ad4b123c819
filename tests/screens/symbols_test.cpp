#include "screens/symbols.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace tidewatch {
namespace {

TEST(Symbols, ResourceSymbolTakesTheTintAndKeepsTransparency) {
  const QImage image = symbolPixmap("questionmark.circle", 48, QColor(200, 0, 0)).toImage();
  ASSERT_EQ(image.size(), QSize(48, 48));
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);  // outside the ring
  bool inked = false;
  for (int x = 0; x < 48 && !inked; ++x) {
    const QRgb pixel = image.pixel(x, 24);
    inked = qAlpha(pixel) == 255 && qRed(pixel) == 200 && qGreen(pixel) == 0;
  }
  EXPECT_TRUE(inked);
}

TEST(Symbols, UnknownNameIsTransparentAndPaintersWinOverResources) {
  EXPECT_FALSE(hasSymbol("no.such.symbol"));
  const QImage blank = symbolPixmap("no.such.symbol", 16, Qt::black).toImage();
  EXPECT_EQ(qAlpha(blank.pixel(8, 8)), 0);

  // Drawn (blank) before its painter is registered, then drawn for real.
  EXPECT_EQ(qAlpha(symbolPixmap("test.square", 10, Qt::blue).toImage().pixel(5, 5)), 0);
  registerSymbol("test.square", [](QPainter& p, const QRectF& r, const QColor& c) { p.fillRect(r, c); });
  EXPECT_TRUE(hasSymbol("test.square"));
  EXPECT_EQ(symbolPixmap("test.square", 10, Qt::blue).toImage().pixel(5, 5), QColor(Qt::blue).rgba());
}

}  // namespace
}  // namespace tidewatch
