#include "app/info_section.h"

#include <gtest/gtest.h>

#include "section_fixture.h"
#include "settings/theme.h"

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
  for (const char* row : {"percentLit", "period", "warning", "scientifically", "spiritually"}) {
    EXPECT_TRUE(shows(section, row)) << row << " keeps its place";
    EXPECT_EQ(textOf(section, row), "") << row;
  }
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
  InfoSection section;
  for (const auto& c : cases) {
    screen.view.report.blueMoonWestern = c.blue;
    screen.view.report.fullMoonName = c.fullMoonName;
    screen.view.report.moonMicro = c.micro;
    screen.view.report.moonSuper = c.super;
    section.render(state());
    EXPECT_EQ(shows(section, "blueMoon"), c.blue) << c.name;
    EXPECT_EQ(textOf(section, "blueMoon"), "Blue Moon") << c.name;
    EXPECT_EQ(shows(section, "fullMoonName"), *c.fullMoonName != '\0') << c.name;
    EXPECT_EQ(textOf(section, "fullMoonName"), c.fullMoonName) << c.name;
    EXPECT_EQ(shows(section, "moonSize"), c.moonSize != nullptr) << c.name;
    if (c.moonSize) {
      EXPECT_EQ(textOf(section, "moonSize"), c.moonSize) << c.name;
    }
  }
  const QLabel& name = child<QLabel>(section, "fullMoonName");
  EXPECT_EQ(name.font().weight(), QFont::Light);
  EXPECT_TRUE(name.wordWrap());
  EXPECT_TRUE(name.alignment() & Qt::AlignHCenter);
}

TEST_F(InfoSectionTest, TheWarningTakesTheColourOfTheAppliedTheme) {
  enum Want { red, white, black };
  struct Case {
    bool mad;
    qint64 theme;  // 0 follows the desktop, 1 light, 2 dark
    platform::ColorScheme desktop;
    Want want;
  };
  using platform::ColorScheme;
  const Case cases[] = {
      {true, 0, ColorScheme::light, red},    {true, 1, ColorScheme::dark, red},
      {true, 2, ColorScheme::light, red},    {false, 0, ColorScheme::light, black},
      {false, 0, ColorScheme::dark, white},  {false, 1, ColorScheme::light, black},
      {false, 1, ColorScheme::dark, black},  // light forced on a dark desktop: not white on white
      {false, 2, ColorScheme::light, white}, {false, 2, ColorScheme::dark, white},
  };
  const QColor colours[] = {Qt::red, Qt::white, Qt::black};
  InfoSection section;
  screen.view.report.strWarning = "Beware";
  for (const auto& c : cases) {
    screen.view.mad = c.mad;
    screen.settings.setTheme(c.theme);
    // The screen keeps its scheme equal to the one the theme applies.
    screen.view.colorScheme = styleForTheme(c.theme).value_or(c.desktop);
    section.render(state());
    EXPECT_EQ(child<QLabel>(section, "warning").palette().color(QPalette::WindowText), colours[c.want])
        << "mad " << c.mad << " theme " << c.theme << " dark desktop " << (c.desktop == ColorScheme::dark);
  }
}

TEST_F(InfoSectionTest, LongParagraphsWrapInsteadOfWideningTheColumn) {
  InfoSection section;
  std::string words;
  for (int i = 0; i < 30; ++i) words += "lunacy ";
  screen.view.report.strWarning = words;
  screen.view.report.strScientifically = words;
  section.render(state());
  for (const char* name : {"warning", "scientifically", "spiritually", "fullMoonName", "signText"}) {
    const QLabel& label = child<QLabel>(section, name);
    EXPECT_TRUE(label.wordWrap()) << name;
  }
  const QLabel& warning = child<QLabel>(section, "warning");
  EXPECT_GT(warning.heightForWidth(300), 3 * warning.fontMetrics().height());
}

}  // namespace
}  // namespace tidewatch::testing
