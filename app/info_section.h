#pragma once
// The second section of the column: the date line, the blue-moon, full-moon
// name and micro or super moon notes, the percentage lit, the period and its
// warning, the scientific and spiritual paragraphs, then the zodiac group.

#include "app/section.h"

class QLabel;

namespace tidewatch {

class ZodiacGroup;

class InfoSection : public Section {
  Q_OBJECT
 public:
  explicit InfoSection(QWidget* parent = nullptr);
  void render(const ScreenState& state) override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void buildLayout();
  // The warning in the theme's red in a period, else in the theme's text colour.
  void tintWarning();

  QLabel* dateLine_;
  QLabel* blueMoon_;
  QLabel* fullMoonName_;
  QLabel* moonSize_;
  QLabel* percentLit_;
  QLabel* period_;
  QLabel* warning_;
  QLabel* scientifically_;
  QLabel* spiritually_;
  ZodiacGroup* zodiac_;
  bool warningIsRed_ = false;
};

}  // namespace tidewatch
