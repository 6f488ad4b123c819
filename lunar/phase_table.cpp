/*
 * Picks a row's picture from the lit percentage and looks up table rows by phase code.
 */
#include "lunar/phase_table.h"

namespace tidewatch {

std::string PhaseRow::pictureFor(double percentLit) const {
  const double p = percentLit;  // NaN passes no test
  std::string_view shown = picture;
  for (const PictureStep& step : pictureSteps) {
    const bool passes = (step.test == PictureStep::Test::above && p > step.bound) ||
                        (step.test == PictureStep::Test::atLeast && p >= step.bound) ||
                        (step.test == PictureStep::Test::below && p < step.bound);
    // A later passing step overwrites an earlier one: first quarter at 85 passes both above 70 and
    // above 80, so it ends on waxing_gibbous1.
    if (passes) shown = step.picture;
  }
  return std::string(shown);
}

const PhaseRow& phaseRow(std::int64_t code) {
  const auto& table = phaseTable();
  return code >= isNew && code <= isWaningCrescent ? table[static_cast<std::size_t>(code)] : table[isNew];
}

}  // namespace tidewatch
