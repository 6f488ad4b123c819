#pragma once
// The fifth section: the moon's place in the sky and the hemisphere of the
// place in use, shown while the report holds a position.

#include "app/card_section.h"

namespace tidewatch {

class PositionSection : public CardSection {
  Q_OBJECT
 public:
  explicit PositionSection(QWidget* parent = nullptr);
  void render(const ScreenState& state) override;

 private:
  QLabel* position_;
};

}  // namespace tidewatch
