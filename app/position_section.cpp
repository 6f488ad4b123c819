#include "app/position_section.h"

#include <QLabel>

#include "app/section_rows.h"
#include "lunar/hemisphere.h"

namespace tidewatch {

PositionSection::PositionSection(QWidget* parent)
    : CardSection(QStringLiteral("positionSection"), QStringLiteral("angle"), QStringLiteral("Position"), parent),
      position_(addRow(QStringLiteral("moonPosition"))) {}

void PositionSection::render(const ScreenState& state) {
  const std::string& position = state.content.report.strMoonPosition;
  if (!showCard(position)) return;
  // The place in use, read live: a new latitude shows before the next report.
  const bool north = inNorthernHem(state.content.global.Latitude());
  setLabelText(position_, toQString(position + "\n\nYour location is in the " + (north ? "northern" : "southern") +
                                    " hemisphere."));
}

}  // namespace tidewatch
