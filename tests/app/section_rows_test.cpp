/*
 * Checks that a symbol label's ink and a card's shade follow the application palette as it
 * changes, and which symbol the fold arrow uses in each state.
 */
#include "app/section_rows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include "settings/theme.h"

namespace tidewatch {
namespace {

// The colour of a symbol's first fully inked pixel.
QColor inkOf(const QPixmap& pixmap) {
  // Scans rows top to bottom, left to right, so anti-aliased edge pixels with partial alpha are
  // skipped.
  const QImage image = pixmap.toImage();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (pixel.alpha() == 255) return pixel;
    }
  }
  // No fully opaque pixel gives transparent, which fails the comparison with the text colour.
  return Qt::transparent;
}

TEST(SectionRows, SymbolsAndCardsFollowTheAppliedPalette) {
  const QPalette saved = QApplication::palette();
  QWidget parent;
  auto* symbol = new SymbolLabel(&parent);
  symbol->setSymbol(QStringLiteral("info.circle"));
  auto* card = new Card(&parent);
  // The theme changes while the widgets stand.
  for (auto scheme : {platform::ColorScheme::dark, platform::ColorScheme::light, platform::ColorScheme::dark}) {
    // Each pass, including the return to dark, must be picked up by the existing widgets.
    QApplication::setPalette(paletteFor(scheme));
    EXPECT_EQ(inkOf(symbol->pixmap()), parent.palette().color(QPalette::WindowText));
    const QColor window = parent.palette().color(QPalette::Window);
    card->resize(60, 60);
    // Sampling the centre of a 60 by 60 card keeps clear of its edges.
    const QColor shade = card->grab().toImage().pixelColor(30, 30);
    EXPECT_NE(shade, window) << "the card stands apart from the window";
    EXPECT_LT(std::abs(shade.lightness() - window.lightness()), 60) << "but only by a shade";
  }
  // Restoring the saved palette keeps later tests unaffected.
  QApplication::setPalette(saved);
}

TEST(SectionRows, TheFoldArrowPointsUpWhileUnfolded) {
  EXPECT_EQ(imgHideShow(true), "chevron.up");
  EXPECT_EQ(imgHideShow(false), "chevron.right");
}

}  // namespace
}  // namespace tidewatch
