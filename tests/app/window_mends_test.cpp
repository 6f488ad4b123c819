// Faults mended around the window: a location fix that comes after the place
// was chosen, and reminders switched off while permission is missing.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>

#include "platform/services/alternate_icons.h"
#include "settings/location_data_manager.h"
#include "tests/platform/services/fake_position_source.h"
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

}  // namespace
}  // namespace tidewatch
