#pragma once
// The sun's place in the zodiac: an ecliptic longitude in degrees, tropical or
// sidereal, and the sign it falls in.

#include <cmath>

#include "lunar/zodiac_texts.h"

namespace tidewatch {

struct ZodiacPosition {
  double longitude = 0;  // degrees, 0 up to 360

  // The whole number of 30-degree steps. A sidereal value that rounded up to
  // exactly 360 still belongs to Pisces.
  ZodiacSign sign() const {
    if (!(longitude > 0)) return ZodiacSign::aries;
    const double index = std::floor(longitude / 30);
    return index >= 11 ? ZodiacSign::pisces : static_cast<ZodiacSign>(index);
  }
};

}  // namespace tidewatch
