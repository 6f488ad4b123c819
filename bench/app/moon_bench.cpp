// Figures for the drawn moon: the lit-part outline, a frame of the picture
// with its art ready (the look unchanged, so the picture drawn for it is
// copied; or a new look, drawn apart first), and the first frame that has to
// draw the art.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "app/moon_art.h"
#include "app/moon_picture.h"
#include "app/moon_shape.h"

namespace tidewatch {
namespace {

void BM_DrawMoonPath(benchmark::State& state) {
  const QRectF rect(0, 0, 256, 256);
  double p = 0.3;
  for (auto _ : state) {
    QPainterPath path = drawMoon{p}.path(rect);
    benchmark::DoNotOptimize(path);
  }
}
BENCHMARK(BM_DrawMoonPath);

// Everything a frame does: tint, mask, mirror and tilt.
MoonPicture::Look busyLook() { return {256, QColor::fromRgbF(1, 0.8f, 0.6f), 37, 180, 23}; }

QImage frameFor(qreal dpr) {
  QImage frame(qRound(360 * dpr), qRound(256 * dpr), QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(dpr);
  return frame;
}

void paintFrame(MoonPicture& picture, QImage& frame, qreal dpr) {
  frame.fill(Qt::transparent);
  QPainter painter(&frame);
  picture.paint(painter, QRectF(0, 0, 360, 256), dpr);
}

// Argument: device pixel ratio in tenths.
void BM_PaintPicture(benchmark::State& state) {
  const qreal dpr = state.range(0) / 10.0;
  MoonPicture picture;
  picture.setLook(busyLook());
  QImage frame = frameFor(dpr);
  paintFrame(picture, frame, dpr);  // art drawn and tinted once, before timing
  for (auto _ : state) paintFrame(picture, frame, dpr);
}
BENCHMARK(BM_PaintPicture)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

// A new look each frame, as after a day step: the picture is drawn anew.
void BM_PaintNewLook(benchmark::State& state) {
  const qreal dpr = state.range(0) / 10.0;
  MoonPicture picture;
  MoonPicture::Look look = busyLook();
  picture.setLook(look);
  QImage frame = frameFor(dpr);
  paintFrame(picture, frame, dpr);
  for (auto _ : state) {
    look.percentLit = look.percentLit == 37 ? 38 : 37;
    picture.setLook(look);
    paintFrame(picture, frame, dpr);
  }
}
BENCHMARK(BM_PaintNewLook)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_FirstPaint(benchmark::State& state) {
  const qreal dpr = state.range(0) / 10.0;
  QImage frame = frameFor(dpr);
  for (auto _ : state) {
    clearMoonArtCache();
    MoonPicture picture;
    picture.setLook(busyLook());
    paintFrame(picture, frame, dpr);
  }
}
BENCHMARK(BM_FirstPaint)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tidewatch
