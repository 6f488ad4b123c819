// Which report calls each event of the main screen makes, in order: at once,
// and on the next turn of the event loop (where the recompute runs).

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>

#include "app/bottom_toolbar.h"
#include "app/pull_to_refresh.h"
#include "lunar/calendar_day.h"
#include "window_fixture.h"

namespace tidewatch {
namespace {

using testing::nextTurn;
using testing::WindowHarness;
using Names = std::vector<std::string>;

// Each case pins the device clock to this instant, so dates the screen computes can be checked
// against it: two days on is kNoon + 2 * 86400 seconds.
constexpr double kNoon = 1710158400;  // 2024-03-11 12:00 UTC

// The two calls a deferred recompute makes, in this order; the table expects it only in the
// nextTurn column, after nextTurn() has let the queued work run.
const Names kRecompute = {"setupNotifications", "updateInfo"};
// A full refresh is a recompute with getLocation between its two calls; the table expects it in
// the atOnce column, made during the event itself.
const Names kRefresh = {"setupNotifications", "getLocation", "updateInfo"};

// ASSERT_NE in a void helper only returns from the helper, so a missing button fails the test but
// the case still goes on to its expectations.
void click(WindowHarness& h, const char* button) {
  auto* b = h.main().toolbar()->findChild<QToolButton*>(button);
  ASSERT_NE(b, nullptr) << button;
  QTest::mouseClick(b, Qt::LeftButton);
}

// Each event carries an upward angle delta of 120, one standard wheel notch, at a fixed point of
// the viewport; three notches pull far enough to refresh and two do not.
void wheelUp(QWidget* viewport, int notches) {
  for (int i = 0; i < notches; ++i) {
    QWheelEvent wheel(QPointF(40, 40), QPointF(40, 40), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &wheel);
  }
}

// The turn between minimising and restoring lets the hide be handled before the show, so the
// restore counts as a return to the foreground.
void minimiseAndRestore(WindowHarness& h) {
  h.window.showMinimized();
  nextTurn();
  h.window.showNormal();
}

// One row of the table: the event fired on a settled window, the calls expected during it, and the
// calls expected after one more turn of the event loop.
struct HandlerCase {
  const char* name;
  std::function<void(WindowHarness&)> event;
  Names atOnce;
  Names nextTurn;
};

TEST(MainScreenHandlers, EachEventMakesItsCallsInOrder) {
  const HandlerCase cases[] = {
      {"recompute signal inverted", [](WindowHarness& h) { h.main().invertRefreshInfo(); }, {}, kRecompute},
      {"two inversions in one turn give one recompute",
       [](WindowHarness& h) {
         // Both inversions land in one turn and give a single kRecompute, so repeated requests
         // inside a turn are merged.
         h.main().invertRefreshInfo();
         h.main().invertRefreshInfo();
       },
       {},
       kRecompute},
      {"pull past the top with the wheel",
       [](WindowHarness& h) { wheelUp(h.main().column()->viewport(), 3); },
       kRefresh,
       {}},
      {"a short pull does nothing", [](WindowHarness& h) { wheelUp(h.main().column()->viewport(), 2); }, {}, {}},
      {"drag the column down",
       [](WindowHarness& h) {
         QWidget* viewport = h.main().column()->viewport();
         QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(40, 10));
         // The drag ends kDragThreshold plus 5 pixels below its start, so it is past the threshold
         // whichever way that comparison is made.
         QTest::mouseMove(viewport, QPoint(40, 10 + PullToRefreshArea::kDragThreshold + 5));
         QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(40, 10 + PullToRefreshArea::kDragThreshold + 5));
       },
       kRefresh,
       {}},
      {"Refresh command", [](WindowHarness& h) { h.window.refreshCommand()->trigger(); }, kRefresh, {}},
      {"foreground, Refresh off", minimiseAndRestore, kRefresh, {}},
      {"foreground, Refresh on",
       [](WindowHarness& h) {
         // With the setting on, the return runs kRefresh plus another updateInfo at once, and a
         // recompute on the next turn.
         h.screen.settings.setRefreshWhenComeToForeground(true);
         minimiseAndRestore(h);
       },
       {"setupNotifications", "getLocation", "updateInfo", "updateInfo"},
       kRecompute},
      {"rotation",
       [](WindowHarness&) {
         // Rotation is produced by emitting the screen's signal directly; it makes no report call,
         // either at once or on the next turn.
         QScreen* screen = QGuiApplication::primaryScreen();
         emit screen->orientationChanged(Qt::LandscapeOrientation);
       },
       {},
       {}},
      {"previous day", [](WindowHarness& h) { click(h, "previousDay"); }, {}, kRecompute},
      {"today", [](WindowHarness& h) { click(h, "today"); }, {}, kRecompute},
      {"refresh button", [](WindowHarness& h) { click(h, "refresh"); }, {}, kRecompute},
      {"refresh button twice in one turn",
       [](WindowHarness& h) {
         click(h, "refresh");
         click(h, "refresh");
       },
       {},
       kRecompute},
      {"next day", [](WindowHarness& h) { click(h, "nextDay"); }, {}, kRecompute},
      {"calendar button opens the sheet only", [](WindowHarness& h) { click(h, "calendar"); }, {}, {}},
      {"Settings button opens the sheet only", [](WindowHarness& h) { click(h, "settings"); }, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh pin and harness for each row keep state and queued recomputes of one case out of the
    // next.
    platform::DevicePin pin;
    pin.zone("UTC").locale("en_US").now(kNoon);
    WindowHarness h;
    // The expected lists leave no room for start-up calls, so showSettled must leave the report
    // empty.
    h.showSettled();
    c.event(h);
    // take() returns the recorded names and clears them, so the second check sees only the calls
    // made during nextTurn().
    EXPECT_EQ(h.report.take(), c.atOnce);
    nextTurn();
    EXPECT_EQ(h.report.take(), c.nextTurn);
  }
}

TEST(MainScreenHandlers, AppearBuildsAtOnceAsksForPermissionsThenRecomputes) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(kNoon);
  WindowHarness h;
  // Only a change is checked, so the test holds no particular starting value for refreshInfo.
  const bool before = h.main().view().refreshInfo;
  h.window.show();
  EXPECT_EQ(h.report.take(), (Names{"updateInfo", "requestWhenInUseAuthorization", "requestLocation", "getLocation",
                                    "requestAuthorization"}));
  // The first show flips refreshInfo; that change is what queues the recompute seen on the next
  // turn.
  EXPECT_NE(h.main().view().refreshInfo, before);
  nextTurn();
  EXPECT_EQ(h.report.take(), kRecompute);
  // Hiding and showing again is a return to the foreground, not a second appearance.
  h.window.hide();
  nextTurn();
  h.window.show();
  // The second show makes kRefresh at once and asks for no permission again.
  EXPECT_EQ(h.report.take(), kRefresh);
}

TEST(MainScreenHandlers, ThePermissionAnswerChangesStateOnlyOnTheMainThread) {
  struct AnswerCase {
    const char* name;
    bool granted;
    std::optional<std::string> error;
    Names calls;
    std::string output;
  };
  const AnswerCase cases[] = {
      {"granted", true, std::nullopt, {"setupNotifications"}, ""},
      {"refused with an error",
       false,
       "no notification server on the session bus",
       {},
       "no notification server on the session bus\n"},
      {"refused without an error", false, std::nullopt, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::DevicePin pin;
    pin.zone("UTC").locale("en_US").now(kNoon);
    WindowHarness h;
    h.showSettled();
    // The harness kept the completion passed to requestAuthorization at start-up; without it there
    // is nothing to answer.
    ASSERT_TRUE(h.report.answer);
    // The answer comes from another thread; joining first makes the checks below see all the
    // callback did.
    std::thread platformThread([&] { h.report.answer(c.granted, c.error); });
    platformThread.join();
    // Straight after the join nothing has changed, so the callback only queues its work for the
    // main thread.
    EXPECT_FALSE(h.screen.view.notificationsAllowed);
    EXPECT_TRUE(h.report.calls.empty());

    ::testing::internal::CaptureStdout();
    nextTurn();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.output);
    EXPECT_EQ(h.screen.view.notificationsAllowed, c.granted);
    EXPECT_EQ(h.report.names(), c.calls);
    // Every call made must have run on this thread, the one running the event loop.
    for (const auto& call : h.report.calls) EXPECT_EQ(call.thread, std::this_thread::get_id());
  }
}

TEST(MainScreenHandlers, RotationRecordsTheOrientationAndRebuildsNothing) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(kNoon);
  WindowHarness h;
  h.showSettled();
  QScreen* screen = QGuiApplication::primaryScreen();
  const Date before = h.screen.view.theDate;
  emit screen->orientationChanged(Qt::LandscapeOrientation);
  nextTurn();
  // After one turn the view holds the screen's orientation, while the date and the calls stay as
  // they were.
  EXPECT_EQ(h.main().view().orientation, screen->orientation());
  EXPECT_EQ(h.screen.view.theDate, before);
  EXPECT_TRUE(h.report.calls.empty());
}

TEST(MainScreenHandlers, TheRecomputeSeesTheDateTheToolbarSet) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(kNoon);
  WindowHarness h;
  h.showSettled();
  click(h, "nextDay");
  click(h, "nextDay");
  nextTurn();
  // Two nextDay clicks in one turn move the date by 2 * 86400 seconds, and both recompute calls
  // see that date.
  const Date twoDaysOn(kNoon + 2 * 86400);
  ASSERT_EQ(h.report.names(), kRecompute);
  for (const auto& call : h.report.calls) EXPECT_EQ(call.theDate, twoDaysOn) << call.name;
  h.report.calls.clear();

  // The clock moves an hour on, so today takes the current time, not the date held since start-up.
  pin.now(kNoon + 3600);
  click(h, "today");
  nextTurn();
  ASSERT_EQ(h.report.names(), kRecompute);
  EXPECT_EQ(h.report.calls[0].theDate, Date(kNoon + 3600));
}

TEST(MainScreenSheets, TheCalendarSheetSetsTheDateOnlyWhenAccepted) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(kNoon);
  WindowHarness h;
  h.showSettled();

  click(h, "calendar");
  CalendarView* sheet = h.main().calendarSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
  EXPECT_TRUE(h.main().view().showingCalendar);
  // Rejecting clears showingCalendar and deletes the sheet by the next turn, with no call and the
  // date unchanged.
  sheet->reject();
  nextTurn();
  EXPECT_FALSE(h.main().view().showingCalendar);
  EXPECT_EQ(h.main().calendarSheet(), nullptr);
  EXPECT_TRUE(h.report.calls.empty());
  EXPECT_EQ(h.screen.view.theDate, Date(kNoon));

  click(h, "calendar");
  sheet = h.main().calendarSheet();
  ASSERT_NE(sheet, nullptr);
  // The user picks a day 40 days back and presses Done; the time is the sheet's now.
  const Date chosen(kNoon - 40 * 86400);
  // 31 January 2024 is 40 days before 11 March 2024: 11 days back to 29 February, then 29 more.
  sheet->findChild<QCalendarWidget*>("calendar")->setSelectedDate(QDate(2024, 1, 31));
  QTest::mouseClick(sheet->findChild<QPushButton*>("sheetDone"), Qt::LeftButton);
  nextTurn();
  EXPECT_FALSE(h.main().view().showingCalendar);
  ASSERT_EQ(h.report.names(), kRecompute);
  // Index 1 is updateInfo, by kRecompute's order.
  EXPECT_EQ(h.report.calls[1].theDate, chosen);
}

TEST(MainScreenSheets, ClosingThePreferencesSheetAlwaysRecomputes) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(kNoon);
  WindowHarness h;
  h.showSettled();
  click(h, "settings");
  PreferencesView* sheet = h.main().preferencesSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(h.main().view().showPreferences);
  EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
  sheet->reject();
  // showPreferences clears at once, but the sheet is deleted only after the turn, and unlike the
  // calendar the turn always recomputes.
  EXPECT_FALSE(h.main().view().showPreferences);
  nextTurn();
  EXPECT_EQ(h.main().preferencesSheet(), nullptr);
  EXPECT_EQ(h.report.take(), kRecompute);
}

}  // namespace
}  // namespace tidewatch
