/*
 * Builds and fills the zodiac group. buildLayout makes each label and row once: a heading, a
 * tappable sign row with a fold arrow, and a details widget holding the astronomy, astrology (with
 * an element symbol) and personality texts. render chooses sidereal or tropical from the user
 * setting and writes the heading and sign row on every call. It fills the details only while
 * state.view.dgZodiac keeps them open. Taps on the sign row are passed on as signTapped.
 */
#include "app/zodiac_section.h"

#include <QBoxLayout>
#include <QLabel>

#include "app/section_rows.h"
#include "lunar/zodiac_texts.h"

namespace tidewatch {

namespace {

// Makes a body-style label with the given weight and object name and appends it to the column. The
// returned pointer lets the caller either keep the label or give it fixed text at once.
QLabel* makeDetail(QWidget* parent, QBoxLayout* column, const QString& name, QFont::Weight weight) {
  QLabel* label = makeLabel(parent, TextStyle::body);
  QFont font = label->font();
  font.setWeight(weight);
  label->setFont(font);
  label->setObjectName(name);
  column->addWidget(label);
  return label;
}

}  // namespace

ZodiacGroup::ZodiacGroup(QWidget* parent) : QWidget(parent) {
  buildLayout();
  // The connection comes after buildLayout because signRow_ is only assigned there.
  connect(signRow_, &TapRow::tapped, this, &ZodiacGroup::signTapped);
}

void ZodiacGroup::buildLayout() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kSpacing);

  column->addSpacing(kSpacing);
  heading_ = addHeaderRow(column, this, QStringLiteral("moon.stars"), QString());
  heading_->setObjectName(QStringLiteral("zodiacHeading"));

  signRow_ = new TapRow(this);
  signRow_->setObjectName(QStringLiteral("signRow"));
  auto* sign = new QHBoxLayout(signRow_);
  sign->setContentsMargins(0, 0, 0, 0);
  sign->setSpacing(kSpacing);
  signText_ = makeLabel(signRow_, TextStyle::body);
  signText_->setObjectName(QStringLiteral("signText"));
  arrow_ = new SymbolLabel(signRow_);
  arrow_->setObjectName(QStringLiteral("zodiacArrow"));
  // The stretch of 1 gives the text all the spare width, which keeps the arrow at the row's right
  // edge.
  sign->addWidget(signText_, 1);
  sign->addWidget(arrow_, 0, Qt::AlignVCenter);
  column->addWidget(signRow_);

  details_ = new QWidget(this);
  details_->setObjectName(QStringLiteral("zodiacDetails"));
  auto* rows = new QVBoxLayout(details_);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(kSpacing);
  // The captions never change, so they are set once here. The leading newline puts a blank line
  // above the Astronomy caption.
  makeDetail(details_, rows, QStringLiteral("astronomyLabel"), QFont::Medium)->setText(QStringLiteral("\nAstronomy"));
  astronomy_ = makeDetail(details_, rows, QStringLiteral("astronomy"), QFont::Normal);
  makeDetail(details_, rows, QStringLiteral("astrologyLabel"), QFont::Medium)->setText(QStringLiteral("Astrology"));
  // The element symbol stands at the start of the astrology paragraph.
  auto* astrologyRow = new QHBoxLayout;
  astrologyRow->setSpacing(4);
  // The element symbol is drawn three pixels larger than the body text size.
  element_ = new SymbolLabel(details_, textPixelSize(TextStyle::body) + 3);
  element_->setObjectName(QStringLiteral("elementSymbol"));
  astrology_ = makeLabel(details_, TextStyle::body);
  astrology_->setObjectName(QStringLiteral("astrology"));
  astrologyRow->addWidget(element_, 0, Qt::AlignTop);
  astrologyRow->addWidget(astrology_, 1);
  rows->addLayout(astrologyRow);
  personality_ = makeDetail(details_, rows, QStringLiteral("personality"), QFont::Normal);
  column->addWidget(details_);
}

void ZodiacGroup::render(const ScreenState& state) {
  const MoonReport& report = state.content.report;
  // Every row reads the switch itself so heading, sign and details agree.
  const bool sidereal = state.content.userSettings.showSiderealZodiac();
  // The same flag picks both the sign and its text, so the two always describe the same zodiac.
  const ZodiacSign sign = (sidereal ? report.siderealZodiac : report.tropicalZodiac).sign();
  const std::string& signText = sidereal ? report.strSiderealZodiac : report.strTropicalZodiac;

  setLabelText(heading_, sidereal ? QStringLiteral("Sidereal Zodiac") : QStringLiteral("Tropical Zodiac"));
  setLabelText(signText_, toQString(signText + getStarSignLatinString(sign)));
  arrow_->setSymbol(imgHideShow(state.view.dgZodiac));
  setAccessibleText(signRow_, signText_->text());
  signRow_->setExpanded(state.view.dgZodiac);

  // The details are hidden before the early return. While they are folded, their labels keep their
  // last text and are not updated.
  setShown(details_, state.view.dgZodiac);
  if (!state.view.dgZodiac) return;
  setLabelText(astronomy_, toQString(getStarSignAstronomyString(sign) + "\n"));
  element_->setSymbol(toQString(getStarSignElement(sign)));
  // The leading space separates the paragraph from the element symbol. The trailing newline leaves
  // a blank line above the personality row.
  setLabelText(astrology_, QLatin1Char(' ') + toQString(getStarSignAstrologyString(sign)) + QLatin1Char('\n'));
  setLabelText(personality_, toQString("Personality traits: " + getStarSignPersonalityTraitsString(sign)));
}

}  // namespace tidewatch
