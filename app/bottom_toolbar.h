#pragma once
// The main screen's bottom bar: a day back, the calendar sheet, back to now,
// recompute, the preferences sheet and a day on, spread evenly. It only
// reports presses; the screen changes the state.

#include <QList>
#include <QToolBar>

#include "screens/symbols.h"

class QToolButton;

namespace tidewatch {

class BottomToolbar : public QToolBar {
  Q_OBJECT
 public:
  explicit BottomToolbar(QWidget* parent = nullptr);

  // The buttons' symbols, as the bar draws them.
  static QList<SymbolDrawing> symbolDrawings();

  // Looks the symbols up again in the palette's text colour.
  void retint();

 signals:
  void previousDayPressed();
  void calendarPressed();
  void todayPressed();
  void refreshPressed();
  void settingsPressed();
  void nextDayPressed();

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QToolButton* addButton(const char* objectName, const char* symbol, const QString& text);
  void addSpacer();
};

}  // namespace tidewatch
