#pragma once
// Contrast as the eye meets it: the ratio of relative luminances (the one
// readability guidelines ask 4.5:1 of for text and 3:1 of for a focus ring),
// measured on drawn pixels.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>

namespace tidewatch::testing {

inline double luminance(const QColor& c) {
  const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

inline double contrast(const QColor& a, const QColor& b) {
  const double x = luminance(a) + 0.05;
  const double y = luminance(b) + 0.05;
  return std::max(x, y) / std::min(x, y);
}

// The commonest colour in `area` of `picture`: what a text there stands on.
inline QColor backgroundOf(const QImage& picture, const QRect& area) {
  QHash<QRgb, int> counts;
  const QRect inside = area & picture.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[picture.pixel(x, y) | 0xff000000u];
  }
  QRgb commonest = 0;
  int most = -1;
  for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
    if (it.value() > most) {
      most = it.value();
      commonest = it.key();
    }
  }
  return QColor::fromRgb(commonest);
}

// The pixel of `area` that stands out most from `background`: the ink of a
// text or a ring drawn there, where it covers a whole pixel.
inline QColor inkOf(const QImage& picture, const QRect& area, const QColor& background) {
  QColor ink = background;
  double best = 1;
  const QRect inside = area & picture.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QColor pixel = QColor::fromRgb(picture.pixel(x, y));
      if (const double c = contrast(pixel, background); c > best) {
        best = c;
        ink = pixel;
      }
    }
  }
  return ink;
}

// The contrast of the text drawn in `area` against what it stands on.
inline double textContrast(const QImage& picture, const QRect& area) {
  const QColor background = backgroundOf(picture, area);
  return contrast(inkOf(picture, area, background), background);
}

// How many pixels changed between `before` and `after` (pictures of one
// place) by a contrast of at least `ratio`: the part of a ring drawn in
// `after` that reads against what it is drawn over.
inline int pixelsChangedBy(const QImage& before, const QImage& after, double ratio) {
  int count = 0;
  for (int y = 0; y < std::min(before.height(), after.height()); ++y) {
    for (int x = 0; x < std::min(before.width(), after.width()); ++x) {
      count += contrast(QColor::fromRgb(before.pixel(x, y)), QColor::fromRgb(after.pixel(x, y))) >= ratio;
    }
  }
  return count;
}

}  // namespace tidewatch::testing
