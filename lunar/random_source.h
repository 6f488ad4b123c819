#pragma once
// The random source behind every random choice of the lore: one generator per
// thread, seeded from the system unless a test seeds it.

#include <cstdint>

namespace tidewatch {

// A uniform integer from the closed range [lower, upper].
std::int64_t randomInRange(std::int64_t lower, std::int64_t upper);

// Makes the draws of this thread repeatable.
void seedRandomSource(std::uint64_t seed);

}  // namespace tidewatch
