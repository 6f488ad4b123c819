/*
 * Builds a card that lists the next and last full moons and the next and last new moons, each pair
 * under its own header row. The constructor creates the four labels once and keeps pointers to
 * them; render only refills their text from the report, so it relies on the constructor having
 * run.
 */
#include "app/moons_section.h"

#include <QBoxLayout>
#include <QLabel>

#include "app/section_rows.h"

namespace tidewatch {

namespace {

// Adds a body-style label as the column's next row. gapBelow becomes its bottom content margin,
// added to the column's spacing.
QLabel* addRow(QBoxLayout* column, QWidget* parent, const QString& name, int gapBelow = 0) {
  QLabel* label = makeLabel(parent, TextStyle::body);
  label->setObjectName(name);
  label->setContentsMargins(0, 0, 0, gapBelow);
  column->addWidget(label);
  return label;
}

}  // namespace

MoonsSection::MoonsSection(QWidget* parent) : Section(parent) {
  setObjectName(QStringLiteral("moonsSection"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, kSpacing, 0, 0);  // the column gives the side padding
  auto* card = new Card(this);
  outer->addWidget(card);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  column->setSpacing(kSpacing);

  addHeaderRow(column, card, QStringLiteral("moonphase.full.moon"), QStringLiteral("Full moons"));
  nextFull_ = addRow(column, card, QStringLiteral("nextFullMoon"));
  // Only the full moons' last row opens a gap before the new moons.
  lastFull_ = addRow(column, card, QStringLiteral("lastFullMoon"), kSpacing);
  addHeaderRow(column, card, QStringLiteral("moonphase.new.moon"), QStringLiteral("New moons"));
  nextNew_ = addRow(column, card, QStringLiteral("nextNewMoon"));
  lastNew_ = addRow(column, card, QStringLiteral("lastNewMoon"));
}

// Each string is prefixed as given, so an empty report field still shows "Next: " or "Last: ".
void MoonsSection::render(const ScreenState& state) {
  const MoonReport& report = state.content.report;
  setLabelText(nextFull_, toQString("Next: " + report.strNextFullMoon));
  setLabelText(lastFull_, toQString("Last: " + report.strLastFullMoon));
  setLabelText(nextNew_, toQString("Next: " + report.strNextNewMoon));
  setLabelText(lastNew_, toQString("Last: " + report.strLastNewMoon));
}

}  // namespace tidewatch
