#pragma once
// A colour as red, green, blue and alpha in extended sRGB: components are kept
// as computed, so darkening can leave one below 0.

namespace tidewatch {

struct Color {
  double red = 1, green = 1, blue = 1, alpha = 1;

  // Red, green and blue raised by percentage / 100, capped at 1 (no lower bound); alpha kept.
  Color adjust(double percentage = 30) const;
  // adjust by |percentage| / by -|percentage|: the sign of the argument does not matter.
  Color lighter(double percentage = 30) const;
  Color darker(double percentage = 30) const;

  bool operator==(const Color&) const = default;
};

// The standard named colours (their CSS values).
namespace colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color pink{1, 192.0 / 255, 203.0 / 255, 1};
inline constexpr Color red{1, 0, 0, 1};
inline constexpr Color yellow{1, 1, 0, 1};
inline constexpr Color orange{1, 165.0 / 255, 0, 1};
inline constexpr Color blue{0, 0, 1, 1};
}  // namespace colors

}  // namespace tidewatch
