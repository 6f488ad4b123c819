#pragma once
// A vertically scrolling column that can be pulled down at its top, as a
// touch screen would: scrolling on upwards past the top (wheel or trackpad),
// or dragging the content down with the mouse, past a threshold.

#include <QScrollArea>

namespace tidewatch {

class PullToRefreshArea : public QScrollArea {
  Q_OBJECT
 public:
  // Wheel travel past the top, in eighths of a degree: three notches of a mouse wheel.
  static constexpr int kWheelThreshold = 360;
  // Mouse drag down from the top, in logical pixels.
  static constexpr int kDragThreshold = 80;

  explicit PullToRefreshArea(QWidget* parent = nullptr);

  // Never narrower than the content: the column only scrolls down, so what
  // does not fit sideways would be cut off.
  QSize minimumSizeHint() const override;

 signals:
  // Once per pull.
  void pulled();

 protected:
  bool viewportEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool atTop() const;

  int overscroll_ = 0;
  int dragStart_ = -1;  // y of the press, -1 while no drag began at the top
  bool dragFired_ = false;
};

}  // namespace tidewatch
