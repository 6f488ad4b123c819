#pragma once
// The lit part of the moon's disc as a fillable outline. The lit part always
// lies on the left: the left half disc, less or more the lens between the
// vertical diameter and a circular terminator. Mirroring and tilting are the
// picture's business.

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

namespace tidewatch {

// An angle held in radians. y grows downward, so a positive angle turns from
// +x towards +y: clockwise on screen.
class Angle {
 public:
  static constexpr Angle fromDegrees(double degrees) { return Angle(degrees * kPi / 180); }
  // Towards the top of a rectangle (-90 degrees) and towards its bottom (+90).
  static constexpr Angle north() { return fromDegrees(-90); }
  static constexpr Angle south() { return fromDegrees(90); }

  constexpr double inDegrees() const { return radians_ * 180 / kPi; }
  constexpr double radians() const { return radians_; }
  double cos() const;
  double tan() const;

 private:
  static constexpr double kPi = 3.14159265358979323846;
  constexpr explicit Angle(double radians) : radians_(radians) {}
  double radians_;
};

// (midX, midY) of a rectangle, and half its shorter side.
QPointF center(const QRectF& rect);
double radius(const QRectF& rect);

// The shape: a lit fraction 0 (nothing) to 1 (the whole disc); values below 0
// draw as 0, above 1 as 1, and NaN as the half disc.
struct drawMoon {
  double percentFullMoon = 0;

  // The closed outline of the lit part of the disc inscribed in `rect`
  // (centred, radius half the shorter side). Empty when nothing is lit or the
  // rectangle has no area.
  QPainterPath path(const QRectF& rect) const;
};

}  // namespace tidewatch
