#pragma once
// A 3-vector with a lazily filled polar form (phi from the x axis in the x-y
// plane, theta the elevation from it, r the length).

#include <optional>
#include <string>
#include <vector>

namespace Skyreckon {

class Vector {
 public:
  Vector(double x, double y, double z) : x_(x), y_(y), z_(z) {}
  // Exactly three values, else illegalArgumentError.
  explicit Vector(const std::vector<double>& values);

  // The cache keeps phi, theta and r exactly as given, not normalised.
  static Vector ofPolar(double phi, double theta, double r = 1.0);

  double x() const { return x_; }
  double y() const { return y_; }
  double z() const { return z_; }

  // phi in [0, 2 pi) unless preset by ofPolar.
  double getPhi() const;
  double getTheta() const;
  double getR() const;

  Vector add(const Vector& v) const { return {x_ + v.x_, y_ + v.y_, z_ + v.z_}; }
  Vector subtract(const Vector& v) const { return {x_ - v.x_, y_ - v.y_, z_ - v.z_}; }
  // Component by component.
  Vector multiply(const Vector& v) const { return {x_ * v.x_, y_ * v.y_, z_ * v.z_}; }
  Vector negate() const { return {-x_, -y_, -z_}; }
  Vector cross(const Vector& v) const { return {y_ * v.z_ - z_ * v.y_, z_ * v.x_ - x_ * v.z_, x_ * v.y_ - y_ * v.x_}; }
  double dot(const Vector& v) const { return x_ * v.x_ + y_ * v.y_ + z_ * v.z_; }
  double norm() const;

  // Compares the components only, never the cache.
  bool operator==(const Vector& v) const { return x_ == v.x_ && y_ == v.y_ && z_ == v.z_; }

  std::string description() const;

 private:
  double x_, y_, z_;
  mutable std::optional<double> phi_, theta_, r_;
};

}  // namespace Skyreckon
