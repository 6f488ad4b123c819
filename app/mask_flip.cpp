#include "app/mask_flip.h"

namespace tidewatch {

double maskFlipDegrees(std::int64_t, double, double, double) { return 0; }

}  // namespace tidewatch
