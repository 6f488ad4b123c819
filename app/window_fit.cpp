#include "app/window_fit.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace tidewatch {

void fitIntoScreen(QWidget& window) {
  const QScreen* shownOn = window.screen();
  if (shownOn == nullptr) return;
  const QRect available = shownOn->availableGeometry();
  const QRect inner = window.geometry();
  const QRect outer = window.frameGeometry();
  const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                       outer.bottom() - inner.bottom());
  window.resize(window.size().boundedTo(available.size().shrunkBy(frame)));
  QRect placed = window.frameGeometry();
  placed.moveLeft(std::max(available.left(), std::min(placed.left(), available.right() - placed.width() + 1)));
  placed.moveTop(std::max(available.top(), std::min(placed.top(), available.bottom() - placed.height() + 1)));
  if (placed.topLeft() != window.pos()) window.move(placed.topLeft());
}

}  // namespace tidewatch
