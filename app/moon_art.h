#pragma once
// Our own pictures of the moon, drawn in code from fixed numbers: the full
// moon (highlands, maria, a few rayed craters, a soft limb) and the same moon
// unlit, dark and faintly blue so it still reads beside the lit part. Both fill
// their square with the disc and are transparent outside it. Called on the
// main thread; drawing them takes tens of milliseconds (several times that on
// a screen of high pixel density), so the program has them drawn on a worker
// thread and shows the moon once they are there.

#include <QColor>
#include <QImage>
#include <QObject>
#include <optional>

#include "lunar/color.h"

namespace tidewatch {

enum class MoonArt { newMoon, fullMoon };

// The picture `pixels` square (device pixels, pixel ratio 1). Drawn once per
// kind and size, then served from a small cache.
QImage moonArt(MoonArt art, int pixels);

// Forgets every drawn picture (the next call draws again).
void clearMoonArtCache();

// Whether pictures are drawn on a worker thread when first asked for (the
// program), or at once (the default, for tools and tests).
void setMoonArtOffThread(bool offThread);

// Starts drawing both pictures of that size on a worker thread, unless they
// are drawn or being drawn.
void drawMoonArtSoon(int pixels);

// The picture when it is drawn, also when the worker finished it and the main
// thread has not heard yet. Otherwise, while pictures are drawn off the
// thread, nothing: its drawing is started, and moonArtDrawn() tells when it is
// there; else it is drawn now.
std::optional<QImage> moonArtIfDrawn(MoonArt art, int pixels);

class MoonArtDrawn : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
 signals:
  // Both pictures of that size are drawn (main thread); not told when a
  // picture took them before the notice came.
  void drawn(int pixels);
};
MoonArtDrawn& moonArtDrawn();

// A report colour as a tint: components clamped to 0..1, NaN as 0.
QColor tintColor(const Color& color);

// Each colour channel multiplied by the tint's; alpha is the image's own, so
// what was transparent stays transparent.
QImage multiplyColor(const QImage& image, const QColor& tint);

}  // namespace tidewatch
