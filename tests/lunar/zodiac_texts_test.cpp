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
  const char* elementWord;
  std::size_t astrologyLength;
  std::size_t astronomyLength;
  const char* traits;
};

const SignCase kSigns[] = {
    {ZodiacSign::aries, "Aries", 12, "first", "Ram", "flame", "fire", 376, 504,
     "Eager, dynamic, quick and competitive."},
    {ZodiacSign::taurus, "Taurus", 13, "second", "Bull", "globe.americas", "earth", 127, 310,
     "Strong, dependale, sensual and creative."},
    {ZodiacSign::gemini, "Gemini", 13, "third", "Twins", "wind", "air", 315, 429,
     "Versatile, expressive, curious and kind."},
    {ZodiacSign::cancer, "Cancer", 13, "fourth", "Crab", "drop", "water", 272, 279,
     "Intuitive, sentimental, compassionate and protective."},
    {ZodiacSign::leo, "Leo", 10, "fifth", "Lion", "flame", "fire", 108, 231,
     "Dramatic, outgoing, fiery and self-assured."},
    {ZodiacSign::virgo, "Virgo", 12, "sixth", "Virgin", "globe.americas", "earth", 233, 434,
     "Practical, loyal, gentle and analytical."},
    {ZodiacSign::libra, "Libra", 12, "seventh", "Balance", "wind", "air", 154, 254,
     "Social, fair-minded, diplomatic and gracious."},
    {ZodiacSign::scorpio, "Scorpio", 14, "eigth", "Scorpion", "drop", "water", 329, 415,
     "Passionate, stubborn, resourceful and brave."},
    {ZodiacSign::sagittarius, "Sagittarius", 18, "ninth", "Archer", "flame", "fire", 224, 723,
     "Extroverted, optimistic, funny and generous."},
    {ZodiacSign::capricorn, "Capricorn", 16, "tenth", "Goat-horned", "globe.americas", "earth", 366, 285,
     "Serious, independent, disciplined and tenacious."},
    {ZodiacSign::aquarius, "Aquarius", 15, "eleventh", "Water Bearer", "wind", "air", 222, 198,
     "Deep, imaginative, original and uncompromising."},
    {ZodiacSign::pisces, "Pisces", 13, "twelth", "Fishes", "drop", "water", 253, 385,
     "Affectionate, empathetic, wise and artistic."},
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
    EXPECT_EQ(astrology.rfind(std::string(c.elementWord) + " sign. ", 0), 0u) << c.name;
    const std::string astronomy = getStarSignAstronomyString(c.sign);
    EXPECT_EQ(codePoints(astronomy), c.astronomyLength) << c.name;
    EXPECT_EQ(astronomy.rfind("Constellation", 0), 0u) << c.name;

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
