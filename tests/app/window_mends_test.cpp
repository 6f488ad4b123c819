// Faults mended around the window: a location fix that comes after the place
// was chosen, reminders switched off while permission is missing, and a click
// on a fold cut off by the column's lower edge.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "app/pull_to_refresh.h"
#include "lunar/month_events.h"
#include "platform/services/alternate_icons.h"
#include "settings/location_data_manager.h"
#include "tests/platform/services/fake_position_source.h"
#include "tests/support/accessible_probe.h"
#include "window_fixture.h"

namespace tidewatch {
namespace {

using Names = std::vector<std::string>;

TEST(LateLocationFix, ANewFixRefreshesOnceUnlessCoordinatesAreTyped) {
  struct Case {
    const char* name;
    bool specificCoords;
    Names want;
  };
  const Case cases[] = {
      {"device location in use", false, {"setupNotifications", "getLocation", "updateInfo"}},
      {"typed coordinates in use", true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::DevicePin pin;
    pin.zone("UTC").locale("en_US").now(1710158400);
    auto source = std::make_unique<testing::FakePositionSource>();
    testing::FakePositionSource& fixes = *source;
    LocationDataManager locationData(std::make_unique<platform::LocationManager>(std::move(source)));
    testing::AppHarness h(-1, &locationData);
    UserSettings::shared().setSpecificCoords(c.specificCoords);
    h.app.show();
    testing::nextTurn();
    h.report.calls.clear();

    fixes.answer(51.5, -0.1);
    EXPECT_EQ(h.report.take(), c.want);
    testing::nextTurn();
    EXPECT_TRUE(h.report.calls.empty());
  }
}

TEST(RemindersSwitchedOff, EveryPendingRequestGoesWhateverThePermission) {
  struct Case {
    const char* name;
    bool allowed;
    bool want;
    int removals;
  };
  const Case cases[] = {
      {"off, permission missing", false, false, 1},
      {"off, permission given", true, false, 1},
      {"on, permission missing: nothing can be scheduled or cleared", false, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::DevicePin pin;
    pin.zone("UTC").locale("en_US").now(1710158400);
    testing::Screen screen;
    screen.settings.setWantNotifications(c.want);
    screen.view.notificationsAllowed = c.allowed;
    screen.centre.pending.push_back({});
    screen.view.ncArray.push_back({});
    testing::consoleLines([&] { screen.view.setupNotifications(); });
    EXPECT_EQ(screen.centre.removals, c.removals);
    EXPECT_EQ(screen.centre.pending.empty(), c.removals > 0);
    EXPECT_EQ(screen.view.ncArray.empty(), c.removals > 0);
  }
}

// Every report asks for the icon of the day's period; asking again for the one
// shown must not read and draw the icon file again on the window's thread.
TEST(AppIcon, TheIconShownIsNotSetAgain) {
  struct IconChanges : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::ApplicationWindowIconChange) ++count;
      return false;
    }
  };
  QWidget window;
  window.show();
  IconChanges changes;
  window.installEventFilter(&changes);
  platform::AlternateIcons& icons = platform::AlternateIcons::shared();
  icons.setAlternateIconName("AppIcon-1");
  const struct {
    std::optional<std::string> name;
    int changes;
  } steps[] = {{"AppIcon-3", 1}, {"AppIcon-3", 0}, {std::nullopt, 1}, {std::nullopt, 0}, {"AppIcon-1", 1}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name.value_or("primary"));
    changes.count = 0;
    icons.setAlternateIconName(step.name);
    EXPECT_EQ(changes.count, step.changes);
    EXPECT_EQ(icons.alternateIconName(), step.name);
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
  }
}

// A click on the events fold while its lower edge lies cut off below the
// column (the press gives it the focus, and the focus scrolls the column) does
// what it was aimed at, folding and unfolding, and the column then shows the
// whole fold. London, 22 June 2024, in a window of 430 by 620.
TEST(FoldAtTheLowerEdge, AClickFoldsItAndTheColumnThenShowsIt) {
  platform::DevicePin pin;
  constexpr double kMidsummer = 1719057600;  // 2024-06-22 12:00 UTC
  pin.zone("Europe/London").locale("en_GB").now(kMidsummer);
  testing::WindowHarness h;
  h.screen.view.theDate = Date(kMidsummer);
  h.screen.view.haveLocation = true;
  MoonReport& r = h.screen.view.report;
  r.strMoonRise = "22:41";
  r.strMoonRisePosition = "131.2° SE";
  r.strMoonSet = "04:21";
  r.strMoonSetPosition = "228.6° SW";
  r.strPhase = "Full moon";
  r.strPercentLit = "The moon is 99.9% lit";
  r.percentLit = 99.9;
  monthEvents().clear();
  for (const auto& [image, text, at] : {std::tuple{"moonphase.new.moon", "New Moon", 1717635000.0},
                                        {"moonphase.full.moon", "Full Moon", 1718916000.0},
                                        {"moonphase.new.moon", "New Moon", 1720220000.0},
                                        {"moonphase.full.moon", "Full Moon", 1721499000.0}}) {
    monthEvents().emplace_back(image, text, Date(at));
  }
  h.window.resize(430, 620);
  h.showSettled();
  h.main().render();
  testing::nextTurn();
  h.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&h.window));
  QScrollArea* column = h.main().column();
  QWidget* header = h.main().findChild<QWidget*>("eventsHeader");
  ASSERT_NE(header, nullptr);
  ASSERT_EQ(testing::heard(header).name, "Events for June/July");
  const auto cutBy = [&] {
    return header->mapTo(column->viewport(), QPoint(0, header->height())).y() - column->viewport()->height();
  };
  for (const bool expandedBefore : {true, false}) {
    SCOPED_TRACE(expandedBefore ? "open, folded by the click" : "folded, opened by the click");
    ASSERT_EQ(static_cast<bool>(testing::heard(header).state.expanded), expandedBefore);
    // The focus is elsewhere in the window, as after any earlier click.
    h.main().findChild<QWidget*>("signRow")->setFocus(Qt::TabFocusReason);
    testing::nextTurn();
    column->verticalScrollBar()->setValue(column->verticalScrollBar()->value() + cutBy() - 6);
    testing::nextTurn();
    ASSERT_EQ(cutBy(), 6) << "the fold lies 6 pixels past the lower edge";
    // Pressed and released at one place of the window, as a pointer that stays put.
    QWindow* window = h.window.windowHandle();
    const QPoint at = header->mapTo(&h.window, QPoint(header->width() / 2, (header->height() - 6) / 2));
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    testing::nextTurn();
    EXPECT_EQ(static_cast<bool>(testing::heard(header).state.expanded), !expandedBefore);
    EXPECT_LE(cutBy(), 0) << "the whole fold shows";
  }
  monthEvents().clear();
}

}  // namespace
}  // namespace tidewatch
