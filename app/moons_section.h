#pragma once
// The third section: the next and last full moon and new moon. Always shown.

#include "app/section.h"

class QLabel;

namespace tidewatch {

class MoonsSection : public Section {
  Q_OBJECT
 public:
  explicit MoonsSection(QWidget* parent = nullptr);
  void render(const ScreenState& state) override;

 private:
  QLabel* nextFull_;
  QLabel* lastFull_;
  QLabel* nextNew_;
  QLabel* lastNew_;
};

}  // namespace tidewatch
