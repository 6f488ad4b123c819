#pragma once
// The phase table of the report: each phase code's title, picture and the
// scientific and spiritual paragraphs after the new moon (the new moon's own
// texts live with the lunar lore).

#include <cstdint>
#include <string>
#include <string_view>

namespace tidewatch {

// "Full moon", "First quarter (half moon)"...
std::string phaseTitle(std::int64_t moonType);
// The picture name: the phase's own, or its neighbour's by the lit percentage
// (compared unrounded; NaN keeps the phase's own).
std::string phasePicture(std::int64_t moonType, double percentLit);

// For phase codes 1 (waxing crescent) to 7 (waning crescent); "" otherwise.
std::string_view phaseScientifically(std::int64_t moonType);
std::string_view phaseSpiritually(std::int64_t moonType);

}  // namespace tidewatch
