/*
 * Shows the report's moon and sun time strings as two spaced rows of a card, and the moon times
 * decide whether the card shows.
 */
#include "app/times_section.h"

#include <QBoxLayout>
#include <QLabel>

#include "app/section_rows.h"

namespace tidewatch {

TimesSection::TimesSection(QWidget* parent)
    : CardSection(QStringLiteral("timesSection"), QStringLiteral("clock"), QStringLiteral("Times"), parent) {
  moonTimes_ = addRow(QStringLiteral("moonTimes"));
  rows()->addSpacing(kSpacing);
  sunTimes_ = addRow(QStringLiteral("sunTimes"));
  outer()->addSpacing(kSpacing);
}

void TimesSection::render(const ScreenState& state) {
  const MoonReport& report = state.content.report;
  // The moon times alone decide; sun times never show without them.
  if (!showCard(report.strMoonTimes)) return;
  // Both rows are set only after showCard lets the card through; otherwise the labels keep their
  // earlier text.
  setLabelText(moonTimes_, toQString(report.strMoonTimes));
  setLabelText(sunTimes_, toQString(report.strSunTimes));
}

}  // namespace tidewatch
