#pragma once
// The zodiac group that closes the information section: a heading naming the
// zodiac in use, the sign row that folds the details in and out, and the sign's
// astronomy, astrology and personality texts.

#include <QWidget>

#include "app/screen_state.h"

class QLabel;

namespace tidewatch {

class SymbolLabel;
class TapRow;

class ZodiacGroup : public QWidget {
  Q_OBJECT
 public:
  explicit ZodiacGroup(QWidget* parent = nullptr);
  void render(const ScreenState& state);

 signals:
  // A single tap on the sign row.
  void signTapped();

 private:
  void buildLayout();

  QLabel* heading_;
  TapRow* signRow_;
  QLabel* signText_;
  SymbolLabel* arrow_;
  QWidget* details_;
  QLabel* astronomy_;
  SymbolLabel* element_;
  QLabel* astrology_;
  QLabel* personality_;
};

}  // namespace tidewatch
