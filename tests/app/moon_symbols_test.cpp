#include "app/moon_symbols.h"

#include <gtest/gtest.h>

#include "screens/symbols.h"

namespace tidewatch {
namespace {

// Ink is the shadow. Probes across the middle row at 20, 40, 60 and 80 % of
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

}  // namespace
}  // namespace tidewatch
