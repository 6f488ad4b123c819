// The window opens at the top of its column: the focus the window gives its
// first control as it is activated scrolls nothing, on days whose report
// puts that control below the first screenful too.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include "app/pull_to_refresh.h"
#include "lunar/month_events.h"
#include "tests/support/grabs.h"
#include "window_fixture.h"

namespace tidewatch::testing {
namespace {

// The report's own calls on the screen's content, with no permission asked.
class PlacedReport : public ReportCalls {
 public:
  explicit PlacedReport(ContentView& content) : content_(content) {}
  void updateInfo() override { content_.updateInfo(); }
  void setupNotifications() override {}
  void getLocation() override { content_.getLocation(); }
  void requestWhenInUseAuthorization() override {}
  void requestLocation() override {}
  void requestAuthorization(PermissionAnswer) override {}

 private:
  ContentView& content_;
};

TEST(WindowOpening, TheColumnStaysAtItsTopAsTheWindowIsActivated) {
  struct Case {
    const char* name;
    const char* zone;
    double latitude, longitude, at;
    int height;  // of the window asked for; a low one stands for a large scale
  };
  const Case cases[] = {
      {"london_2024-06-22", "Europe/London", 51.5072, -0.1276, utc(2024, 6, 22, 12), 860},
      {"sydney_2024-06-22", "Australia/Sydney", -33.87, 151.21, utc(2024, 6, 22, 12), 860},
      {"tromso_2025-01-10", "Europe/Oslo", 69.65, 18.96, utc(2025, 1, 10, 12), 860},
      {"london_2024-06-22_low", "Europe/London", 51.5072, -0.1276, utc(2024, 6, 22, 12), 420},
  };
  int focusBelowTheView = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::DevicePin pin;
    pin.zone(c.zone).locale("en_GB").now(c.at);
    monthEvents().clear();
    Screen screen;
    screen.placeAt(c.latitude, c.longitude);
    screen.view.theDate = Date(c.at);
    PlacedReport report(screen.view);
    MainWindow window(screen.view, report);
    window.resize(430, c.height);
    bool active = false;
    // The report's console lines are not this test's.
    consoleLines([&] {
      window.show();
      window.activateWindow();
      active = QTest::qWaitForWindowActive(&window);
      nextTurn();
    });
    ASSERT_TRUE(active);

    QScrollArea& column = *window.screen().column();
    const QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // The activation's focus lands in the column; where it lies below the
    // view, a scroll to it would hide the column's top.
    if (column.widget()->isAncestorOf(focused) &&
        focused->mapTo(column.widget(), QPoint(0, focused->height())).y() > column.viewport()->height()) {
      ++focusBelowTheView;
    }
    EXPECT_EQ(column.verticalScrollBar()->value(), 0) << "focus on " << focused->objectName().toStdString();
    const QString path = grabPath(QStringLiteral("window_opening_%1.png").arg(QLatin1String(c.name)));
    EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
  }
  // The days were chosen so that the fault would show.
  EXPECT_GT(focusBelowTheView, 0);
  monthEvents().clear();
}

}  // namespace
}  // namespace tidewatch::testing
