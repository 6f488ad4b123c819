#include "lunar/zodiac_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace tidewatch {
namespace {

// Characters, not bytes: the texts hold curly apostrophes.
std::size_t codePoints(const std::string& s) {
  std::size_t n = 0;
  for (const unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

struct SignCase {
  ZodiacSign sign;
  const char* name;
  std::size_t nameBytes;
  const char* ordinal;
  const char* meaning;
  const char* element;
  std::size_t astrologyLength;
  std::size_t astronomyLength;
  const char* traits;
  const char* astrologyOpening;
  const char* astronomyOpening;
};

const SignCase kSigns[] = {
    {ZodiacSign::aries, "Aries", 12, "first", "Ram", "flame", 376, 504, "Eager, dynamic, quick and competitive.",
     "fire sign. Identified in Egyptian mythology with the god Amon.",
     "Constellation in the northern sky lying between Pisces and Taurus."},
    {ZodiacSign::taurus, "Taurus", 13, "second", "Bull", "globe.americas", 127, 310,
     "Strong, dependale, sensual and creative.", "earth sign. Its representation as a bull",
     "Constellation lying in the northern sky between Aries and Gemini."},
    {ZodiacSign::gemini, "Gemini", 13, "third", "Twins", "wind", 315, 429, "Versatile, expressive, curious and kind.",
     "air sign. It is represented by a set of twins",
     "Constellation lying in the northern sky between Cancer and Taurus."},
    {ZodiacSign::cancer, "Cancer", 13, "fourth", "Crab", "drop", 272, 279,
     "Intuitive, sentimental, compassionate and protective.", "water sign. Its representation as a crab",
     "Constellation lying in the northern sky between Leo and Gemini."},
    {ZodiacSign::leo, "Leo", 10, "fifth", "Lion", "flame", 108, 231, "Dramatic, outgoing, fiery and self-assured.",
     "fire sign. Its representation as a lion", "Constellation lying in the northern sky between Cancer and Virgo."},
    {ZodiacSign::virgo, "Virgo", 12, "sixth", "Virgin", "globe.americas", 233, 434,
     "Practical, loyal, gentle and analytical.", "earth sign. It is represented as a young maiden",
     "Constellation lying in the southern sky between Leo and Libra."},
    {ZodiacSign::libra, "Libra", 12, "seventh", "Balance", "wind", 154, 254,
     "Social, fair-minded, diplomatic and gracious.", "air sign. It is represented by a woman",
     "Constellation in the southern sky lying between Scorpius and Virgo."},
    {ZodiacSign::scorpio, "Scorpio", 14, "eigth", "Scorpion", "drop", 329, 415,
     "Passionate, stubborn, resourceful and brave.", "water sign. Its representation as a scorpion",
     "Constellation lying in the southern sky between Libra and Sagittarius."},
    {ZodiacSign::sagittarius, "Sagittarius", 18, "ninth", "Archer", "flame", 224, 723,
     "Extroverted, optimistic, funny and generous.", "fire sign. It is represented either by a centaur",
     "Constellation in the southern sky lying between Capricornus and Scorpius."},
    {ZodiacSign::capricorn, "Capricorn", 16, "tenth", "Goat-horned", "globe.americas", 366, 285,
     "Serious, independent, disciplined and tenacious.", "earth sign. Also called Capricornus and the Goat.",
     "Constellation lying in the southern sky between Aquarius and Sagittarius."},
    {ZodiacSign::aquarius, "Aquarius", 15, "eleventh", "Water Bearer", "wind", 222, 198,
     "Deep, imaginative, original and uncompromising.", "air sign. Its representation as a man pouring",
     "Constellation lying in the southern sky between Capricornus and Pisces."},
    {ZodiacSign::pisces, "Pisces", 13, "twelth", "Fishes", "drop", 253, 385,
     "Affectionate, empathetic, wise and artistic.", "water sign. Its representation as two fish tied together",
     "Constellation in the northern sky between Aries and Aquarius."},
};

TEST(ZodiacTexts, EverySignHasItsTexts) {
  for (const auto& c : kSigns) {
    const std::string name = getStarSignString(c.sign);
    EXPECT_EQ(name.size(), c.nameBytes) << c.name;
    EXPECT_EQ(name.rfind(std::string(c.name) + " ", 0), 0u) << c.name;
    EXPECT_TRUE(name.ends_with("\uFE0E")) << c.name << ": text presentation";
    EXPECT_EQ(getStarSignLatinString(c.sign),
              std::string(", the ") + c.ordinal + " sign of the tropical zodiac. Latin, meaning " + c.meaning + ".");
    EXPECT_EQ(getStarSignElement(c.sign), c.element) << c.name;

    const std::string astrology = getStarSignAstrologyString(c.sign);
    EXPECT_EQ(codePoints(astrology), c.astrologyLength) << c.name;
    EXPECT_TRUE(astrology.starts_with(c.astrologyOpening)) << c.name;
    const std::string astronomy = getStarSignAstronomyString(c.sign);
    EXPECT_EQ(codePoints(astronomy), c.astronomyLength) << c.name;
    EXPECT_TRUE(astronomy.starts_with(c.astronomyOpening)) << c.name;

    EXPECT_EQ(getStarSignPersonalityTraitsString(c.sign), c.traits) << c.name;
  }
}

TEST(ZodiacTexts, SymbolsRunInSignOrder) {
  // U+2648 is E2 99 88 in UTF-8; each sign's symbol is one more.
  for (const auto& c : kSigns) {
    const std::string name = getStarSignString(c.sign);
    const std::string symbol = name.substr(name.size() - 6, 3);
    EXPECT_EQ(static_cast<unsigned char>(symbol[2]), 0x88 + static_cast<int>(c.sign)) << c.name;
  }
  EXPECT_EQ(getStarSignString(ZodiacSign::leo), "Leo \u264C\uFE0E");
}

}  // namespace
}  // namespace tidewatch
