#pragma once
// The fourth section: moonrise and moonset, then sunrise and sunset, shown
// while the report holds moon times; its trailing spacer always stays.

#include "app/card_section.h"

namespace tidewatch {

class TimesSection : public CardSection {
  Q_OBJECT
 public:
  explicit TimesSection(QWidget* parent = nullptr);
  void render(const ScreenState& state) override;

 private:
  QLabel* moonTimes_;
  QLabel* sunTimes_;
};

}  // namespace tidewatch
