#include "lunar/month_events.h"

#include <random>

namespace tidewatch {

Uuid Uuid::random() {
  // Not the seedable lore source: ids must stay unique even when a test replays draws.
  thread_local std::mt19937_64 gen{[] {
    std::random_device rd;
    return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
  }()};
  Uuid u;
  for (std::size_t i = 0; i < u.bytes.size(); i += 8) {
    const std::uint64_t r = gen();
    for (std::size_t j = 0; j < 8; ++j) u.bytes[i + j] = static_cast<std::uint8_t>(r >> (8 * j));
  }
  u.bytes[6] = static_cast<std::uint8_t>((u.bytes[6] & 0x0F) | 0x40);  // version 4
  u.bytes[8] = static_cast<std::uint8_t>((u.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return u;
}

std::string Uuid::toString() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string s(2 * bytes.size() + 4, '-');
  std::size_t at = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) ++at;  // past a dash
    s[at++] = kDigits[bytes[i] >> 4];
    s[at++] = kDigits[bytes[i] & 0x0F];
  }
  return s;
}

std::string shownLabel(const monthEventsStruct& event) {
  std::string shown = event.description;
  bool wordStart = true;
  for (char& c : shown) {
    // The labels are ASCII; a byte of a longer character is left alone.
    if (wordStart && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    wordStart = c == ' ';
  }
  return shown;
}

std::vector<monthEventsStruct>& monthEvents() {
  static std::vector<monthEventsStruct> events;
  return events;
}

}  // namespace tidewatch
