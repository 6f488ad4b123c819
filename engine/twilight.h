/*
 * Defines the altitudes against which the sun's rise and set are measured. Each Twilight pairs an
 * angle in degrees with an optional limb factor. When the factor is present, SunTimesBuilder also
 * corrects for refraction, parallax and the sun's radius; when it is absent, the sun's centre is
 * compared with the bare angle. The named constants are constexpr, compare with ==, are gathered
 * in values, and hash through the std::hash specialisation below.
 */
#pragma once
// The sun's altitude that counts as rise and set.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

#include "engine/extended_math.h"

namespace Skyreckon {

class Twilight {
 public:
  // Degrees; position is the limb factor (1 upper limb, -1 lower limb), absent
  // for the sun's geometric centre with no refraction, parallax or radius.
  constexpr explicit Twilight(double angle, std::optional<double> position = std::nullopt)
      : angle_(angle), position_(position) {}

  constexpr double angle() const { return angle_; }
  constexpr std::optional<double> position() const { return position_; }
  constexpr double angleRad() const { return ExtendedMath::toRadians(angle_); }
  // Among the named constants, only visual and visualLower carry a limb factor.
  constexpr bool isTopocentric() const { return position_.has_value(); }

  constexpr bool operator==(const Twilight&) const = default;

  static const Twilight visual;
  static const Twilight visualLower;
  static const Twilight horizon;
  static const Twilight civil;
  static const Twilight nautical;
  static const Twilight astronomical;
  static const Twilight goldenHour;
  static const Twilight blueHour;
  static const Twilight nightHour;
  static const std::array<Twilight, 9> values;

 private:
  double angle_;
  std::optional<double> position_;
};

// All three stand at angle 0: factor 1 puts the upper limb on the horizon, -1 the lower limb, and
// horizon uses the bare centre.
inline constexpr Twilight Twilight::visual{0, 1.0};
inline constexpr Twilight Twilight::visualLower{0, -1.0};
inline constexpr Twilight Twilight::horizon{0};
inline constexpr Twilight Twilight::civil{-6};
inline constexpr Twilight Twilight::nautical{-12};
inline constexpr Twilight Twilight::astronomical{-18};
// goldenHour is the only named angle above the horizon.
inline constexpr Twilight Twilight::goldenHour{6};
inline constexpr Twilight Twilight::blueHour{-4};
inline constexpr Twilight Twilight::nightHour{-8};
// The nine named constants, in declaration order.
inline constexpr std::array<Twilight, 9> Twilight::values{
    Twilight::visual,       Twilight::visualLower, Twilight::horizon,  Twilight::civil,    Twilight::nautical,
    Twilight::astronomical, Twilight::goldenHour,  Twilight::blueHour, Twilight::nightHour};

}  // namespace Skyreckon

template <>
struct std::hash<Skyreckon::Twilight> {
  std::size_t operator()(const Skyreckon::Twilight& t) const noexcept {
    const std::size_t h = std::hash<double>{}(t.angle());
    // Combines the angle's hash and the position's hash with shifts and a fixed constant. Equal
    // Twilights match in both fields, so they hash alike.
    return h ^ (std::hash<std::optional<double>>{}(t.position()) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
  }
};
