#pragma once
// The day-count text, the new-moon texts and the warning and reassurance
// messages, chosen through the seedable random source.

#include <cstdint>
#include <string>
#include <string_view>

namespace tidewatch {

// Shown under the new moon's headings; neither ends with a full stop.
extern const std::string_view newMoonScientifically;
extern const std::string_view newMoonSpiritually;

// "1 day", "0 days", "-1 days".
std::string strDays(std::int64_t n);

// One of eight warnings, uniformly.
std::string randomEvilMessage();
// One of three reassurances; "Nothing out of the ordinary to worry about" half of the time.
std::string randomGoodMessage();

}  // namespace tidewatch
