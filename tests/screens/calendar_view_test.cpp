#include "screens/calendar_view.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QSignalSpy>
#include <QTimeEdit>
#include <functional>

#include "tests/screens/sheet_fixture.h"

namespace tidewatch {
namespace {

using testing::buttonTexted;
using testing::click;
using testing::named;

// 2024-01-10 15:45:30 GMT: a day in winter, at a time that the sheet drops.
constexpr Date kTheDate(1704901530.0);

class CalendarViewTest : public testing::SheetTest {
 protected:
  CalendarView& open(Date theDate = kTheDate) {
    view_ = std::make_unique<CalendarView>(theDate);
    view_->open();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
    return *view_;
  }
  // The day and time a user picks.
  void pick(QDate day, QTime time) {
    named<QCalendarWidget>(*view_, "calendar")->setSelectedDate(day);
    named<QTimeEdit>(*view_, "time")->setTime(time);
  }
  Date accepted(QSignalSpy& spy) { return spy.value(0).value(0).value<Date>(); }

  std::unique_ptr<CalendarView> view_;
};

TEST_F(CalendarViewTest, DoneUntouchedGivesTheSameDayAtTheCurrentTime) {
  CalendarView& view = open();
  QSignalSpy done(&view, &CalendarView::dateAccepted);
  click(buttonTexted(view, "Done"));
  ASSERT_EQ(done.count(), 1);
  // 10 January at 11:20, the pinned wall-clock time (10:20 UTC is 11:20 BST in June).
  EXPECT_EQ(accepted(done), Date(1704885600.0));
  EXPECT_FALSE(view.isVisible());
}

TEST_F(CalendarViewTest, TodayThenDoneGivesNowAndTodayAloneReportsNothing) {
  CalendarView& view = open();
  QSignalSpy done(&view, &CalendarView::dateAccepted);
  click(buttonTexted(view, "Today"));
  EXPECT_EQ(done.count(), 0);
  EXPECT_TRUE(view.isVisible());
  EXPECT_EQ(named<QCalendarWidget>(view, "calendar")->selectedDate(), QDate(2024, 6, 15));
  click(buttonTexted(view, "Done"));
  ASSERT_EQ(done.count(), 1);
  EXPECT_EQ(accepted(done), Date(testing::kPinnedNow));
}

TEST_F(CalendarViewTest, EveryOtherWayOutReportsNothing) {
  struct Case {
    const char* way;
    std::function<void(CalendarView&)> close;
  };
  const Case cases[] = {
      {"Cancel", [](CalendarView& v) { click(buttonTexted(v, "Cancel")); }},
      {"Esc", [](CalendarView& v) { QTest::keyClick(&v, Qt::Key_Escape); }},
      {"close button", [](CalendarView& v) { v.close(); }},
  };
  for (const auto& c : cases) {
    CalendarView& view = open();
    QSignalSpy done(&view, &CalendarView::dateAccepted);
    pick(QDate(2024, 2, 20), QTime(6, 5));
    c.close(view);
    EXPECT_FALSE(view.isVisible()) << c.way;
    EXPECT_EQ(done.count(), 0) << c.way;
    // Shown again: the screen's day at the current time, not the abandoned choice.
    view.open();
    EXPECT_EQ(view.workingDate(), Date(1704885600.0)) << c.way;
  }
}

TEST_F(CalendarViewTest, ShownAgainAfterDoneItStartsOnTheAcceptedDay) {
  CalendarView& view = open();
  QSignalSpy done(&view, &CalendarView::dateAccepted);
  pick(QDate(2024, 2, 20), QTime(6, 5));
  click(buttonTexted(view, "Done"));
  ASSERT_EQ(done.count(), 1);
  view.open();
  // 20 February at 11:20, the pinned wall-clock time.
  EXPECT_EQ(view.workingDate(), Date(1708428000.0));
  EXPECT_EQ(named<QCalendarWidget>(view, "calendar")->selectedDate(), QDate(2024, 2, 20));
}

TEST_F(CalendarViewTest, TheMonthFollowsTheDeviceLocale) {
  struct Case {
    const char* locale;
    Qt::DayOfWeek firstDay;
    const char* june;
  };
  for (const Case c : {Case{"en_US", Qt::Sunday, "June"}, Case{"de_DE", Qt::Monday, "Juni"}}) {
    platform::DevicePin pin;
    pin.locale(c.locale);
    auto* calendar = named<QCalendarWidget>(open(), "calendar");
    EXPECT_EQ(calendar->firstDayOfWeek(), c.firstDay) << c.locale;
    EXPECT_EQ(calendar->locale().standaloneMonthName(6), c.june) << c.locale;
  }
}

TEST_F(CalendarViewTest, PickedTimesAcrossClockChangesFollowTheDeviceCalendar) {
  struct Case {
    const char* what;
    QDate day;
    QTime time;
    Date want;
    QTime shown;
  };
  const Case cases[] = {
      {"skipped 01:30 moves on to 02:30 BST", QDate(2024, 3, 31), QTime(1, 30), Date(1711848600.0), QTime(2, 30)},
      {"repeated 01:30 takes the first, in BST", QDate(2024, 10, 27), QTime(1, 30), Date(1729989000.0), QTime(1, 30)},
      {"an ordinary day", QDate(2024, 3, 30), QTime(10, 20), Date(1711794000.0), QTime(10, 20)},
  };
  for (const auto& c : cases) {
    CalendarView& view = open();
    QSignalSpy done(&view, &CalendarView::dateAccepted);
    pick(c.day, c.time);
    EXPECT_EQ(named<QTimeEdit>(view, "time")->time(), c.shown) << c.what;
    click(buttonTexted(view, "Done"));
    ASSERT_EQ(done.count(), 1) << c.what;
    EXPECT_EQ(accepted(done), c.want) << c.what;
  }
}

}  // namespace
}  // namespace tidewatch
