#include "app/pull_to_refresh.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleFactory>
#include <QWheelEvent>
#include <algorithm>

#include "app/scroll_bar_bands.h"

namespace tidewatch {

PullToRefreshArea::PullToRefreshArea(QWidget* parent) : QScrollArea(parent) {
  setObjectName("column");
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Tab goes to the controls in the column, which scrolls to the one it
  // reaches; the paging keys reach it from them (MainScreen::keyPressEvent).
  setFocusPolicy(Qt::NoFocus);
  // The bar is as tall as the window: drawn in bands, its fills stay on the
  // UI thread (scroll_bar_bands.h). Made after the bar, the style goes after it.
  auto* bands = new ScrollBarBands(QStyleFactory::create(QApplication::style()->name()));
  bands->setParent(this);
  verticalScrollBar()->setStyle(bands);
}

QSize PullToRefreshArea::minimumSizeHint() const {
  QSize hint = QScrollArea::minimumSizeHint();
  if (const QWidget* content = widget()) {
    const int needed = content->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    hint.setWidth(std::max(hint.width(), needed));
  }
  return hint;
}

// The content's layout changed, and with it perhaps its minimum width.
bool PullToRefreshArea::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
  return QScrollArea::eventFilter(watched, event);
}

bool PullToRefreshArea::atTop() const { return verticalScrollBar()->value() == verticalScrollBar()->minimum(); }

bool PullToRefreshArea::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::Wheel: {
      const auto* wheel = static_cast<QWheelEvent*>(event);
      const int up = wheel->angleDelta().y();
      // Only travel that the column can no longer take counts.
      if (up > 0 && atTop()) {
        overscroll_ += up;
        if (overscroll_ >= kWheelThreshold) {
          overscroll_ = 0;
          emit pulled();
        }
      } else if (up != 0) {
        overscroll_ = 0;
      }
      if (wheel->phase() == Qt::ScrollEnd) overscroll_ = 0;
      break;
    }
    case QEvent::MouseButtonPress: {
      const auto* press = static_cast<QMouseEvent*>(event);
      dragFired_ = false;
      dragStart_ = press->button() == Qt::LeftButton && atTop() ? qRound(press->position().y()) : -1;
      break;
    }
    case QEvent::MouseMove: {
      const auto* move = static_cast<QMouseEvent*>(event);
      if (dragStart_ >= 0 && !dragFired_ && qRound(move->position().y()) - dragStart_ >= kDragThreshold) {
        dragFired_ = true;
        emit pulled();
      }
      break;
    }
    case QEvent::MouseButtonRelease:
      dragStart_ = -1;
      break;
    default:
      break;
  }
  return QScrollArea::viewportEvent(event);
}

}  // namespace tidewatch
