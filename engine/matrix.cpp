/*
 * A 3×3 matrix held row-major in nine optional entries: construction, rotations, products, sums
 * and a text form. An empty entry makes get throw nilValueInCollection, so transpose and both
 * products fail on it, while scaling and the entry-wise sums carry the gap into the result.
 * Out-of-range indices throw illegalArgumentError in get and set alike.
 */
#include "engine/matrix.h"

#include <cmath>
#include <iostream>

#include "engine/skyreckon_error.h"
#include "engine/vector.h"
#include "platform/foundation/formatters.h"

namespace Skyreckon {
namespace {

// Rows and columns are 0-based, 0 to 2 inclusive.
bool inRange(int row, int col) { return row >= 0 && row <= 2 && col >= 0 && col <= 2; }

std::string rangeMessage(int row, int col) {
  return "Row/column out of range: " + std::to_string(row) + ":" + std::to_string(col);
}

// An entry absent in either operand stays absent.
Matrix entryWise(const Matrix& a, const Matrix& b, double (*op)(double, double)) {
  Matrix r;
  for (std::size_t i = 0; i < 9; ++i)
    if (a.mx[i] && b.mx[i]) r.mx[i] = op(*a.mx[i], *b.mx[i]);
  return r;
}

}  // namespace

Matrix::Matrix(std::initializer_list<double> values) {
  // Any count but nine throws, so a matrix built from a list has all nine entries set, row by row.
  if (values.size() != 9) throw SkyreckonError::illegalArgumentError("Requires 9 values");
  std::size_t i = 0;
  for (double v : values) mx[i++] = v;
}

Matrix Matrix::identity() { return {1, 0, 0, 0, 1, 0, 0, 0, 1}; }

Matrix Matrix::rotateX(double a) {
  const double c = std::cos(a), s = std::sin(a);
  // Example: rotateX(π/2) has c = 0 and s = 1, and maps (0, 1, 0) to (0, 0, -1).
  return {1, 0, 0, 0, c, s, 0, -s, c};
}

Matrix Matrix::rotateY(double a) {
  const double c = std::cos(a), s = std::sin(a);
  return {c, 0, -s, 0, 1, 0, s, 0, c};
}

Matrix Matrix::rotateZ(double a) {
  const double c = std::cos(a), s = std::sin(a);
  return {c, s, 0, -s, c, 0, 0, 0, 1};
}

double Matrix::get(int row, int col) const {
  if (!inRange(row, col)) {
    const std::string message = rangeMessage(row, col);
    std::cout << message << std::endl;
    throw SkyreckonError::illegalArgumentError(message);
  }
  // Entry (row, col) sits at row * 3 + col, so (1, 2) is index 5.
  const auto& v = mx[static_cast<std::size_t>(row * 3 + col)];
  if (!v) throw SkyreckonError::nilValueInCollection("The retrieved value is nil.");
  return *v;
}

void Matrix::set(int row, int col, double value) {
  if (!inRange(row, col)) throw SkyreckonError::illegalArgumentError(rangeMessage(row, col));
  mx[static_cast<std::size_t>(row * 3 + col)] = value;
}

Matrix Matrix::transpose() const {
  Matrix r;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) r.set(row, col, get(col, row));
  return r;
}

Matrix Matrix::multiply(const Matrix& m) const {
  Matrix r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double sum = 0;
      // Row-by-column product; get throws on an empty entry in either operand.
      for (int k = 0; k < 3; ++k) sum += get(i, k) * m.get(k, j);
      r.set(i, j, sum);
    }
  }
  return r;
}

Vector Matrix::multiply(const Vector& v) const {
  // The vector is read as a column, so row i of the result is row i of this matrix dotted with it.
  const double in[3] = {v.x(), v.y(), v.z()};
  std::array<std::optional<double>, 3> sums;
  for (int i = 0; i < 3; ++i) {
    double sum = 0;
    for (int j = 0; j < 3; ++j) sum += get(i, j) * in[j];
    sums[static_cast<std::size_t>(i)] = sum;
  }
  if (!sums[0] || !sums[1] || !sums[2])
    throw SkyreckonError::nilValueInCollection(
        "Vector Multiplication failed; result does not contain 3 non-nil values.");
  return Vector(*sums[0], *sums[1], *sums[2]);
}

Matrix Matrix::multiply(double s) const {
  Matrix r;
  for (std::size_t i = 0; i < 9; ++i)
    if (mx[i]) r.mx[i] = *mx[i] * s;
  return r;
}

// Negation is scaling by -1, so empty entries stay empty here too.
Matrix Matrix::negate() const { return multiply(-1.0); }

Matrix Matrix::add(const Matrix& m) const {
  return entryWise(*this, m, [](double a, double b) { return a + b; });
}

Matrix Matrix::subtract(const Matrix& m) const {
  return entryWise(*this, m, [](double a, double b) { return a - b; });
}

std::string Matrix::description() const {
  std::string out = "[";
  for (std::size_t i = 0; i < 9; ++i) {
    if (i) out += ", ";
    // Empty entries print as nil, so the text always shows nine slots.
    out += mx[i] ? tidewatch::platform::shortestText(*mx[i]) : "nil";
  }
  return out + "]";
}

}  // namespace Skyreckon
