#pragma once
// Our own pictures of the moon, drawn in code from fixed numbers: the full
// moon (highlands, maria, a few rayed craters, a soft limb) and the same moon
// unlit, dark and faintly blue so it still reads beside the lit part. Both fill
// their square with the disc and are transparent outside it. Main thread only.

#include <QColor>
#include <QImage>

#include "lunar/color.h"

namespace tidewatch {

enum class MoonArt { newMoon, fullMoon };

// The picture `pixels` square (device pixels, pixel ratio 1). Drawn once per
// kind and size, then served from a small cache.
QImage moonArt(MoonArt art, int pixels);

// Forgets every drawn picture (the next call draws again).
void clearMoonArtCache();

// A report colour as a tint: components clamped to 0..1, NaN as 0.
QColor tintColor(const Color& color);

// Each colour channel multiplied by the tint's; alpha is the image's own, so
// what was transparent stays transparent.
QImage multiplyColor(const QImage& image, const QColor& tint);

}  // namespace tidewatch
