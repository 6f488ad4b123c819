#pragma once
// A 3x3 matrix, row-major; an entry is absent only in a matrix still being filled.

#include <array>
#include <initializer_list>
#include <optional>
#include <string>

namespace Skyreckon {

class Vector;

class Matrix {
 public:
  // Nine absent entries.
  Matrix() = default;
  // Exactly nine values, row by row, else illegalArgumentError.
  Matrix(std::initializer_list<double> values);

  static Matrix identity();
  // These rotate the frame by a, not the vector.
  static Matrix rotateX(double a);
  static Matrix rotateY(double a);
  static Matrix rotateZ(double a);

  // Throws for an index outside 0..2 (after printing the message) or an absent entry.
  double get(int row, int col) const;

  Matrix transpose() const;
  Matrix multiply(const Matrix& m) const;
  Vector multiply(const Vector& v) const;
  // Entry by entry; an absent entry stays absent.
  Matrix multiply(double s) const;
  Matrix negate() const;
  Matrix add(const Matrix& m) const;
  Matrix subtract(const Matrix& m) const;

  bool operator==(const Matrix& m) const { return mx == m.mx; }

  std::string description() const;

  std::array<std::optional<double>, 9> mx;

 private:
  void set(int row, int col, double value);
};

}  // namespace Skyreckon
