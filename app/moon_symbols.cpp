#include "app/moon_symbols.h"

namespace tidewatch {

void registerMoonPhaseSymbols() {}

}  // namespace tidewatch
