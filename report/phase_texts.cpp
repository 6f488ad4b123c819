/*
 * Maps a phase code to the report's phase title, picture name and two paragraphs. The paragraph
 * tables are indexed by phase code and read only through lookup, which returns an empty view
 * outside codes 1 to 7. phasePicture keeps a phase's own picture or borrows a neighbour's by
 * comparing the lit percentage with fixed thresholds. phaseTitle and phasePicture treat every code
 * outside their switch as the new moon.
 */
#include "report/phase_texts.h"

#include "lunar/phase_codes.h"

namespace tidewatch {
namespace {

// Index = phase code. Only the waning gibbous paragraph ends with a full stop.
constexpr std::string_view scientifically[] = {
    "",
    "As the sun starts moving closer to the new moon, the moon begins to catch its light again. A crescent, less "
    "than half lit, then waxes (“grows bigger”) night after night into a first quarter moon",
    "Is called the first quarter because the moon is one-quarter of the way through its monthly cycle of phases",
    "A waxing moon is one phase away from becoming a full moon. Since most of it is lit, the moon is easily seen in "
    "the sky, even during the daytime",
    "The sun and the moon are on opposite sides of the Earth. With the sun straight across from the moon, its light "
    "illuminates the moon completely",
    "The moon starts becoming less illuminated again, waning toward the last quarter moon, then finally, another new "
    "moon",
    "After a full moon, the moon wanes (becomes smaller) into another gibbous moon, and then into the last quarter",
    "The fraction of the moon that is illuminated is decreasing on its way to becoming a new moon",
};

// Index = phase code, as in the table above; entry 0 stays empty because the new moon's texts come
// from elsewhere.
constexpr std::string_view spiritually[] = {
    "",
    "Represents intention, hopes, and wishes. Your intentions and desires are ready to be planted",
    "Your first hurdles at achieving your new moon goals will show up now. The themes of this moon are challenges, "
    "decisions, and taking real actions",
    "Things don’t always work out the way we planned them to, and this phase of the moon will help you realize what "
    "you need to reevaluate, give up, or change direction on",
    "The sun and moon are in opposite zodiac signs, bringing heightened tension. Emotions can run high during this "
    "period",
    "Represents gratitude, sharing, and enthusiasm. Some outcome of the goals and intentions you set earlier is now "
    "showing. You may feel full of love.",
    "You should let go of all grudges & release all anger. Purging yourself of all that weighs you down makes room "
    "for the intentions you will set at the next new moon",
    "Surrender, rest, recuperate. You may feel empty. A whole moon cycle has passed, and things came and went in "
    "your life, whether you'd wished for them or not",
};

// Taking the table by reference to exactly 8 entries lets only full phase tables compile. The
// range test keeps 0, negative and larger codes, such as 8, from indexing the array; they get an
// empty view.
std::string_view lookup(const std::string_view (&table)[8], std::int64_t moonType) {
  return moonType >= 1 && moonType <= 7 ? table[moonType] : std::string_view{};
}

}  // namespace

// With a lit percentage of 20, a waxing crescent shows "waxing_crescent1" (the test is > 20),
// while a waning crescent shows "waning_crescent2" (the test is >= 20). With NaN, every ternary
// takes its second branch.
std::string phasePicture(std::int64_t moonType, double percentLit) {
  const double p = percentLit;  // NaN passes no test
  switch (moonType) {
    case isWaxingCrescent:
      return p > 20 ? "waxing_crescent2" : "waxing_crescent1";
    // The tests rise, so the later, higher threshold overrides the earlier one. At 75 the picture
    // is "waxing_gibbous2"; at 85 it is "waxing_gibbous1".
    case isFirstQuarter: {
      std::string picture = "first_quarter";
      if (p > 70) picture = "waxing_gibbous2";
      if (p > 80) picture = "waxing_gibbous1";
      return picture;
    }
    case isWaxingGibbous:
      return p > 80 ? "waxing_gibbous1" : "waxing_gibbous2";
    case isFull:
      return "full_moon";
    case isWaningGibbous:
      return p > 70 ? "waning_gibbous1" : "waning_gibbous2";
    // The tests fall, so the later, lower threshold wins. At 30 the picture is "waning_crescent2";
    // at 15 it is "waning_crescent1".
    case isLastQuarter: {
      std::string picture = "last_quarter";
      if (p < 40) picture = "waning_crescent2";
      if (p < 20) picture = "waning_crescent1";
      return picture;
    }
    case isWaningCrescent:
      return p >= 20 ? "waning_crescent2" : "waning_crescent1";
    // This covers isNew and any code outside the known phases.
    default:
      return "new_moon";
  }
}

// Unknown codes fall through to "New moon", matching phasePicture's default.
std::string phaseTitle(std::int64_t moonType) {
  switch (moonType) {
    case isWaxingCrescent:
      return "Waxing crescent";
    case isFirstQuarter:
      return "First quarter (half moon)";
    case isWaxingGibbous:
      return "Waxing gibbous";
    case isFull:
      return "Full moon";
    case isWaningGibbous:
      return "Waning gibbous";
    case isLastQuarter:
      return "Last quarter (half moon)";
    case isWaningCrescent:
      return "Waning crescent";
    default:
      return "New moon";
  }
}

// The views point into static constexpr tables, so they stay valid for the whole run.
std::string_view phaseScientifically(std::int64_t moonType) { return lookup(scientifically, moonType); }
std::string_view phaseSpiritually(std::int64_t moonType) { return lookup(spiritually, moonType); }

}  // namespace tidewatch
