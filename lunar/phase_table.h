#pragma once
// The one table of the eight phase spans, keyed by phase code: the engine
// phase that opens each span and everything the report writes for it (the
// span search's console lines, the month's events, the title, the picture and
// the two paragraphs).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/phase.h"
#include "lunar/phase_codes.h"

namespace tidewatch {

// A picture that replaces the row's own when the lit percentage passes a bound.
struct PictureStep {
  enum class Test { none, above, atLeast, below };
  Test test = Test::none;
  double bound = 0;  // percent lit, compared unrounded
  std::string_view picture;
};

struct PhaseRow {
  std::int64_t code;
  Skyreckon::Phase phase;
  std::string_view spanLabel;   // the span search's console line: "New "
  std::string_view periodLine;  // the span's console line: "In a new moon period "
  std::string_view eventImage;  // month-event symbol
  std::string_view eventName;   // month-event label
  std::string_view title;
  std::string_view picture;
  // Applied in order, the later one winning when both pass.
  std::array<PictureStep, 2> pictureSteps;
  std::string_view scientifically;
  std::string_view spiritually;

  // The row's picture after its steps; a NaN percentage passes none.
  std::string pictureFor(double percentLit) const;
};

// Index = phase code, in cycle order.
const std::array<PhaseRow, 8>& phaseTable();
// The row of a phase code; a code outside 0..7 reads as the new moon.
const PhaseRow& phaseRow(std::int64_t code);

}  // namespace tidewatch
