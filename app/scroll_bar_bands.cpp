/*
 * Draws a tall vertical scroll bar band by band through one reused image, so each fill the wrapped
 * style makes stays under the rows the raster engine sends to its pool; other controls and painter
 * states go straight to the wrapped style.
 */
#include "app/scroll_bar_bands.h"

#include <QPainter>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>

#include "app/device_pixels.h"

namespace tidewatch {

ScrollBarBands::ScrollBarBands(QStyle* base) : QProxyStyle(base) {}

void ScrollBarBands::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                        const QWidget* widget) const {
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  const QTransform device = painter->deviceTransform();
  // Fractional ratios, and scales above kBandRows whose band would be zero rows tall, take the
  // plain path below.
  const int scale = static_cast<int>(std::lround(device.m22()));
  const QRect area = option->rect;
  // A band lands on whole device pixels only at a whole pixel ratio.
  if (control != CC_ScrollBar || bar == nullptr || bar->orientation != Qt::Vertical || !mapsOntoWholePixels(device) ||
      device.m22() != scale || scale > kBandRows || area.height() * scale < 96 || painter->hasClipping() ||
      painter->compositionMode() != QPainter::CompositionMode_SourceOver || painter->opacity() != 1.0) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  const int bandHeight = kBandRows / scale;  // logical rows
  const QSize bandSize(area.width() * scale, bandHeight * scale);
  if (band_.size() != bandSize) band_ = QImage(bandSize, QImage::Format_ARGB32_Premultiplied);
  band_.setDevicePixelRatio(scale);
  for (int top = area.top(); top <= area.bottom(); top += bandHeight) {
    // At scale 2 a band is 47 logical rows, 94 device rows; a bar 200 rows tall takes bands at 0,
    // 47, 94, 141 and 188, the last only 12 rows.
    const int rows = std::min(bandHeight, area.bottom() + 1 - top);
    band_.fill(Qt::transparent);
    {
      QPainter bandPainter(&band_);
      bandPainter.setRenderHints(painter->renderHints());
      bandPainter.setFont(painter->font());
      bandPainter.translate(-area.left(), -top);
      QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
    }
    painter->drawImage(QPoint(area.left(), top), band_, QRect(0, 0, bandSize.width(), rows * scale));
  }
}

}  // namespace tidewatch
