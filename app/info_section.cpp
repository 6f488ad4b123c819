/*
 * Lays out the second section as one column of centred notes, headed paragraphs and the zodiac
 * group, then fills them from each screen state. Render sets every text and shows or hides the
 * optional notes, while a tap on the zodiac sign asks the screen to toggle the zodiac flag. The
 * warning's colour is kept apart: render stores only whether it should be red, and tintWarning
 * applies that both then and on a palette change, so a theme switch recolours the warning without
 * waiting for the next render.
 */
#include "app/info_section.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>

#include "app/section_rows.h"
#include "app/zodiac_section.h"
#include "lunar/date_texts.h"
#include "screens/form_style.h"

namespace tidewatch {

namespace {

// A centred line; `gapBelow` keeps a note's spacer with it, so both come and go together.
QLabel* addCentred(QBoxLayout* column, QWidget* parent, const QString& name, TextStyle style, int gapBelow = 0) {
  QLabel* label = makeLabel(parent, style);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setContentsMargins(0, 0, 0, gapBelow);
  column->addWidget(label);
  return label;
}

QLabel* addParagraph(QBoxLayout* column, QWidget* parent, const QString& name) {
  QLabel* label = makeLabel(parent, TextStyle::body);
  label->setObjectName(name);
  column->addWidget(label);
  return label;
}

}  // namespace

InfoSection::InfoSection(QWidget* parent) : Section(parent) {
  setObjectName(QStringLiteral("infoSection"));
  buildLayout();
  // The sign tap only asks; the main screen flips the flag and renders again.
  connect(zodiac_, &ZodiacGroup::signTapped, this, [this] { emit toggleRequested(ViewFlag::dgZodiac); });
}

void InfoSection::buildLayout() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);  // the column gives the side padding
  column->setSpacing(kSpacing);

  column->addSpacing(kSpacing);
  dateLine_ = addCentred(column, this, QStringLiteral("dateLine"), TextStyle::subheadline);
  column->addSpacing(kSpacing);
  blueMoon_ = addCentred(column, this, QStringLiteral("blueMoon"), TextStyle::title2, kSpacing);
  blueMoon_->setText(QStringLiteral("Blue Moon"));
  fullMoonName_ = addCentred(column, this, QStringLiteral("fullMoonName"), TextStyle::body, kSpacing);
  // The light weight sets the full moon's name apart from the body text beneath it.
  QFont light = fullMoonName_->font();
  light.setWeight(QFont::Light);
  fullMoonName_->setFont(light);
  moonSize_ = addCentred(column, this, QStringLiteral("moonSize"), TextStyle::title2, kSpacing);
  percentLit_ = addCentred(column, this, QStringLiteral("percentLit"), TextStyle::body);
  column->addSpacing(kSpacing);
  period_ = addCentred(column, this, QStringLiteral("period"), TextStyle::headline);
  warning_ = addCentred(column, this, QStringLiteral("warning"), TextStyle::body);

  column->addSpacing(kSpacing);
  addHeaderRow(column, this, QStringLiteral("info.circle"), QStringLiteral("Scientifically"));
  scientifically_ = addParagraph(column, this, QStringLiteral("scientifically"));
  column->addSpacing(kSpacing);
  addHeaderRow(column, this, QStringLiteral("figure.mind.and.body"), QStringLiteral("Spiritually"));
  spiritually_ = addParagraph(column, this, QStringLiteral("spiritually"));

  zodiac_ = new ZodiacGroup(this);
  zodiac_->setObjectName(QStringLiteral("zodiacGroup"));
  column->addWidget(zodiac_);
}

void InfoSection::render(const ScreenState& state) {
  const ContentView& content = state.content;
  const MoonReport& report = content.report;

  setLabelText(dateLine_, toQString(dateNoTimeStr(content.theDate) + " at " + timeNoSecStr(content.theDate)));
  setShown(blueMoon_, report.blueMoonWestern);
  setLabelText(fullMoonName_, toQString(report.fullMoonName));
  // Hidden while the report has no name, so the gap kept in its bottom margin goes with it.
  setShown(fullMoonName_, !report.fullMoonName.empty());
  // Micro wins when both flags are set.
  setShown(moonSize_, report.moonMicro || report.moonSuper);
  // The text is set even while the label is hidden, so with neither flag set it reads "Super moon"
  // but stays out of sight.
  setLabelText(moonSize_, report.moonMicro ? QStringLiteral("Micro moon") : QStringLiteral("Super moon"));
  setLabelText(percentLit_, toQString(report.strPercentLit));
  setLabelText(period_, toQString(report.strPeriod));
  setLabelText(warning_, toQString(report.strWarning));

  // Only the red or not-red choice is kept, so a later palette change can pick the red that suits
  // the new theme.
  warningIsRed_ = content.getWarningColor() == colors::red;
  tintWarning();

  setLabelText(scientifically_, toQString(report.strScientifically));
  setLabelText(spiritually_, toQString(report.strSpiritually));
  zodiac_->render(state);
}

void InfoSection::tintWarning() {
  // The red is chosen from the section's own palette, and the plain colour is that palette's
  // window text.
  const QColor colour = warningIsRed_ ? readableRed(palette()) : palette().color(QPalette::WindowText);
  // An unchanged colour returns early instead of setting the label's palette again on every
  // render.
  if (warning_->palette().color(QPalette::WindowText) == colour) return;
  // Copying the label's own palette keeps its other roles; only the window-text role is replaced.
  QPalette shown = warning_->palette();
  shown.setColor(QPalette::WindowText, colour);
  warning_->setPalette(shown);
}

void InfoSection::changeEvent(QEvent* event) {
  Section::changeEvent(event);
  // A new theme reaches the window after the render that follows it.
  if (event->type() == QEvent::PaletteChange) tintWarning();
}

}  // namespace tidewatch
