/*
 * Shows the report's moon-distance text as the single row of a card, and hides the card, leaving
 * the label untouched, while that text is empty.
 */
#include "app/distance_section.h"

#include <QLabel>

#include "app/section_rows.h"

namespace tidewatch {

DistanceSection::DistanceSection(QWidget* parent)
    : CardSection(QStringLiteral("distanceSection"), QStringLiteral("ruler"), QStringLiteral("Distance"), parent),
      distance_(addRow(QStringLiteral("moonDistance"))) {}

void DistanceSection::render(const ScreenState& state) {
  const std::string& distance = state.content.report.strMoonDistance;
  if (showCard(distance)) setLabelText(distance_, toQString(distance));
}

}  // namespace tidewatch
