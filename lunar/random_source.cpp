/*
 * Draws uniform integers from one std::mt19937_64 per thread, seeded from std::random_device on
 * first use and reseeded by seedRandomSource.
 */
#include "lunar/random_source.h"

#include <random>

namespace tidewatch {
namespace {

std::mt19937_64& generator() {
  thread_local std::mt19937_64 gen{std::random_device{}()};
  return gen;
}

}  // namespace

std::int64_t randomInRange(std::int64_t lower, std::int64_t upper) {
  // Requires lower <= upper.
  return std::uniform_int_distribution<std::int64_t>(lower, upper)(generator());
}

void seedRandomSource(std::uint64_t seed) { generator().seed(seed); }

}  // namespace tidewatch
