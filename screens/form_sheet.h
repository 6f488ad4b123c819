#pragma once
// What the form sheets share: the fixed title bar and the themed style sheet.

#include <QString>

class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tidewatch {

// Adds the title bar to the top of `layout`: the title in the title style,
// bold, a spacer, and "Done" (returned) 15 points from the trailing edge.
QPushButton* addSheetTitleBar(QVBoxLayout* layout, const QString& title, QWidget* sheet);

// Gives `sheet` the form style in the application palette's colours. `applied`
// remembers the last style sheet given; false when nothing changed.
bool applyFormStyle(QWidget& sheet, QString& applied);

}  // namespace tidewatch
