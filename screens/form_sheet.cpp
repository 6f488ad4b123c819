/*
 * Builds the parts every form sheet shares: a title bar with a "Done" button that the caller
 * connects, and a style sheet taken from the current palette that is reapplied only when its text
 * has changed.
 */
#include "screens/form_sheet.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "screens/accessibility.h"
#include "screens/form_style.h"
#include "screens/text_style.h"

namespace tidewatch {

QPushButton* addSheetTitleBar(QVBoxLayout* layout, const QString& title, QWidget* sheet) {
  // The bar is parented to the sheet, so the sheet owns it; adding it to the layout only positions
  // it.
  auto* bar = new QWidget(sheet);
  bar->setObjectName("sheetBar");
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(16, 10, 15, 6);
  auto* label = new QLabel(title, bar);
  label->setObjectName("sheetTitle");
  QFont titleFont = textFont(TextStyle::title);
  titleFont.setBold(true);
  label->setFont(titleFont);
  barLayout->addWidget(label);
  barLayout->addStretch(1);
  auto* done = new PlainFocusButton<QPushButton>("Done", bar);
  ringOnFocus(*done, 0, 6);
  done->setObjectName("sheetDone");
  // Return in a field must not close the sheet.
  done->setAutoDefault(false);
  done->setCursor(Qt::PointingHandCursor);
  barLayout->addWidget(done);
  layout->addWidget(bar);
  return done;
}

// The caller keeps `applied` between calls. Comparing the whole generated text skips
// setStyleSheet, and the restyling it causes, when the palette yields the same sheet.
bool applyFormStyle(QWidget& sheet, QString& applied) {
  const QString style = formStyleSheet(QApplication::palette());
  if (style == applied) return false;
  applied = style;
  sheet.setStyleSheet(style);
  return true;
}

}  // namespace tidewatch
