#include "app/mask_flip.h"

#include "lunar/hemisphere.h"
#include "lunar/phase_codes.h"

namespace tidewatch {

double maskFlipDegrees(std::int64_t moonType, double percentLit, double nextDayLit, double latitude) {
  double degrees = 0;
  if (moonType == isNew || moonType == isWaxingCrescent || moonType == isFirstQuarter || moonType == isWaxingGibbous) {
    // Still waning towards the new moon: lit on the left.
    degrees = moonType == isNew && nextDayLit < percentLit ? 0 : 180;
  } else {
    // Still waxing towards the full moon: lit on the right.
    degrees = moonType == isFull && percentLit < nextDayLit ? 180 : 0;
  }
  if (!inNorthernHem(latitude)) degrees = degrees != 0 ? 0 : 180;
  return degrees;
}

}  // namespace tidewatch
