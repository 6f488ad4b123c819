// The day-step buttons move the chosen instant by one calendar day of the
// device's zone, keeping the clock time.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "app/bottom_toolbar.h"
#include "app/section_rows.h"
#include "screens/symbols.h"
#include "tests/support/grabs.h"
#include "window_fixture.h"

namespace tidewatch {
namespace {

using testing::utc;

// Each case gets its own pinned London device and a freshly shown window, clicks one button once
// and compares the screen's date with the expected instant. The expected values follow the London
// clock. On 31 March 2024 noon BST is 11:00 UTC. A 01:30 that the spring jump skips lands at 02:30
// BST, which is 01:30 UTC. The doubled 01:30 of 27 October is taken in BST, which is 00:30 UTC.
TEST(ToolbarDaySteps, OneCalendarDayInLondon) {
  struct Case {
    const char* name;
    double from;
    const char* button;
    double want;
  };
  const Case cases[] = {
      {"back from 1 March in a leap year", utc(2024, 3, 1, 10, 15), "previousDay", utc(2024, 2, 29, 10, 15)},
      {"back from 1 March in a common year", utc(2023, 3, 1, 10, 15), "previousDay", utc(2023, 2, 28, 10, 15)},
      {"on from 31 December into the next year", utc(2024, 12, 31, 10, 15), "nextDay", utc(2025, 1, 1, 10, 15)},
      {"onto the spring change keeps noon", utc(2024, 3, 30, 12), "nextDay", utc(2024, 3, 31, 11)},
      {"a skipped 01:30 moves on by the gap", utc(2024, 3, 30, 1, 30), "nextDay", utc(2024, 3, 31, 1, 30)},
      {"a repeated 01:30 takes its first occurrence", utc(2024, 10, 26, 0, 30), "nextDay", utc(2024, 10, 27, 0, 30)},
      {"back over the autumn change keeps the clock", utc(2024, 10, 28, 9), "previousDay", utc(2024, 10, 27, 9)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The pin is set before the harness is built, so the window starts at the case's instant
    // rather than at a date left by an earlier case.
    platform::DevicePin pin;
    pin.zone("Europe/London").locale("en_GB").now(c.from);
    testing::WindowHarness h;
    h.showSettled();
    // Buttons are found by object name; the assertion ends this case when the name is absent
    // instead of clicking a null pointer.
    auto* button = h.main().toolbar()->findChild<QToolButton*>(c.button);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(h.screen.view.theDate, Date(c.want));
  }
}

// Three back steps carry the shown date three days away from the start. The clock then moves on by
// 14 min 35 s, so `today` must read the device clock at the click, not at the start.
TEST(ToolbarDaySteps, TodayReturnsToTheCurrentInstant) {
  platform::DevicePin pin;
  pin.zone("Europe/London").locale("en_GB").now(utc(2024, 6, 1, 8, 45, 30));
  testing::WindowHarness h;
  h.showSettled();
  auto* back = h.main().toolbar()->findChild<QToolButton*>("previousDay");
  for (int i = 0; i < 3; ++i) QTest::mouseClick(back, Qt::LeftButton);
  // Moving the pinned clock after the window is shown tests that `today` reads the current instant
  // rather than one remembered from startup.
  pin.now(utc(2024, 6, 1, 9, 0, 5));
  QTest::mouseClick(h.main().toolbar()->findChild<QToolButton*>("today"), Qt::LeftButton);
  EXPECT_EQ(h.screen.view.theDate, Date(utc(2024, 6, 1, 9, 0, 5)));
}

// Checks, for each name in left-to-right order, that the button exists and is enabled, and that
// its symbol is known and stored in its `symbol` property.
TEST(Toolbar, SixButtonsWithTheirSymbolsInOrder) {
  testing::PinnedDevice device;
  testing::WindowHarness h;
  const char* want[][2] = {
      {"previousDay", "chevron.backward"}, {"calendar", "calendar"},  {"today", "house"},
      {"refresh", "arrow.clockwise"},      {"settings", "gearshape"}, {"nextDay", "chevron.forward"}};
  h.window.show();
  // Starting at -1 lets a first button at x = 0 pass the strictly-greater check.
  int lastX = -1;
  for (const auto& [name, symbol] : want) {
    auto* button = h.main().toolbar()->findChild<QToolButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_TRUE(button->isEnabled()) << name;
    EXPECT_TRUE(hasSymbol(symbol)) << symbol;
    EXPECT_EQ(button->property("symbol").toString(), symbol);
    EXPECT_GT(button->x(), lastX) << name;
    lastX = button->x();
  }
  EXPECT_EQ(h.main().toolbar()->findChild<QToolButton*>("previousDay")->size(), QSize(34, 34));
  EXPECT_EQ(h.main().toolbar()->findChild<QToolButton*>("settings")->text(), "Settings");
}

// The six buttons stand evenly spread: the gaps between them are equal, at
// the narrowest width the window accepts and wider.
TEST(Toolbar, TheButtonsAreSpreadEvenly) {
  testing::PinnedDevice device;
  testing::WindowHarness h;
  h.window.show();
  BottomToolbar& bar = *h.main().toolbar();
  const char* names[] = {"previousDay", "calendar", "today", "refresh", "settings", "nextDay"};
  // A width of 1 is below what the window accepts, so the window clamps it to its narrowest. The
  // messages therefore print the actual width, not the one asked for.
  for (const int asked : {1, 430, 700}) {
    h.window.resize(asked, 700);
    testing::nextTurn();
    QList<int> gaps;
    QString shown;
    const QToolButton* before = nullptr;
    for (const char* name : names) {
      const auto* button = bar.findChild<QToolButton*>(name);
      ASSERT_NE(button, nullptr) << name;
      if (before != nullptr) {
        // QRect::right() is left + width - 1, hence the extra -1. For example, a right of 33 and a
        // next left of 40 leave the 6 free pixels 34 to 39.
        gaps << button->geometry().left() - before->geometry().right() - 1;
        shown += QString::number(gaps.back()) + u' ';
      }
      before = button;
    }
    const auto [fewest, most] = std::minmax_element(gaps.begin(), gaps.end());
    // A spread of 1 allows leftover pixels that cannot be divided evenly among the five gaps.
    EXPECT_LE(*most - *fewest, 1) << "width " << h.window.width() << ", gaps " << shown.toStdString();
    EXPECT_GT(*fewest, 0) << "width " << h.window.width();
    // As drawn: between the inked columns of one button and the next. The
    // chevrons' narrow symbols stand in wider frames, so those gaps are a
    // little wider; none by more than 10 pixels.
    const QImage drawn = bar.grab().toImage();
    // The background is sampled at bottom centre, two pixels above the edge, where no button ink
    // is expected.
    const QColor back = drawn.pixelColor(drawn.width() / 2, drawn.height() - 2);
    // A column counts as inked when any pixel in rows 2 to height-2 differs from the background's
    // lightness by more than 60.
    const auto inked = [&](int x) {
      for (int y = 2; y < drawn.height() - 1; ++y) {
        if (std::abs(drawn.pixelColor(x, y).lightness() - back.lightness()) > 60) return true;
      }
      return false;
    };
    QList<int> inkGaps;
    QString shownInk;
    int lastInk = -1;
    for (const char* name : names) {
      const QRect box = bar.findChild<QToolButton*>(name)->geometry();
      // The start values are reversed so that the min/max scan narrows them. A box with no ink
      // leaves first at its right edge and last at its left edge.
      int first = box.right();
      int last = box.left();
      for (int x = box.left(); x <= box.right(); ++x) {
        if (!inked(x)) continue;
        first = std::min(first, x);
        last = x;
      }
      if (lastInk >= 0) {
        inkGaps << first - lastInk - 1;
        shownInk += QString::number(inkGaps.back()) + u' ';
      }
      lastInk = last;
    }
    const auto [narrowest, widest] = std::minmax_element(inkGaps.begin(), inkGaps.end());
    EXPECT_LE(*widest - *narrowest, 10) << "width " << h.window.width() << ", drawn gaps " << shownInk.toStdString();
  }
}

// The rows of `image` holding pixels near the colour `ink`.
int inkedRows(const QImage& image, const QColor& ink) {
  // Each row stops scanning at its first matching pixel. A match needs alpha above 128 and each
  // channel within 59 of the ink.
  int top = -1;
  int bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() > 128 && qAbs(c.red() - ink.red()) < 60 && qAbs(c.green() - ink.green()) < 60 &&
          qAbs(c.blue() - ink.blue()) < 60) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
    }
  }
  // The result is the span from the first to the last matching row, gaps included, so rows 4 to 21
  // give 18. An image with no match gives 0.
  return top < 0 ? 0 : bottom - top + 1;
}

// The day chevrons are drawn larger than the other symbols: at their own
// size, not at the bar's.
TEST(Toolbar, TheChevronsAreDrawnAtTheirLargerSize) {
  testing::PinnedDevice device;
  testing::WindowHarness h;
  h.window.show();
  testing::nextTurn();
  const QColor text = QApplication::palette().color(QPalette::WindowText);
  const int large = inkedRows(symbolPixmap("chevron.backward", 26, text).toImage(), text);
  const int plain = inkedRows(symbolPixmap("chevron.backward", 22, text).toImage(), text);
  // Unless the 26 and 22 pixel chevrons differ by at least two rows, the one-row tolerance below
  // could not tell the sizes apart.
  ASSERT_GE(large - plain, 2);
  for (const char* name : {"previousDay", "nextDay"}) {
    auto* button = h.main().toolbar()->findChild<QToolButton*>(name);
    EXPECT_NEAR(inkedRows(button->grab().toImage(), text), large, 1) << name;
  }
  auto* today = h.main().toolbar()->findChild<QToolButton*>("today");
  // `today` must match the house symbol at 22 pixels, the bar's size, within one row.
  EXPECT_NEAR(inkedRows(today->grab().toImage(), text), inkedRows(symbolPixmap("house", 22, text).toImage(), text), 1);
}

// The symbols are drawn in the palette's text colour, light or dark; the whole
// window is saved for people to look at.
TEST(Toolbar, SymbolsTakeTheTextColourOfEitherTheme) {
  // Theme 2 is the dark one, as the file name and the lightness checks below show.
  for (const qint64 theme : {1, 2}) {
    SCOPED_TRACE(theme);
    testing::AppHarness h(theme);
    h.app.show();
    testing::nextTurn();
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    for (const char* name : {"previousDay", "today", "nextDay"}) {
      auto* button = h.app.window().screen().toolbar()->findChild<QToolButton*>(name);
      const QImage image = button->grab().toImage();
      int inked = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          const QColor c = image.pixelColor(x, y);
          // There is no alpha test here: any pixel within 39 of the text colour on every channel
          // counts, and more than 10 must do so per button.
          if (qAbs(c.red() - text.red()) < 40 && qAbs(c.green() - text.green()) < 40 &&
              qAbs(c.blue() - text.blue()) < 40) {
            ++inked;
          }
        }
      }
      EXPECT_GT(inked, 10) << name;
    }
    // The saved picture shows a report, as the program does from its first paint.
    h.content.updateInfo();
    h.app.window().screen().render();
    testing::nextTurn();
    const QString file = testing::grabPath(theme == 2 ? "main_window_dark.png" : "main_window.png");
    const QImage shot = h.app.window().grab().toImage();
    // The column follows the theme too (its side margin).
    EXPECT_EQ(shot.pixelColor(4, shot.height() / 2).lightness() < 128, theme == 2);
    // And so do the report's cards, however deep in the column they stand.
    int shown = 0;
    for (Card* card : h.app.window().findChildren<Card*>()) {
      if (!card->isVisible()) continue;
      ++shown;
      const QImage panel = card->grab().toImage();
      EXPECT_EQ(panel.pixelColor(6, panel.height() / 2).lightness() < 128, theme == 2);
    }
    // Requiring at least one visible card keeps the loop above from passing by checking nothing.
    EXPECT_GT(shown, 0);
    // The picture is saved even when the colour checks fail, so it can still be looked at.
    EXPECT_TRUE(shot.save(file)) << file.toStdString();
  }
}

}  // namespace
}  // namespace tidewatch
