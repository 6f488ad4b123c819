#pragma once
// One section of the main screen's column. It shows state; it computes no
// astronomy and changes nothing but through `toggleRequested`.

#include <QWidget>

#include "app/screen_state.h"

namespace tidewatch {

class Section : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  // Re-applies every text and visibility from the state.
  virtual void render(const ScreenState& state) = 0;
  // The column gives a section its width and asks its height for that width.
  QSize sizeHint() const override;

 signals:
  // A tap asked the screen to invert one of its flags; the screen renders again.
  void toggleRequested(tidewatch::ViewFlag flag);
};

}  // namespace tidewatch
