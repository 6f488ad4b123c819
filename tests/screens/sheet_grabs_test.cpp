// Pictures of the sheets for people to look at, in the test program's folder.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>

#include "screens/calendar_view.h"
#include "screens/form_rows.h"
#include "screens/preferences_view.h"
#include "settings/theme.h"
#include "tests/screens/sheet_fixture.h"
#include "tests/support/grabs.h"

namespace tidewatch {
namespace {

class SheetGrabs : public testing::SheetTest {};

// A failed save is a non-fatal failure that shows the path, so the remaining pictures are still
// taken.
void save(QWidget& widget, const QString& name) {
  const QString path = testing::grabPath(name);
  EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
}

TEST_F(SheetGrabs, EachSheetInLightAndDark) {
  settings().setWantNotifications(true);
  settings().setSpecificCoords(true);
  settings().setCoordsLat(51.509865);
  settings().setCoordsLon(-0.118092);
  // Each pass sets the theme before building fresh views, so each pair of pictures shows one look.
  for (const auto& [theme, suffix] : {std::pair{1, "light"}, std::pair{2, "dark"}}) {
    settings().setTheme(theme);
    Utilities().overrideDisplayMode();
    PreferencesView preferences(settings(), GlobalModel::shared());
    preferences.show();
    // Waiting for the window to be exposed makes sure the grab captures a painted window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preferences));
    save(preferences, QStringLiteral("preferences_sheet_%1.png").arg(suffix));
    QWidget* form = preferences.findChild<QWidget*>("formContent");
    ASSERT_NE(form, nullptr);
    save(*form, QStringLiteral("preferences_form_%1.png").arg(suffix));
    // A refused latitude with its reason beside the field.
    QLineEdit* latitude = preferences.findChild<NumberRow*>("Latitude")->field();
    latitude->setFocus();
    // Selecting all makes the typed text replace the stored 51.509865 instead of being appended to
    // it.
    latitude->selectAll();
    QTest::keyClicks(latitude, "-195.25");
    QTest::keyClick(latitude, Qt::Key_Return);
    // The parent row is grabbed so the picture shows the reason next to the field.
    save(*preferences.findChild<QWidget*>("Latitude")->parentWidget(),
         QStringLiteral("preferences_refused_latitude_%1.png").arg(suffix));

    // Building the calendar at the pinned instant makes each run show the same day.
    CalendarView calendar{Date(testing::kPinnedNow)};
    calendar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
    save(calendar, QStringLiteral("calendar_sheet_%1.png").arg(suffix));
  }
}

}  // namespace
}  // namespace tidewatch
