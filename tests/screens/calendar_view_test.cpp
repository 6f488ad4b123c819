#include "screens/calendar_view.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeySequence>
#include <QSignalSpy>
#include <QTimeEdit>
#include <functional>
#include <string>
#include <vector>

#include "lunar/calendar_day.h"
#include "settings/theme.h"
#include "tests/screens/sheet_fixture.h"
#include "tests/support/accessible_probe.h"
#include "tests/support/contrast.h"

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

// The month fills the sheet down to the time row, which stands by Today and
// Cancel; the days of the months around it are drawn quieter than its own,
// and still read (4.5:1), in both themes.
TEST_F(CalendarViewTest, TheMonthFillsTheSheetAndItsNeighboursAreQuieter) {
  for (const auto scheme : {platform::ColorScheme::light, platform::ColorScheme::dark}) {
    const char* theme = scheme == platform::ColorScheme::dark ? "dark" : "light";
    QApplication::setPalette(paletteFor(scheme));
    CalendarView& view = open();
    QWidget* time = named<QWidget>(view, "time");
    const int timeBottom = time->mapTo(&view, QPoint(0, time->height())).y();
    EXPECT_LT(buttonTexted(view, "Today")->mapTo(&view, QPoint(0, 0)).y() - timeBottom, 40) << theme;

    // January 2024: the first row begins with the last days of December.
    auto* grid = named<QCalendarWidget>(view, "calendar")->findChild<QAbstractItemView*>();
    const QImage cells = grid->viewport()->grab().toImage();
    const QColor back = testing::backgroundOf(cells, cells.rect());
    // The first cell of the day, row by row.
    const auto inkOfDay = [&](int day) {
      const QAbstractItemModel& model = *grid->model();
      for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
          const QModelIndex cell = model.index(row, column);
          if (model.data(cell).toInt() == day) return testing::inkOf(cells, grid->visualRect(cell), back);
        }
      }
      ADD_FAILURE() << "no day " << day;
      return back;
    };
    const QColor own = inkOfDay(16);  // not the chosen day, drawn on the highlight
    const QColor around = inkOfDay(31);
    EXPECT_GT(testing::contrast(own, back), testing::contrast(around, back) + 2) << theme;
    EXPECT_GE(testing::contrast(around, back), 4.5) << theme;
    view_.reset();
  }
}

TEST_F(CalendarViewTest, DoneUntouchedGivesTheSameDayAtTheCurrentTime) {
  CalendarView& view = open();
  QSignalSpy done(&view, &CalendarView::dateAccepted);
  click(buttonTexted(view, "Done"));
  ASSERT_EQ(done.count(), 1);
  // 10 January at 11:20, the pinned wall-clock time (10:20 UTC is 11:20 BST in June).
  EXPECT_EQ(accepted(done), Date(1704885600.0));
  EXPECT_FALSE(view.isVisible());
}

// Return and keypad Enter press the sheet's focused button as Space does:
// Today moves to today, and Done and Cancel close the sheet.
TEST_F(CalendarViewTest, ReturnAndEnterPressTheFocusedButtonAsSpaceDoes) {
  struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  for (const Press press : {Press{Qt::Key_Space, Qt::NoModifier}, Press{Qt::Key_Return, Qt::NoModifier},
                            Press{Qt::Key_Enter, Qt::KeypadModifier}}) {
    const std::string what = QKeySequence(press.key).toString().toStdString();
    for (const char* text : {"Today", "Done", "Cancel"}) {
      CalendarView& view = open();
      QSignalSpy finished(&view, &QDialog::finished);
      QAbstractButton* button = buttonTexted(view, text);
      button->setFocus(Qt::TabFocusReason);
      QTest::keyClick(button, press.key, press.modifiers);
      EXPECT_EQ(finished.count(), QByteArray(text) == "Today" ? 0 : 1) << what << ' ' << text;
      if (QByteArray(text) == "Today") {
        EXPECT_EQ(named<QCalendarWidget>(view, "calendar")->selectedDate(), QDate(2024, 6, 15)) << what;
      }
    }
  }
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

// The field edits a time of day whatever the day: on the London clock-change
// days every time can be typed and stepped to and stays as typed; Done gives
// what the device calendar makes of the day and time (a skipped time moves on
// by the gap, a repeated one is taken the first time).
TEST_F(CalendarViewTest, EveryTimeOfDayCanBeTypedAndSteppedOnClockChangeDays) {
  struct Time {
    int hour;
    Date want;
  };
  struct Case {
    const char* day;
    QDate date;
    Time times[3];  // 00:30, 01:30, 02:30
  };
  const Case cases[] = {
      {"spring: 01:30 does not exist, 02:30 BST is the same instant",
       QDate(2024, 3, 31),
       {{0, Date(1711845000.0)}, {1, Date(1711848600.0)}, {2, Date(1711848600.0)}}},
      {"autumn: 01:30 comes twice, the first is in BST",
       QDate(2024, 10, 27),
       {{0, Date(1729985400.0)}, {1, Date(1729989000.0)}, {2, Date(1729996200.0)}}},
      {"an ordinary day",
       QDate(2024, 3, 30),
       {{0, Date(1711758600.0)}, {1, Date(1711762200.0)}, {2, Date(1711765800.0)}}},
  };
  for (const auto& c : cases) {
    CalendarView& view = open();
    auto* field = named<QTimeEdit>(view, "time");
    named<QCalendarWidget>(view, "calendar")->setSelectedDate(c.date);
    const auto shows = [&](const Time& t, const std::string& how) {
      EXPECT_EQ(field->time().toString(), QTime(t.hour, 30).toString()) << c.day << ", " << how;
      EXPECT_EQ(view.workingDate(), t.want) << c.day << ", " << how;
      // The instant of the device calendar for that day and time.
      EXPECT_EQ(view.workingDate(), dateFrom(c.date.day(), c.date.month(), c.date.year(), t.hour, 30, 0))
          << c.day << ", " << how;
    };
    // Typed: the hour, then the minutes, with nothing lost in between.
    for (const Time& t : c.times) {
      named<QWidget>(view, "sheetDone")->setFocus();
      QTest::keyClick(testing::focused(), Qt::Key_Tab);
      QTest::keyClick(testing::focused(), Qt::Key_Tab);
      ASSERT_EQ(testing::focused(), field) << c.day;
      QTest::keyClicks(field, QStringLiteral("%1").arg(t.hour, 2, 10, QLatin1Char('0')) + "30");
      shows(t, "typed");
    }
    // Stepped down the hours from 03:30, then up again from 00:30.
    field->setTime(QTime(3, 30));
    field->setCurrentSection(QDateTimeEdit::HourSection);
    for (int i = 2; i >= 0; --i) {
      QTest::keyClick(field, Qt::Key_Down);
      shows(c.times[i], "stepped down");
    }
    for (int i = 1; i <= 2; ++i) {
      QTest::keyClick(field, Qt::Key_Up);
      shows(c.times[i], "stepped up");
    }
    QSignalSpy done(&view, &CalendarView::dateAccepted);
    click(buttonTexted(view, "Done"));
    ASSERT_EQ(done.count(), 1) << c.day;
    EXPECT_EQ(accepted(done), c.times[2].want) << c.day;
  }
}

// Tab goes Done, the month grid, the time, Today, Cancel and back to Done;
// the grid's keys move the day and the month.
TEST_F(CalendarViewTest, TheKeyboardReachesEveryControlOnceAndMovesTheDay) {
  CalendarView& view = open();
  const std::vector<QWidget*> walk = testing::tabWalk(named<QWidget>(view, "sheetDone"));
  EXPECT_EQ(testing::namesOf(walk), QStringList({"Done", "Date", "Time", "Today", "Cancel"}));

  auto* calendar = named<QCalendarWidget>(view, "calendar");
  ASSERT_EQ(calendar->selectedDate(), QDate(2024, 1, 10));
  QWidget* grid = walk[1];
  grid->setFocus(Qt::TabFocusReason);
  QTest::keyClick(grid, Qt::Key_Right);
  EXPECT_EQ(calendar->selectedDate(), QDate(2024, 1, 11));
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(calendar->selectedDate(), QDate(2024, 1, 18));
  QTest::keyClick(grid, Qt::Key_PageDown);
  EXPECT_EQ(calendar->selectedDate(), QDate(2024, 2, 18));

  QSignalSpy done(&view, &CalendarView::dateAccepted);
  QWidget* today = walk[3];
  today->setFocus(Qt::TabFocusReason);
  QTest::keyClick(today, Qt::Key_Space);
  EXPECT_EQ(calendar->selectedDate(), QDate(2024, 6, 15));
  QWidget* doneButton = walk[0];
  doneButton->setFocus(Qt::TabFocusReason);
  QTest::keyClick(doneButton, Qt::Key_Space);
  ASSERT_EQ(done.count(), 1);
  EXPECT_EQ(accepted(done), Date(testing::kPinnedNow));
}

}  // namespace
}  // namespace tidewatch
