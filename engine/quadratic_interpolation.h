#pragma once
// The parabola through (-1, yMinus), (0, y0), (+1, yPlus): vertex and roots.

namespace Skyreckon {

class QuadraticInterpolation {
 public:
  QuadraticInterpolation(double yMinus, double y0, double yPlus);

  // Abscissa of the vertex, in sample steps from the middle sample.
  double xe() const { return xe_; }
  double ye() const { return ye_; }
  // Roots within [-1, 1], 0 to 2.
  int numberOfRoots() const { return numberOfRoots_; }
  bool isMaximum() const { return isMaximum_; }
  // The lower raw root, or the upper one when the lower lies below -1.
  double root1() const { return root1_ < -1.0 ? root2_ : root1_; }
  double root2() const { return root2_; }

 private:
  double xe_;
  double ye_;
  int numberOfRoots_ = 0;
  bool isMaximum_;
  double root1_;  // NaN when there is none
  double root2_;
};

}  // namespace Skyreckon
