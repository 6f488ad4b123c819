/*
 * Holds the traditional full-moon names as a fixed 14-by-12 table of string views, and answers
 * lookups from it. Rows follow the tradition codes 0 to 13, and columns run January to December.
 * fullMoonNameFor is the file's only function, and getFullMoonName calls it only after the date is
 * found in a full-moon period, so no date work happens here. Each answer is copied into a new
 * std::string, so the table itself is never handed out. Tradition 14, none, has no row, so it
 * reads as empty like any other code past the end.
 */
#include "lunar/full_moon_names.h"

#include <array>
#include <string_view>

namespace tidewatch {
namespace {

// Rows by tradition code, columns January to December.
constexpr std::array<std::array<std::string_view, 12>, 14> kFullMoonNames = {{
    // 0 English
    {{
        "Wolf Moon",
        "Snow Moon",
        "Worm Moon",
        "Pink Moon",
        "Flower Moon",
        "Strawberry Moon",
        "Buck Moon",
        "Sturgeon Moon",
        "Harvest Moon",
        "Hunter's Moon",
        "Beaver Moon",
        "Cold Moon",
    }},
    // 1 English medieval
    {{
        "Wolf Moon",
        "Storm Moon",
        "Chaste Moon",
        "Seed Moon",
        "Hare Moon",
        "Dyan Moon",
        "Mead Moon",
        "Corn Moon",
        "Barley Moon",
        "Blood Moon",
        "Snow Moon",
        "Oak Moon",
    }},
    // 2 Celtic
    {{
        "Quiet Moon",
        "Moon of Ice",
        "Moon of Winds",
        "Growing Moon",
        "Bright Moon",
        "Moon of Horses",
        "Moon of Calming",
        "Dispute Moon",
        "Singing Moon",
        "Harvest Moon",
        "Dark Moon",
        "Cold Moon",
    }},
    // 3 Neo-pagan
    {{
        "Ice Moon",
        "Snow Moon",
        "Death Moon",
        "Awakening Moon",
        "Grass Moon",
        "Planting Moon",
        "Rose Moon",
        "Lightening Moon",
        "Harvest Moon",
        "Blood Moon",
        "Tree Moon",
        "Long Night Moon",
    }},
    // 4 Wiccan
    {{
        "Wolf Moon",
        "Storm Moon",
        "Chaste Moon",
        "Seed Moon",
        "Hare Moon",
        "Dyad Moon",
        "Mead Moon",
        "Wyrt Moon",
        "Barley Moon",
        "Blood Moon",
        "Snow Moon",
        "Oak Moon",
    }},
    // 5 American Indian: Cherokee
    {{
        "Cold Moon",
        "Bony Moon",
        "Windy Moon",
        "Flower Moon",
        "Planting Moon",
        "Green Corn Moon",
        "Ripe Corn Moon",
        "Fruit Moon",
        "Nut Moon",
        "Harvest Moon",
        "Trading Moon",
        "Snow Moon",
    }},
    // 6 American Indian: Choctaw
    {{
        "Cooking Moon",
        "Little Famine Moon",
        "Big Famine Moon",
        "Wildcat Moon",
        "Panther Moon",
        "Windy Moon",
        "Crane Moon",
        "Women's Moon",
        "Mulberry Moon",
        "Blackberry Moon",
        "Sassafras Moon",
        "Peach Moon",
    }},
    // 7 American Indian: Dakotah Sioux
    {{
        "Moon of the Terrible",
        "Moon of the Raccoon, Moon When Trees Pop",
        "Moon When Eyes Are Sore from Bright Snow",
        "Moon When Geese Return in Scattered Formation",
        "Moon When Leaves Are Green, Moon To Plant",
        "Moon When June Berries Are Ripe",
        "Moon of the Middle Summer",
        "Moon When All Things Ripen",
        "Moon When The Calves Grow Hair",
        "Moon When Quilling and Beading is Done",
        "Moon When Horns Are Broken Off",
        "Twelfth Moon",
    }},
    // 8 American Indian: other
    {{
        "Wolf Moon",
        "Snow Moon",
        "Worm Moon",
        "Pink Moon",
        "Flower Moon",
        "Strawberry Moon",
        "Buck Moon",
        "Sturgeon Moon",
        "Corn/Harvest Moon",
        "Hunter/Harvest Moon",
        "Beaver Moon",
        "Cold/Long Nights Moon",
    }},
    // 9 Colonial American
    {{
        "Winter Moon",
        "Trapper's Moon",
        "Fish Moon",
        "Planter's Moon",
        "Milk Moon",
        "Rose Moon",
        "Summer Moon",
        "Dog Day's Moon",
        "Harvest Moon",
        "Hunter's Moon",
        "Beaver Moon",
        "Christmas Moon",
    }},
    // 10 North American
    {{
        "Old Moon",
        "Snow Moon",
        "Sap Moon",
        "Grass Moon",
        "Flower Moon",
        "Rose Moon",
        "Thunder Moon",
        "Green Moon",
        "Fruit Moon",
        "Harvest Moon",
        "Hunter's Moon",
        "Cold Moon",
    }},
    // 11 Southern Hemisphere (curly apostrophes)
    {{
        "Hay Moon, Buck Moon, Thunder Moon, Mead Moon",
        "Grain Moon, Sturgeon Moon, Red Moon, Wyrt Moon, Corn Moon, Dog Moon, Barley Moon",
        "Harvest Moon, Corn Moon",
        "Harvest Moon, Hunter\u2019s Moon, Blood Moon",
        "Hunter\u2019s Moon, Beaver Moon, Frost Moon",
        "Oak Moon, Cold Moon, Long Night\u2019s Moon",
        "Wolf Moon, Old Moon, Ice Moon",
        "Snow Moon, Storm Moon, Hunger Moon, Wolf Moon",
        "Worm Moon, Lenten Moon, Crow Moon, Sugar Moon, Chaste Moon, Sap Moon",
        "Egg Moon, Fish Moon, Seed Moon, Pink Moon, Waking Moon",
        "Corn Moon, Milk Moon, Flower Moon, Hare Moon",
        "Strawberry Moon, Honey Moon, Rose Moon",
    }},
    // 12 South African
    {{
        "Thunder Moon",
        "Grain Moon",
        "Harvest Moon",
        "Hunter's Moon",
        "Fell Moon",
        "Cold Moon",
        "Old Moon",
        "Hunger Moon",
        "Storm Moon",
        "Seed Moon",
        "Flower Moon",
        "Fruit Moon",
    }},
    // 13 Chinese
    {{
        "Holiday Moon",
        "Budding Moon",
        "Sleepy Moon",
        "Peony Moon",
        "Dragon Moon",
        "Lotus Moon",
        "Hungry Ghost Moon",
        "Harvest Moon",
        "Chrysanthemum Moon",
        "Kindly Moon",
        "White Moon",
        "Bitter Moon",
    }},
}};

}  // namespace

// Takes a tradition code and a 1-based month. The table's own size, not a fixed count, decides
// which codes are valid, so adding a row widens the accepted range without touching the check.
// Example: area 12, month 3 gives row 12, column 2, "Harvest Moon".
std::string fullMoonNameFor(std::int64_t area, std::int64_t month) {
  // Every out-of-range input gives "" rather than throwing: area -1, area 14 (14 >= size 14),
  // month 0 or month 13. The area test runs before the size_t cast below, so a negative area never
  // reaches the cast, where it would wrap to a huge index.
  if (area < 0 || area >= static_cast<std::int64_t>(kFullMoonNames.size()) || month < 1 || month > 12) return "";
  // Months are 1-based, so month - 1 picks the column: month 1 is index 0 and month 12 is index
  // 11. Example: area 11, month 1 returns "Hay Moon, Buck Moon, Thunder Moon, Mead Moon", a
  // comma-joined list rather than one name; callers get whatever text the row holds.
  return std::string(kFullMoonNames[static_cast<std::size_t>(area)][static_cast<std::size_t>(month - 1)]);
}

}  // namespace tidewatch
