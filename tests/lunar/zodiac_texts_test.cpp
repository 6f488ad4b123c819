/*
 * Tests the star sign texts. Five signs are checked word for word. All twelve are checked for
 * their shared shapes: ordinal wording, an element that repeats every four signs, whole sentences,
 * and symbols that run in sign order.
 */
#include "lunar/zodiac_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace tidewatch {
namespace {

// What a reader meets for a few signs, written out in full.
struct SignCase {
  // The sign under test; the remaining fields are what each getter should return for it.
  ZodiacSign sign;
  const char* name;
  const char* latin;
  const char* element;
  const char* traits;
  // Only the start of the astrology and astronomy texts is compared, because the full texts run
  // on.
  const char* astrologyOpening;
  const char* astronomyOpening;
};

// The element symbol strings here must match the ones EverySignHasItsTexts derives from each
// sign's position.
const SignCase kSigns[] = {
    {ZodiacSign::aries, "Aries \u2648\uFE0E", ", the first sign of the tropical zodiac. Latin, meaning Ram.", "flame",
     "Eager, dynamic, quick and competitive.", "fire sign. Identified in Egyptian mythology with the god Amon. ",
     "Constellation in the northern sky lying between Pisces and Taurus. "},
    {ZodiacSign::taurus, "Taurus \u2649\uFE0E", ", the second sign of the tropical zodiac. Latin, meaning Bull.",
     "globe.americas", "Strong, dependable, sensual and creative.",
     "earth sign. Its representation as a bull comes from a Greek tale in which Zeus took on the shape of a bull to "
     "carry off Europa.",
     "Constellation lying in the northern sky between Aries and Gemini. "},
    {ZodiacSign::scorpio, "Scorpio \u264F\uFE0E", ", the eighth sign of the tropical zodiac. Latin, meaning Scorpion.",
     "drop", "Passionate, stubborn, resourceful and brave.",
     "water sign. Its representation as a scorpion comes from Greek myth. ",
     "Constellation lying in the southern sky between Libra and Sagittarius. "},
    {ZodiacSign::aquarius, "Aquarius \u2652\uFE0E",
     ", the eleventh sign of the tropical zodiac. Latin, meaning Water Bearer.", "wind",
     "Deep, imaginative, original and uncompromising.",
     "air sign. Its representation as a man pouring water from a jug links it with rain. ",
     "Constellation lying in the southern sky between Capricornus and Pisces. "},
    {ZodiacSign::pisces, "Pisces \u2653\uFE0E", ", the twelfth sign of the tropical zodiac. Latin, meaning Fishes.",
     "drop", "Affectionate, empathetic, wise and artistic.",
     "water sign. Its representation as two fish tied together comes from a Greek tale. ",
     "Constellation in the northern sky between Aries and Aquarius. "},
};

TEST(ZodiacTexts, SignsReadAsWritten) {
  for (const auto& c : kSigns) {
    // Names the sign in any failure message, since the loop otherwise gives no hint which row
    // failed.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(getStarSignString(c.sign), c.name);
    EXPECT_EQ(getStarSignLatinString(c.sign), c.latin);
    EXPECT_EQ(getStarSignElement(c.sign), c.element);
    EXPECT_EQ(getStarSignPersonalityTraitsString(c.sign), c.traits);
    EXPECT_TRUE(getStarSignAstrologyString(c.sign).starts_with(c.astrologyOpening))
        << getStarSignAstrologyString(c.sign);
    EXPECT_TRUE(getStarSignAstronomyString(c.sign).starts_with(c.astronomyOpening))
        << getStarSignAstronomyString(c.sign);
  }
}

// Every sign: its ordinal in plain English, its element round the zodiac
// (fire, earth, air, water), and texts that are whole sentences.
TEST(ZodiacTexts, EverySignHasItsTexts) {
  const char* const ordinals[] = {"first",   "second", "third", "fourth", "fifth",    "sixth",
                                  "seventh", "eighth", "ninth", "tenth",  "eleventh", "twelfth"};
  const struct {
    const char* word;
    const char* symbol;
  } elements[] = {{"fire", "flame"}, {"earth", "globe.americas"}, {"air", "wind"}, {"water", "drop"}};
  // The cast assumes ZodiacSign values 0 to 11 run in zodiac order from Aries, matching the
  // ordinals and elements.
  for (int i = 0; i < 12; ++i) {
    const auto sign = static_cast<ZodiacSign>(i);
    const std::string name = getStarSignString(sign);
    SCOPED_TRACE(name);
    // Each name ends with U+FE0E so the symbol shows as text rather than as an emoji.
    EXPECT_TRUE(name.ends_with("\uFE0E")) << "text presentation";
    const std::string latin = getStarSignLatinString(sign);
    EXPECT_TRUE(
        latin.starts_with(std::string(", the ") + ordinals[i] + " sign of the tropical zodiac. Latin, meaning "))
        << latin;
    EXPECT_TRUE(latin.ends_with(".")) << latin;
    // Elements cycle every four signs. Scorpio is i=7, and 7%4=3 gives water, "drop". Aquarius is
    // i=10, and 10%4=2 gives air, "wind".
    EXPECT_EQ(getStarSignElement(sign), elements[i % 4].symbol);
    const std::string astrology = getStarSignAstrologyString(sign);
    EXPECT_TRUE(astrology.starts_with(std::string(elements[i % 4].word) + " sign. ")) << astrology;
    EXPECT_TRUE(astrology.ends_with(".")) << astrology;
    const std::string astronomy = getStarSignAstronomyString(sign);
    EXPECT_TRUE(astronomy.starts_with("Constellation ")) << astronomy;
    EXPECT_TRUE(astronomy.ends_with(".")) << astronomy;
    EXPECT_TRUE(getStarSignPersonalityTraitsString(sign).ends_with(".")) << getStarSignPersonalityTraitsString(sign);
  }
}

TEST(ZodiacTexts, SymbolsRunInSignOrder) {
  // U+2648 is E2 99 88 in UTF-8; each sign's symbol is one more.
  for (int i = 0; i < 12; ++i) {
    const std::string name = getStarSignString(static_cast<ZodiacSign>(i));
    // The name ends with the 3-byte symbol followed by the 3-byte U+FE0E, so size minus 6 is where
    // the symbol starts.
    const std::string symbol = name.substr(name.size() - 6, 3);
    // Pisces is i=11, so 0x88+11=0x93, the last byte of U+2653.
    EXPECT_EQ(static_cast<unsigned char>(symbol[2]), 0x88 + i) << name;
  }
  // Leo (i=4) is spelled out in full, so one whole name is checked, not just its last byte.
  EXPECT_EQ(getStarSignString(ZodiacSign::leo), "Leo \u264C\uFE0E");
}

}  // namespace
}  // namespace tidewatch
