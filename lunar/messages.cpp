/*
 * Builds the moon texts: two fixed new-moon descriptions, a day count whose unit follows the
 * number, and warning and reassurance lines picked by switching on a randomInRange draw, so each
 * call may give a different line.
 */
#include "lunar/messages.h"

#include "lunar/random_source.h"

namespace tidewatch {

const std::string_view newMoonScientifically =
    "The sun & moon are on the same side of the Earth. The sun lights only the far side of the moon, so from the "
    "Earth the moon looks all dark";
const std::string_view newMoonSpiritually =
    "Spiritually: Represents menstrual cycle. Historically women spent this time away from others. The phase stands "
    "for a fresh start";

std::string strDays(std::int64_t n) { return std::to_string(n) + (n == 1 ? " day" : " days"); }

std::string randomEvilMessage() {
  // The default case holds the eighth text, so a draw of 8, or any value outside 1 to 7, lands on
  // it.
  switch (randomInRange(1, 8)) {
    case 1:
      return "Look out, everyone's gone cuckoo!";
    case 2:
      return "Beware, it's utter mayhem!";
    case 3:
      return "Stay in, everyone's gone mad!";
    case 4:
      return "It's absolutely insane out there!";
    case 5:
      return "Watch those crazy fools!";
    case 6:
      return "Let the madness begin!";
    case 7:
      return "Everyone is nuts today!";
    default:
      return "Run for the hills!";
  }
}

std::string randomGoodMessage() {
  // Four draws, three texts: 1 and 4 share one.
  switch (randomInRange(1, 4)) {
    case 3:
      return "Relax, enjoy the peace";
    case 2:
      return "Breathe easy, normal madness today";
    default:
      return "Nothing out of the ordinary to worry about";
  }
}

}  // namespace tidewatch
