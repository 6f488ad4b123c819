#pragma once
// Qt 6.4's raster engine hands every fill of 96 rows or more that the UI
// thread makes to the global thread pool, in pieces, and waits for them; on a
// busy machine waking the pool costs more than the fill. The column's scroll
// bar is as tall as the window, so its groove, lines and handle went to the
// pool at every paint. This style draws a vertical scroll bar of the style it
// wraps band by band into a short image, where every fill stays on the
// painting thread, and copies the bands into place: the same pixels.

#include <QImage>
#include <QProxyStyle>

namespace tidewatch {

class ScrollBarBands : public QProxyStyle {
 public:
  // Fewer device rows than a fill the raster engine hands to its pool.
  static constexpr int kBandRows = 95;

  // Wraps `base` (owned), for the widgets it is set on.
  explicit ScrollBarBands(QStyle* base);

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;

 private:
  mutable QImage band_;
};

}  // namespace tidewatch
