/*
 * Checks how InfoSection turns the fixture's screen state into labels. Each test edits fields of
 * screen.view or the settings, calls render(state()), and then reads child labels by object name
 * through textOf, shows and child. The tests cover the date line, which note rows appear, word
 * wrapping, and the warning's colour on the applied theme. The case loops render one section again
 * and again, so every render has to reset rows that an earlier case set. The theme test changes
 * the application-wide palette and puts the default back at the end.
 */
#include "app/info_section.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <string>

#include "section_fixture.h"
#include "settings/theme.h"
#include "tests/support/contrast.h"

namespace tidewatch::testing {
namespace {

using InfoSectionTest = SectionTest;

TEST_F(InfoSectionTest, BeforeTheFirstReportOnlyTheDateAndTheHeadingsHaveText) {
  InfoSection section;
  section.render(state());
  EXPECT_EQ(textOf(section, "dateLine"), "Thu 25 Jan 2024 at 22:00");
  EXPECT_FALSE(shows(section, "blueMoon"));
  EXPECT_FALSE(shows(section, "fullMoonName"));
  EXPECT_FALSE(shows(section, "moonSize"));
  // These rows stay visible with empty text, while the three note rows above are hidden outright.
  for (const char* row : {"percentLit", "period", "warning", "scientifically", "spiritually"}) {
    EXPECT_TRUE(shows(section, row)) << row << " keeps its place";
    EXPECT_EQ(textOf(section, row), "") << row;
  }
  // Gathering every label's text finds the headings without knowing their object names.
  const QStringList texts = [&] {
    QStringList all;
    for (auto* label : section.findChildren<QLabel*>()) all << label->text();
    return all;
  }();
  EXPECT_TRUE(texts.contains("Scientifically"));
  EXPECT_TRUE(texts.contains("Spiritually"));
}

TEST_F(InfoSectionTest, TheDateLineKeepsTheTimeOfDayOfTheChosenInstant) {
  InfoSection section;
  // At 06:05:59 UTC plus one hour the line reads 07:05, so seconds are dropped and not rounded up
  // to 07:06.
  screen.view.theDate = Date(utc(2024, 7, 4, 6, 5, 59));  // British summer time
  section.render(state());
  EXPECT_EQ(textOf(section, "dateLine"), "Thu 04 Jul 2024 at 07:05");
}

TEST_F(InfoSectionTest, TheNotesFollowTheirFlags) {
  struct Case {
    const char* name;
    bool blue;
    const char* fullMoonName;
    bool micro, super;
    const char* moonSize;  // nullptr: no row
  };
  const Case cases[] = {
      {"blue moon above the name", true, "Blue Moon name", false, false, nullptr},
      {"an empty name removes its row", false, "", false, false, nullptr},
      {"micro wins over super", false, "Wolf Moon", true, true, "Micro moon"},
      {"micro alone", false, "", true, false, "Micro moon"},
      {"super alone", false, "", false, true, "Super moon"},
  };
  // One section serves every case, so a row shown by one case, such as the blue moon, must be
  // hidden again by the next render.
  InfoSection section;
  for (const auto& c : cases) {
    screen.view.report.blueMoonWestern = c.blue;
    screen.view.report.fullMoonName = c.fullMoonName;
    screen.view.report.moonMicro = c.micro;
    screen.view.report.moonSuper = c.super;
    section.render(state());
    EXPECT_EQ(shows(section, "blueMoon"), c.blue) << c.name;
    // The blue moon label keeps its text even while hidden; only its visibility follows the flag.
    EXPECT_EQ(textOf(section, "blueMoon"), "Blue Moon") << c.name;
    EXPECT_EQ(shows(section, "fullMoonName"), *c.fullMoonName != '\0') << c.name;
    EXPECT_EQ(textOf(section, "fullMoonName"), c.fullMoonName) << c.name;
    EXPECT_EQ(shows(section, "moonSize"), c.moonSize != nullptr) << c.name;
    // Only a case with an expected size checks the text, since a hidden row's text is left
    // unchecked.
    if (c.moonSize) {
      EXPECT_EQ(textOf(section, "moonSize"), c.moonSize) << c.name;
    }
  }
  const QLabel& name = child<QLabel>(section, "fullMoonName");
  EXPECT_EQ(name.font().weight(), QFont::Light);
  EXPECT_TRUE(name.wordWrap());
  EXPECT_TRUE(name.alignment() & Qt::AlignHCenter);
}

// The warning reads on the applied theme: in a period in that theme's red,
// else in its text colour like every other text; at least 4.5:1 on the
// window, measured on the drawn pixels.
TEST_F(InfoSectionTest, TheWarningTakesTheColourOfTheAppliedTheme) {
  struct Case {
    bool mad;
    qint64 theme;  // 0 follows the desktop, 1 light, 2 dark
    platform::ColorScheme desktop;
  };
  using platform::ColorScheme;
  // Mad cases need only one desktop per theme, while sane cases cover all six theme and desktop
  // pairs.
  const Case cases[] = {
      {true, 0, ColorScheme::light},  {true, 1, ColorScheme::dark},   {true, 2, ColorScheme::light},
      {false, 0, ColorScheme::light}, {false, 0, ColorScheme::dark},  {false, 1, ColorScheme::light},
      {false, 1, ColorScheme::dark},  {false, 2, ColorScheme::light}, {false, 2, ColorScheme::dark},
  };
  InfoSection section;
  // Shown at a fixed size and exposed, the section draws real pixels for grab() to measure.
  section.resize(430, 700);
  section.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&section));
  screen.view.report.strWarning = "Let the madness begin!";
  for (const auto& c : cases) {
    screen.view.mad = c.mad;
    screen.settings.setTheme(c.theme);
    // The screen keeps its scheme equal to the one the theme applies, and the palette its colours.
    screen.view.colorScheme = styleForTheme(c.theme).value_or(c.desktop);
    // As the program does: the render follows the new palette at once, and
    // the palette reaches the window after it.
    QApplication::setPalette(paletteFor(screen.view.colorScheme));
    section.render(state());
    // A few passes of the event loop let the new palette reach the label before its colour and
    // pixels are read.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    const std::string what = "mad " + std::to_string(c.mad) + " theme " + std::to_string(c.theme) + " dark desktop " +
                             std::to_string(c.desktop == ColorScheme::dark);
    const QLabel& warning = child<QLabel>(section, "warning");
    const QColor ink = warning.palette().color(QPalette::WindowText);
    if (c.mad) {
      // For example, ink of (200, 60, 80) passes because 200 is greater than 2 × 80 = 160.
      EXPECT_GT(ink.red(), 2 * std::max(ink.green(), ink.blue())) << what << " " << ink.name().toStdString();
    } else {
      EXPECT_EQ(ink, paletteFor(screen.view.colorScheme).color(QPalette::WindowText)) << what;
    }
    const QImage picture = section.grab().toImage();
    EXPECT_GE(textContrast(picture, warning.geometry()), 4.5) << what;
  }
  // The default palette is put back so later tests don't inherit the last case's colours.
  QApplication::setPalette(QPalette());
}

TEST_F(InfoSectionTest, LongParagraphsWrapInsteadOfWideningTheColumn) {
  InfoSection section;
  std::string words;
  // Thirty repeats give 210 characters, far wider than the section.
  for (int i = 0; i < 30; ++i) words += "lunacy ";
  screen.view.report.strWarning = words;
  screen.view.report.strScientifically = words;
  section.render(state());
  for (const char* name : {"warning", "scientifically", "spiritually", "fullMoonName", "signText"}) {
    const QLabel& label = child<QLabel>(section, name);
    EXPECT_TRUE(label.wordWrap()) << name;
  }
  const QLabel& warning = child<QLabel>(section, "warning");
  // A height of more than three text lines at width 300 shows that the paragraph wraps and doesn't
  // stretch the column.
  EXPECT_GT(warning.heightForWidth(300), 3 * warning.fontMetrics().height());
}

}  // namespace
}  // namespace tidewatch::testing
