/*
 * Fits a top-level window into its screen's available area. The frame's width at each side is the
 * gap between geometry() and frameGeometry(), and the client size is capped at the available size
 * less that frame. fitIntoScreen then clamps the frame's top-left so the whole frame lies inside
 * the area, while fitSizeIntoScreen only resizes.
 */
#include "app/window_fit.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace tidewatch {

namespace {

// The frame's width at each side, as far as it is known.
QMargins frameOf(const QWidget& window) {
  const QRect inner = window.geometry();
  const QRect outer = window.frameGeometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

QSize fittedSize(const QWidget& window, const QScreen& screen) {
  return window.size().boundedTo(screen.availableGeometry().size().shrunkBy(frameOf(window)));
}

}  // namespace

void fitIntoScreen(QWidget& window) {
  const QScreen* shownOn = window.screen();
  if (shownOn == nullptr) return;
  const QRect available = shownOn->availableGeometry();
  window.resize(fittedSize(window, *shownOn));
  QRect placed = window.frameGeometry();
  // The +1 is needed because QRect::right() is left+width-1: with an available area of 0..1919 and
  // a width of 800, the left edge may go no further than 1120, which puts the right edge on 1919.
  // The outer max is applied last, so the left edge stays visible.
  placed.moveLeft(std::max(available.left(), std::min(placed.left(), available.right() - placed.width() + 1)));
  placed.moveTop(std::max(available.top(), std::min(placed.top(), available.bottom() - placed.height() + 1)));
  // Only a changed position leads to a move call.
  if (placed.topLeft() != window.pos()) window.move(placed.topLeft());
}

void fitSizeIntoScreen(QWidget& window) {
  const QScreen* shownOn = window.screen();
  if (shownOn == nullptr) return;
  const QSize fitted = fittedSize(window, *shownOn);
  if (fitted != window.size()) window.resize(fitted);
}

}  // namespace tidewatch
