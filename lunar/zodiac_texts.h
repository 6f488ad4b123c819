#pragma once
// The texts shown for the sun's zodiac sign.

#include <cstdint>
#include <string>

namespace tidewatch {

// The sign of an ecliptic longitude: its whole degrees / 30, Aries first.
enum class ZodiacSign : std::int64_t {
  aries,
  taurus,
  gemini,
  cancer,
  leo,
  virgo,
  libra,
  scorpio,
  sagittarius,
  capricorn,
  aquarius,
  pisces,
};

// "Leo ♌︎": the name, a space and the symbol in text presentation.
std::string getStarSignString(ZodiacSign s);
// ", the fifth sign of the tropical zodiac. Latin, meaning Lion.", shown right after the name.
std::string getStarSignLatinString(ZodiacSign s);
// Begins with the element in lower case: "fire sign. ...".
std::string getStarSignAstrologyString(ZodiacSign s);
std::string getStarSignPersonalityTraitsString(ZodiacSign s);
// Begins "Constellation".
std::string getStarSignAstronomyString(ZodiacSign s);
// The symbol name of the sign's element: "flame", "globe.americas", "wind" or "drop".
std::string getStarSignElement(ZodiacSign s);

}  // namespace tidewatch
