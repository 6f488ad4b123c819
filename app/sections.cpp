#include "app/sections.h"

namespace tidewatch {

std::vector<Section*> makeSections(QWidget*) { return {}; }

}  // namespace tidewatch
