#include "app/scroll_bar_bands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <algorithm>
#include <memory>

namespace tidewatch {
namespace {

class ProbeBar : public QScrollBar {
 public:
  using QScrollBar::initStyleOption;
  using QScrollBar::QScrollBar;
};

struct BarCase {
  const char* name;
  int height;
  qreal ratio;
  int value;  // of 0 to 1000
  QStyle::SubControls active;
  bool sunken;
  bool enabled;
};

// A window's background, then the bar drawn by `style` where the window
// would put it.
QImage drawnBy(const QStyle& style, const QStyleOptionSlider& option, const QWidget& bar, qreal ratio) {
  const QSize window(option.rect.width() + 20, option.rect.height() + 30);
  QImage image(window * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(QColor(239, 239, 239));
  QPainter painter(&image);
  painter.translate(8, 16);
  style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar);
  return image;
}

// Within `area`, in device pixels: a widget's paint goes no further.
int largestDifference(const QImage& a, const QImage& b, const QRect& area) {
  int largest = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = area.left(); x <= area.right(); ++x) {
      largest = std::max({largest, std::abs(qRed(ra[x]) - qRed(rb[x])), std::abs(qGreen(ra[x]) - qGreen(rb[x])),
                          std::abs(qBlue(ra[x]) - qBlue(rb[x])), std::abs(qAlpha(ra[x]) - qAlpha(rb[x]))});
    }
  }
  return largest;
}

// The bar drawn in bands is the bar the wrapped style draws, in every state a
// user meets, at whole pixel ratios and across band edges; a band out of
// place or a fill cut at a band's edge would differ by far more than a level.
TEST(ScrollBarBands, DrawsTheSamePixelsAsTheStyleItWraps) {
  const BarCase cases[] = {
      {"tall, at the top", 781, 1.0, 0, QStyle::SC_None, false, true},
      {"tall, handle pressed in the middle", 781, 1.0, 500, QStyle::SC_ScrollBarSlider, true, true},
      {"tall, arrow hovered, at the end", 700, 1.0, 1000, QStyle::SC_ScrollBarAddLine, false, true},
      {"tall, disabled", 640, 1.0, 250, QStyle::SC_None, false, false},
      {"doubled pixels", 781, 2.0, 300, QStyle::SC_ScrollBarSlider, false, true},
      {"a ratio of one and a half, drawn whole", 781, 1.5, 300, QStyle::SC_None, false, true},
      {"exactly one band", ScrollBarBands::kBandRows, 1.0, 100, QStyle::SC_None, false, true},
      {"short, drawn whole", 60, 1.0, 100, QStyle::SC_None, false, true},
  };
  const std::unique_ptr<QStyle> plain(QStyleFactory::create("Fusion"));
  const ScrollBarBands banded(QStyleFactory::create("Fusion"));
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProbeBar bar(Qt::Vertical);
    bar.setRange(0, 1000);
    bar.setPageStep(180);
    bar.setValue(c.value);
    bar.setEnabled(c.enabled);
    bar.resize(bar.sizeHint().width(), c.height);
    QStyleOptionSlider option;
    bar.initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = c.active;
    if (c.sunken) option.state |= QStyle::State_Sunken;
    const QImage expected = drawnBy(*plain, option, bar, c.ratio);
    const QRect barPixels(QPoint(8, 16) * c.ratio, option.rect.size() * c.ratio);
    EXPECT_LE(largestDifference(drawnBy(banded, option, bar, c.ratio), expected, barPixels), 0);
  }
}

// A turned painter puts no band on whole pixels: the bar is drawn whole, as before.
TEST(ScrollBarBands, ATurnedPainterGetsTheWholeBar) {
  const std::unique_ptr<QStyle> plain(QStyleFactory::create("Fusion"));
  const ScrollBarBands banded(QStyleFactory::create("Fusion"));
  ProbeBar bar(Qt::Vertical);
  bar.setRange(0, 100);
  bar.resize(bar.sizeHint().width(), 400);
  QStyleOptionSlider option;
  bar.initStyleOption(&option);
  option.subControls = QStyle::SC_All;
  const auto draw = [&](const QStyle& style) {
    QImage image(500, 500, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(250, 40);
    painter.rotate(17);
    style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar);
    return image;
  };
  EXPECT_EQ(draw(banded), draw(*plain));
}

}  // namespace
}  // namespace tidewatch
