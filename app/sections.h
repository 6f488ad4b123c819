#pragma once
// The sections of the main screen's column, in their order.

#include <vector>

#include "app/section.h"

namespace tidewatch {

std::vector<Section*> makeSections(QWidget* parent);

}  // namespace tidewatch
