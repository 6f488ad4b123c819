#include "screens/symbols.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>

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

// The icon draws a symbol only in the sizes asked for, and answers as an icon
// holding it in four sizes for the normal and the disabled look: the same
// sizes, the same pixels, in every mode and state, on screens of any density.
TEST(Symbols, TheIconAnswersAsTheFourSizedIconWould) {
  const QPalette palette = QApplication::palette();
  QIcon full;
  for (int side : {16, 24, 32, 48}) {
    full.addPixmap(symbolPixmap("calendar", side, palette.color(QPalette::Active, QPalette::WindowText)),
                   QIcon::Normal);
    full.addPixmap(symbolPixmap("calendar", side, palette.color(QPalette::Disabled, QPalette::WindowText)),
                   QIcon::Disabled);
  }
  const QIcon lazy = symbolIcon("calendar");
  for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
    for (QIcon::State state : {QIcon::Off, QIcon::On}) {
      EXPECT_EQ(lazy.availableSizes(mode, state), full.availableSizes(mode, state)) << mode << state;
      for (int side : {8, 16, 20, 22, 24, 26, 32, 40, 48, 64}) {
        for (qreal ratio : {1.0, 2.0}) {
          SCOPED_TRACE(::testing::Message()
                       << "mode " << mode << ", state " << state << ", " << side << " at " << ratio);
          const QSize size(side, side);
          EXPECT_EQ(lazy.actualSize(size, mode, state), full.actualSize(size, mode, state));
          const QImage mine = lazy.pixmap(size, ratio, mode, state).toImage();
          const QImage theirs = full.pixmap(size, ratio, mode, state).toImage();
          EXPECT_EQ(mine.size(), theirs.size());
          EXPECT_EQ(mine.convertToFormat(QImage::Format_ARGB32), theirs.convertToFormat(QImage::Format_ARGB32));
        }
      }
    }
  }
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

// Drawn ahead on a worker, a symbol is the drawing this thread would make,
// and it is not drawn again when asked for; names drawn by a painter or
// without a file are left to the thread that asks.
TEST(Symbols, DrawingsMadeAheadAreTheOnesAskedFor) {
  registerSymbol("test.painted", [](QPainter& p, const QRectF& r, const QColor& c) { p.fillRect(r, c); });
  const QColor tint(0, 120, 200);
  const auto drawn = [&] {
    return std::pair(symbolPixmap("gearshape", 20, tint, 2.0).toImage(),
                     symbolIcon("house").pixmap(QSize(22, 22), 2.0).toImage());
  };
  forgetSymbolDrawings();
  const auto [own, ownIcon] = drawn();
  forgetSymbolDrawings();
  const int before = symbolInksDrawn();
  prepareSymbols({{{"gearshape", "no.such.symbol", "test.painted"}, 20}, {{"house"}, 22, true}}, 2.0).waitForFinished();
  const int ahead = symbolInksDrawn();
  EXPECT_EQ(ahead, before + 2);
  const auto [prepared, preparedIcon] = drawn();
  EXPECT_EQ(symbolInksDrawn(), ahead);
  EXPECT_EQ(prepared, own);
  EXPECT_EQ(preparedIcon, ownIcon);
}

}  // namespace
}  // namespace tidewatch
