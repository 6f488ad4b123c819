/*
 * Defines the single eight-row phase table that phaseRow and pictureFor read. Rows are listed in
 * cycle order, and each row's code equals its position, which lets phaseRow index the array
 * directly by code. Each row pairs an engine Phase with the fixed strings the report prints for
 * that span, plus up to two picture steps that swap the picture by lit percentage. Every paragraph
 * is literal text here except the new moon's two, which come from lunar/messages.h.
 */
#include "lunar/phase_table.h"

#include "lunar/messages.h"

namespace tidewatch {

using Test = PictureStep::Test;
using Skyreckon::Phase;

// Picture steps compare against the unrounded percentage. Waxing crescent at 25 shows
// waxing_crescent2, but at 20 it keeps waxing_crescent1 because its test is strictly above. Waning
// crescent at exactly 20 shows waning_crescent2, since its test is atLeast. Last quarter at 15
// passes both below 40 and below 20, and the later step wins with waning_crescent1; at 30 only the
// first step passes, giving waning_crescent2. Rows written {{}} hold two Test::none steps, which
// never pass, so the new and full moon always keep their own picture.
const std::array<PhaseRow, 8>& phaseTable() {
  // Built on first use: the new moon's paragraphs are defined with the lore
  // messages. Only the waning gibbous spiritual paragraph ends with a full stop.
  // Columns: code, engine phase, span label, period line, event image, event
  // name, title, picture, picture steps, scientific and spiritual paragraphs.
  static const std::array<PhaseRow, 8> table = {{
      {isNew,
       Phase::newMoon,
       "New ",
       "In a new moon period ",
       "moonphase.new.moon",
       "New Moon",
       "New moon",
       "new_moon",
       {{}},
       newMoonScientifically,
       newMoonSpiritually},
      {isWaxingCrescent,
       Phase::waxingCrescent,
       "Waxing crescent ",
       "In a waxing crescent period ",
       "moonphase.waxing.crescent",
       "Waxing crescent",
       "Waxing crescent",
       "waxing_crescent1",
       {{{Test::above, 20, "waxing_crescent2"}}},
       "As the sun starts moving closer to the new moon, the moon begins to catch its light again. A crescent, less "
       "than half lit, then waxes (“grows bigger”) night after night into a first quarter moon",
       "Represents intention, hopes, and wishes. Your intentions and desires are ready to be planted"},
      {isFirstQuarter,
       Phase::firstQuarter,
       "First quarter ",
       "In a first quarter period ",
       "moonphase.first.quarter",
       "First Quarter",
       "First quarter (half moon)",
       "first_quarter",
       {{{Test::above, 70, "waxing_gibbous2"}, {Test::above, 80, "waxing_gibbous1"}}},
       "Is called the first quarter because the moon is one-quarter of the way through its monthly cycle of phases",
       "Your first hurdles at achieving your new moon goals will show up now. The themes of this moon are challenges, "
       "decisions, and taking real actions"},
      {isWaxingGibbous,
       Phase::waxingGibbous,
       "Waxing gibbous ",
       "In a waxing gibbous period ",
       "moonphase.waxing.gibbous",
       "Waxing Gibbous",
       "Waxing gibbous",
       "waxing_gibbous2",
       {{{Test::above, 80, "waxing_gibbous1"}}},
       "A waxing moon is one phase away from becoming a full moon. Since most of it is lit, the moon is easily seen in "
       "the sky, even during the daytime",
       "Things don’t always work out the way we planned them to, and this phase of the moon will help you realize what "
       "you need to reevaluate, give up, or change direction on"},
      {isFull,
       Phase::fullMoon,
       "Full ",
       "In a full moon period ",
       "moonphase.full.moon",
       "Full Moon",
       "Full moon",
       "full_moon",
       {{}},
       "The sun and the moon are on opposite sides of the Earth. With the sun straight across from the moon, its light "
       "illuminates the moon completely",
       "The sun and moon are in opposite zodiac signs, bringing heightened tension. Emotions can run high during this "
       "period"},
      {isWaningGibbous,
       Phase::waningGibbous,
       "Waning gibbous ",
       "In a waning gibbous period ",
       "moonphase.waning.gibbous",
       "Waning Gibbous",
       "Waning gibbous",
       "waning_gibbous2",
       {{{Test::above, 70, "waning_gibbous1"}}},
       "The moon starts becoming less illuminated again, waning toward the last quarter moon, then finally, another "
       "new "
       "moon",
       "Represents gratitude, sharing, and enthusiasm. Some outcome of the goals and intentions you set earlier is now "
       "showing. You may feel full of love."},
      {isLastQuarter,
       Phase::lastQuarter,
       "Last quarter ",
       "In a last quarter period ",
       "moonphase.last.quarter",
       "Last Quarter",
       "Last quarter (half moon)",
       "last_quarter",
       {{{Test::below, 40, "waning_crescent2"}, {Test::below, 20, "waning_crescent1"}}},
       "After a full moon, the moon wanes (becomes smaller) into another gibbous moon, and then into the last quarter",
       "You should let go of all grudges & release all anger. Purging yourself of all that weighs you down makes room "
       "for the intentions you will set at the next new moon"},
      {isWaningCrescent,
       Phase::waningCrescent,
       "Waning crescent ",
       "In a waning crescent period ",
       "moonphase.waning.crescent",
       "Waning Crescent",
       "Waning crescent",
       "waning_crescent1",
       {{{Test::atLeast, 20, "waning_crescent2"}}},
       "The fraction of the moon that is illuminated is decreasing on its way to becoming a new moon",
       "Surrender, rest, recuperate. You may feel empty. A whole moon cycle has passed, and things came and went in "
       "your life, whether you'd wished for them or not"},
  }};
  // The array is a function-local static, so the language guards its initialization against
  // concurrent first callers. The returned reference stays valid until the program ends.
  return table;
}

}  // namespace tidewatch
