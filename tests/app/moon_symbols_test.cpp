#include "app/moon_symbols.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "screens/symbols.h"
#include "settings/theme.h"

namespace tidewatch {
namespace {

// A dark ink is the shadow. Probes across the middle row at 20, 40, 60 and 80 % of
// the width: 'X' inked, '.' clear. Waxing moons are lit on the right.
TEST(MoonPhaseSymbols, EachPhaseShadesItsOwnSide) {
  registerMoonPhaseSymbols();
  registerMoonPhaseSymbols();  // a second call changes nothing
  struct SymbolCase {
    const char* name;
    const char* ink;
  };
  const SymbolCase cases[] = {
      {"moonphase.new.moon", "XXXX"},       {"moonphase.waxing.crescent", "XXX."}, {"moonphase.first.quarter", "XX.."},
      {"moonphase.waxing.gibbous", "X..."}, {"moonphase.full.moon", "...."},       {"moonphase.waning.gibbous", "...X"},
      {"moonphase.last.quarter", "..XX"},   {"moonphase.waning.crescent", ".XXX"},
  };
  constexpr int kSide = 60;
  for (const SymbolCase& c : cases) {
    ASSERT_TRUE(hasSymbol(c.name)) << c.name;
    const QImage image = symbolPixmap(c.name, kSide, Qt::black).toImage();
    std::string ink;
    for (double at : {0.2, 0.4, 0.6, 0.8}) ink += qAlpha(image.pixel(int(at * kSide), kSide / 2)) > 128 ? 'X' : '.';
    EXPECT_EQ(ink, c.ink) << c.name;
    // The rim is drawn for every phase, and nothing outside it.
    EXPECT_GT(qAlpha(image.pixel(kSide / 2, kSide / 12)), 128) << c.name;
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0) << c.name;
  }
}

// As a section shows them, in the text colour on the window, the lit part is
// the light part in either theme: a full moon's centre lighter than a new
// moon's, a first quarter lit on its right and a last quarter on its left.
TEST(MoonPhaseSymbols, TheLitPartIsTheLightPartInEitherTheme) {
  registerMoonPhaseSymbols();
  constexpr int kSide = 48;
  for (const auto scheme : {platform::ColorScheme::light, platform::ColorScheme::dark}) {
    const QPalette palette = paletteFor(scheme);
    const auto shown = [&](const char* name) {
      QImage image(kSide, kSide, QImage::Format_RGB32);
      image.fill(palette.color(QPalette::Window));
      QPainter painter(&image);
      painter.drawPixmap(0, 0, symbolPixmap(name, kSide, palette.color(QPalette::WindowText)));
      return image;
    };
    // Lightness at a fraction of the width, on the middle row.
    const auto light = [](const QImage& image, double at) {
      return image.pixelColor(int(at * image.width()), image.height() / 2).lightness();
    };
    const char* theme = scheme == platform::ColorScheme::dark ? "dark" : "light";
    EXPECT_GT(light(shown("moonphase.full.moon"), 0.5), light(shown("moonphase.new.moon"), 0.5) + 100) << theme;
    const QImage first = shown("moonphase.first.quarter");
    EXPECT_GT(light(first, 0.7), light(first, 0.3) + 100) << theme;
    const QImage last = shown("moonphase.last.quarter");
    EXPECT_GT(light(last, 0.3), light(last, 0.7) + 100) << theme;
  }
}

}  // namespace
}  // namespace tidewatch
