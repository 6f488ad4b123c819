#pragma once
// The moon's light as the main screen draws it.

#include <string>

#include "platform/foundation/date.h"

namespace tidewatch {

// Percentage of the moon lit at local midnight starting the day after date's
// day; 0 when the engine fails.
double getNextDayLitValue(Date date);

// No eclipse phase is computed: always "".
std::string getEclipsePhase(Date date);

}  // namespace tidewatch
