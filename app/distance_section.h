#pragma once
// The sixth section: the moon's distance, shown while the report holds one.

#include "app/card_section.h"

namespace tidewatch {

class DistanceSection : public CardSection {
  Q_OBJECT
 public:
  explicit DistanceSection(QWidget* parent = nullptr);
  void render(const ScreenState& state) override;

 private:
  QLabel* distance_;
};

}  // namespace tidewatch
