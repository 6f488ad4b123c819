// What a screen reader meets on the main screen and on both sheets, read
// through QAccessible, and what the keyboard does on the main screen.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QToolButton>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/bottom_toolbar.h"
#include "app/pull_to_refresh.h"
#include "lunar/month_events.h"
#include "lunar/zodiac_texts.h"
#include "reader_fixture.h"
#include "settings/theme.h"
#include "tests/support/accessible_probe.h"
#include "tests/support/contrast.h"

namespace tidewatch {
namespace {

using testing::control;
using testing::heard;
using testing::nextTurn;
using testing::ReaderHarness;

enum class Where { main, preferences, calendar };

// Every control of the three screens: its role, name, value, checked or
// expanded state and the action it offers. Then, screen by screen: whatever
// Tab reaches is named, and not by the value it holds; no button takes an
// "&" of its text for a shortcut.
TEST(ScreenReader, EveryControlIsNamedByItsLabelWithItsRoleStateAndAction) {
  ReaderHarness r;
  r.h.screen.settings.setWantNotifications(true);
  r.h.screen.settings.setSpecificCoords(true);

  using Role = QAccessible::Role;
  const QString press = QAccessibleActionInterface::pressAction();
  const QString toggle = QAccessibleActionInterface::toggleAction();
  const QString menu = QAccessibleActionInterface::showMenuAction();
  const QString focus = QAccessibleActionInterface::setFocusAction();
  const QString none;
  const std::optional<bool> na;
  const QString sign = QString::fromStdString("Aquarius ♒︎" + getStarSignLatinString(ZodiacSign::aquarius));
  struct Row {
    Where where;
    Role role;
    QString name;
    QString value;  // a table's is its description: Qt's table echoes its name for every other text
    std::optional<bool> checked;
    std::optional<bool> expanded;
    QString action;
  };
  const Row rows[] = {
      {Where::main, Role::Window, "Tidewatch", "", na, na, none},
      {Where::main, Role::StaticText, "Rise 3:59 PM, 49.6° NE", "", na, na, none},
      {Where::main, Role::StaticText, "Set 6:03 AM, 290.1° NW", "", na, na, none},
      {Where::main, Role::Graphic, "Full moon. The moon is 99.8% lit", "", na, na, none},
      {Where::main, Role::StaticText, "Next: Sat 24 Feb 2024 - 30 days away", "", na, na, none},
      {Where::main, Role::StaticText, "Last: Thu 25 Jan 2024 - 0 days ago", "", na, na, none},
      {Where::main, Role::StaticText, "Next: Fri 9 Feb 2024 - 15 days away", "", na, na, none},
      {Where::main, Role::StaticText, "Last: Thu 11 Jan 2024 - 14 days ago", "", na, na, none},
      {Where::main, Role::Button, sign, "", na, false, press},
      {Where::main, Role::Button, "Events for January/February", "", na, true, press},
      {Where::main, Role::Button, "Previous day", "", na, na, press},
      {Where::main, Role::Button, "Calendar", "", na, na, press},
      {Where::main, Role::Button, "Today", "", na, na, press},
      {Where::main, Role::Button, "Refresh", "", na, na, press},
      {Where::main, Role::Button, "Settings", "", na, na, press},
      {Where::main, Role::Button, "Next day", "", na, na, press},

      {Where::preferences, Role::Dialog, "Settings", "", na, na, none},
      {Where::preferences, Role::Button, "Done", "", na, na, press},
      {Where::preferences, Role::Grouping, "Distance", "Miles", na, na, none},
      {Where::preferences, Role::RadioButton, "Miles", "", true, na, toggle},
      {Where::preferences, Role::RadioButton, "km", "", false, na, toggle},
      {Where::preferences, Role::Grouping, "Speed", "MPH", na, na, none},
      {Where::preferences, Role::RadioButton, "KPH", "", false, na, toggle},
      {Where::preferences, Role::CheckBox, "Specific coordinates", "", true, na, toggle},
      {Where::preferences, Role::EditableText, "Latitude", "0", na, na, focus},
      {Where::preferences, Role::EditableText, "Longitude", "0", na, na, focus},
      {Where::preferences, Role::CheckBox, "Refresh", "", false, na, toggle},
      {Where::preferences, Role::ComboBox, "Days either side", "2", na, false, menu},
      {Where::preferences, Role::CheckBox, "Change app icon during period", "", true, na, toggle},
      {Where::preferences, Role::RadioButton, "Eerie glow", "", false, na, press},
      {Where::preferences, Role::RadioButton, "Blood drip", "", true, na, press},
      {Where::preferences, Role::CheckBox, "Allow notifications", "", true, na, toggle},
      {Where::preferences, Role::RadioButton, "Full moon", "", false, na, press},
      {Where::preferences, Role::RadioButton, "New moon", "", false, na, press},
      {Where::preferences, Role::RadioButton, "Full & New moons", "", true, na, press},
      {Where::preferences, Role::SpinBox, "Time of day", "08:30", na, na, focus},
      {Where::preferences, Role::Grouping, "Notify", "Entire Period", na, na, none},
      {Where::preferences, Role::RadioButton, "Days Before", "", false, na, toggle},
      {Where::preferences, Role::RadioButton, "Entire Period", "", true, na, toggle},
      {Where::preferences, Role::ComboBox, "Notify days before", "2", na, false, menu},
      {Where::preferences, Role::ComboBox, "Full moon sound", "Howl #1", na, false, menu},
      {Where::preferences, Role::ComboBox, "New moon sound", "Cuckoo", na, false, menu},
      {Where::preferences, Role::ComboBox, "Region/belief", "English Medieval", na, false, menu},
      {Where::preferences, Role::CheckBox, "Full moon colours", "", false, na, toggle},
      {Where::preferences, Role::CheckBox, "Depict distance", "", true, na, toggle},
      {Where::preferences, Role::CheckBox, "Depict angle", "", true, na, toggle},
      {Where::preferences, Role::RadioButton, "System", "", true, na, press},
      {Where::preferences, Role::RadioButton, "Dark", "", false, na, press},
      {Where::preferences, Role::RadioButton, "Light", "", false, na, press},
      {Where::preferences, Role::CheckBox, "Sidereal zodiac", "", false, na, toggle},
      {Where::preferences, Role::Button, "Help", "", na, na, press},

      {Where::calendar, Role::Dialog, "Calendar", "", na, na, none},
      {Where::calendar, Role::Button, "Done", "", na, na, press},
      {Where::calendar, Role::Button, "Previous month", "", na, na, press},
      {Where::calendar, Role::Button, "Next month", "", na, na, press},
      {Where::calendar, Role::Table, "Date", "25 Jan 2024", na, na, none},
      {Where::calendar, Role::SpinBox, "Time", "22:00", na, na, focus},
      {Where::calendar, Role::Button, "Today", "", na, na, press},
      {Where::calendar, Role::Button, "Cancel", "", na, na, press},
  };
  const auto valueOf = [](const testing::Heard& h) { return h.role == Role::Table ? h.description : h.value; };

  for (const Where where : {Where::main, Where::preferences, Where::calendar}) {
    MainScreen& main = r.h.main();
    QWidget* screen = &r.h.window;
    if (where != Where::main) {
      QTest::mouseClick(main.toolbar()->findChild<QToolButton*>(where == Where::calendar ? "calendar" : "settings"),
                        Qt::LeftButton);
      screen = where == Where::calendar ? static_cast<QWidget*>(main.calendarSheet()) : main.preferencesSheet();
      ASSERT_NE(screen, nullptr);
      screen->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
      nextTurn();
    }
    for (const Row& row : rows) {
      if (row.where != where) continue;
      const std::string what = screen->objectName().toStdString() + " " + row.name.toStdString();
      QWidget* found = control(*screen, row.role, row.name);
      ASSERT_NE(found, nullptr) << what << " (role " << row.role << ")";
      const testing::Heard h = heard(found);
      EXPECT_EQ(valueOf(h), row.value) << what;
      EXPECT_NE(h.description, h.name) << what << " is described by its name";
      // Where magnifiers and click-by-name tools look for it: the control as drawn.
      if (found->isVisible()) {
        EXPECT_EQ(QAccessible::queryAccessibleInterface(found)->rect(),
                  QRect(found->mapToGlobal(QPoint(0, 0)), found->size()))
            << what;
      }
      EXPECT_EQ(h.state.checkable, row.checked.has_value()) << what;
      if (row.checked) {
        EXPECT_EQ(static_cast<bool>(h.state.checked), *row.checked) << what;
      }
      EXPECT_EQ(h.state.expandable, row.expanded.has_value()) << what;
      if (row.expanded) {
        EXPECT_EQ(static_cast<bool>(h.state.expanded), *row.expanded) << what;
        EXPECT_EQ(static_cast<bool>(h.state.collapsed), !*row.expanded) << what;
      }
      if (!row.action.isEmpty()) {
        EXPECT_EQ(h.actions.value(0), row.action) << what;
      }
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(found);
      // A drop-down's and a time field's text is their value, read from any
      // offset: here from the second character to before the last.
      if (row.role == Role::ComboBox || row.role == Role::SpinBox) {
        QAccessibleTextInterface* text = face->textInterface();
        ASSERT_NE(text, nullptr) << what;
        EXPECT_EQ(text->characterCount(), row.value.size()) << what;
        EXPECT_EQ(text->text(1, int(row.value.size()) - 1), row.value.mid(1, row.value.size() - 2)) << what;
      }
      // A time is no number.
      if (row.role == Role::SpinBox) {
        EXPECT_EQ(face->valueInterface(), nullptr) << what;
      }
    }

    QWidget* first = nullptr;
    for (QWidget* w : screen->findChildren<QWidget*>()) {
      if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->window() == screen) {
        first = w;
        break;
      }
    }
    ASSERT_NE(first, nullptr);
    const std::vector<QWidget*> walk = testing::tabWalk(first);
    EXPECT_GT(walk.size(), 4u);
    for (QWidget* reached : walk) {
      const testing::Heard h = heard(reached);
      EXPECT_EQ(reached->window(), screen) << h.name.toStdString();
      EXPECT_FALSE(h.name.isEmpty()) << reached->metaObject()->className();
      EXPECT_NE(h.name, valueOf(h)) << h.name.toStdString();
    }
    for (const QAbstractButton* button : screen->findChildren<QAbstractButton*>()) {
      if (button->window() != screen) continue;
      EXPECT_TRUE(QKeySequence::mnemonic(button->text()).isEmpty()) << button->text().toStdString();
    }

    if (where == Where::preferences) {
      // Footers describe the controls above them.
      EXPECT_EQ(heard(control(*screen, Role::CheckBox, "Refresh")).description,
                "Update information when the app returns from the background.");
      EXPECT_TRUE(heard(control(*screen, Role::ComboBox, "Region/belief"))
                      .description.startsWith("Show the common name for a full moon"));
    }
    if (where == Where::main) {
      // The menus and their commands keep their names, shortcut letters apart.
      QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(r.h.window.menuBar());
      ASSERT_NE(bar, nullptr);
      QStringList menus;
      QStringList commands;
      for (int i = 0; i < bar->childCount(); ++i) {
        QAccessibleInterface* item = bar->child(i);
        menus << item->text(QAccessible::Name);
        for (int j = 0; j < item->childCount(); ++j) {
          QAccessibleInterface* popup = item->child(j);
          for (int k = 0; k < popup->childCount(); ++k) commands << popup->child(k)->text(QAccessible::Name);
        }
      }
      EXPECT_EQ(menus, QStringList({"View", "Help"}));
      EXPECT_EQ(commands, QStringList({"Refresh", "Help on website"}));
    } else {
      static_cast<QDialog*>(screen)->reject();
      nextTurn();
    }
  }
}

// Ring-coloured pixels of `window` within `margin` around `control`.
int ringInk(QWidget& window, const QWidget& control, int margin) {
  const QColor ring = window.palette().color(QPalette::Link);
  const QRect around =
      QRect(control.mapTo(&window, QPoint(0, 0)), control.size()).adjusted(-margin, -margin, margin, margin);
  const QImage image = window.grab(around).toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      count +=
          std::abs(qRed(p) - ring.red()) + std::abs(qGreen(p) - ring.green()) + std::abs(qBlue(p) - ring.blue()) < 60;
    }
  }
  return count;
}

// The pixels around `control`, which has the keyboard's focus, that its
// ring changes by a contrast of at least 3:1: `window` drawn with the focus
// and again without.
int ringAtContrast(QWidget& window, QWidget& control, int margin) {
  const QRect around =
      QRect(control.mapTo(&window, QPoint(0, 0)), control.size()).adjusted(-margin, -margin, margin, margin);
  const QImage focused = window.grab(around).toImage();
  control.clearFocus();
  return testing::pixelsChangedBy(window.grab(around).toImage(), focused, 3.0);
}

// Tab reaches the two folds and the six toolbar buttons once each, the folds
// fold with Space and Return and say so, and each shows the ring while it
// has the keyboard's focus, in both themes, at 3:1 or more against what it
// is drawn over.
TEST(ScreenReader, TheKeyboardReachesAndWorksEveryControlOfTheMainScreen) {
  ReaderHarness r;
  MainScreen& screen = r.h.main();
  auto* signRow = screen.findChild<QWidget*>("signRow");
  auto* eventsHeader = screen.findChild<QWidget*>("eventsHeader");
  ASSERT_NE(signRow, nullptr);
  ASSERT_NE(eventsHeader, nullptr);
  const std::vector<QWidget*> walk = testing::tabWalk(signRow);
  ASSERT_EQ(walk.size(), 8u);
  EXPECT_EQ(walk[0], signRow);
  EXPECT_EQ(walk[1], eventsHeader);
  EXPECT_EQ(testing::namesOf({walk.begin() + 2, walk.end()}),
            QStringList({"Previous day", "Calendar", "Today", "Refresh", "Settings", "Next day"}));

  signRow->setFocus(Qt::TabFocusReason);
  QTest::keyClick(signRow, Qt::Key_Space);
  EXPECT_TRUE(screen.view().dgZodiac);
  EXPECT_TRUE(heard(signRow).state.expanded);
  EXPECT_TRUE(screen.findChild<QWidget*>("zodiacDetails")->isVisible());
  eventsHeader->setFocus(Qt::TabFocusReason);
  QTest::keyClick(eventsHeader, Qt::Key_Return);
  EXPECT_FALSE(screen.view().dgEvents);
  EXPECT_TRUE(heard(eventsHeader).state.collapsed);
  QTest::keyClick(eventsHeader, Qt::Key_Space);
  EXPECT_TRUE(screen.view().dgEvents);
  EXPECT_TRUE(r.h.report.calls.empty());  // folding rebuilds nothing

  // PageDown on a toolbar button scrolls the column; Tab back into the
  // column scrolls to the fold it reaches.
  QScrollBar* bar = screen.column()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  walk.back()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(walk.back(), Qt::Key_PageDown);
  EXPECT_GT(bar->value(), 0);
  bar->setValue(bar->maximum());
  QTest::keyClick(walk.back(), Qt::Key_Tab);
  ASSERT_EQ(testing::focused(), signRow);
  EXPECT_FALSE(signRow->visibleRegion().isEmpty());

  for (const auto scheme : {platform::ColorScheme::light, platform::ColorScheme::dark}) {
    QApplication::setPalette(paletteFor(scheme));
    nextTurn();
    for (std::size_t i = 0; i < walk.size(); ++i) {
      QWidget* control = walk[i];
      walk[(i + walk.size() - 1) % walk.size()]->setFocus();
      QTest::keyClick(testing::focused(), Qt::Key_Tab);
      ASSERT_EQ(testing::focused(), control);
      EXPECT_GT(ringAtContrast(r.h.window, *control, 6), 40) << testing::heard(control).name.toStdString();
    }
  }
  QApplication::setPalette(QPalette());
}

// A sheet opened from the keyboard (Tab to its toolbar button, Space) shows
// the ring on its first focused control at once, in both themes; one opened by
// a click shows none.
TEST(ScreenReader, ASheetOpenedFromTheKeyboardShowsItsFocusRing) {
  ReaderHarness r;
  MainScreen& screen = r.h.main();
  // Ring-coloured pixels around the sheet's focused control.
  const auto sheetInk = [](QDialog& sheet) {
    QWidget* focus = QApplication::focusWidget();
    EXPECT_NE(focus, nullptr);
    if (focus == nullptr || focus->window() != &sheet) return -1;
    return ringInk(sheet, *focus, 4);
  };
  for (const auto scheme : {platform::ColorScheme::light, platform::ColorScheme::dark}) {
    QApplication::setPalette(paletteFor(scheme));
    nextTurn();
    for (const char* name : {"settings", "calendar"}) {
      auto* button = screen.toolbar()->findChild<QToolButton*>(name);
      const auto sheet = [&]() -> QDialog* {
        return button->objectName() == "calendar" ? static_cast<QDialog*>(screen.calendarSheet())
                                                  : static_cast<QDialog*>(screen.preferencesSheet());
      };
      QTest::mouseClick(button, Qt::LeftButton);
      ASSERT_NE(sheet(), nullptr) << name;
      ASSERT_TRUE(QTest::qWaitForWindowActive(sheet()));
      nextTurn();
      const int clicked = sheetInk(*sheet());
      sheet()->reject();
      nextTurn();

      r.h.window.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&r.h.window));
      screen.findChild<QWidget*>("signRow")->setFocus(Qt::OtherFocusReason);
      for (int i = 0; i < 12 && testing::focused() != button; ++i) QTest::keyClick(testing::focused(), Qt::Key_Tab);
      ASSERT_EQ(testing::focused(), button) << name;
      QTest::keyClick(button, Qt::Key_Space);
      ASSERT_NE(sheet(), nullptr) << name;
      ASSERT_TRUE(QTest::qWaitForWindowActive(sheet()));
      nextTurn();
      EXPECT_GT(sheetInk(*sheet()) - clicked, 40) << name << " in scheme " << static_cast<int>(scheme);
      sheet()->reject();
      nextTurn();
    }
  }
  QApplication::setPalette(QPalette());
}

// The pieces of `text` that no line break may split: between the places
// Unicode's line breaking allows a break when `wraps`, else its lines.
QStringList unbreakable(const QString& text, bool wraps) {
  const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  if (!wraps) return lines;
  QStringList pieces;
  for (const QString& line : lines) {
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, line);
    for (qsizetype from = 0, to = breaks.toNextBoundary(); to > 0; from = to, to = breaks.toNextBoundary()) {
      const QString piece = line.mid(from, to - from).trimmed();
      if (!piece.isEmpty()) pieces << piece;
    }
  }
  return pieces;
}

// At the narrowest width the window accepts and at its default width, every
// text in the column is shown whole, measured apart from the labels' own
// hints: each piece of a label that wraps that no break may split, each line
// of one that does not, is no wider than the label's room for text, and each
// label lies inside the column's view.
TEST(ScreenReader, NoWidthTheWindowAcceptsCutsAText) {
  ReaderHarness r;
  MoonReport& report = r.h.screen.view.report;
  // As long as the report's texts get: shortest round-trip numbers.
  report.strMoonPosition =
      "The moon is in the South East, 106.81° clockwise from North and 59.02° above the horizon.\n\nMoon longitude "
      "335.17028623196995\nMoon latitude -1.1485692083097352";
  report.strMoonDistance =
      "The moon is about 247,180.39 miles away on Tue 15 Dec 2026 at 14:49.\n\nIt is moving closer to Earth.";
  r.h.main().render();
  nextTurn();
  PullToRefreshArea& column = *r.h.main().column();
  for (const int asked : {1, 430}) {
    r.h.window.resize(asked, 700);
    nextTurn();
    SCOPED_TRACE(r.h.window.width());
    if (asked == 1) {
      EXPECT_LT(r.h.window.width(), 430);
    }
    int measured = 0;
    for (QLabel* label : column.widget()->findChildren<QLabel*>()) {
      if (!label->isVisibleTo(column.widget()) || label->text().isEmpty()) continue;
      const QFontMetrics metrics(label->font());
      const int room = label->contentsRect().width();
      for (const QString& piece : unbreakable(label->text(), label->wordWrap())) {
        EXPECT_LE(metrics.horizontalAdvance(piece), room) << piece.toStdString();
        ++measured;
      }
      const QRect shown(label->mapTo(column.viewport(), QPoint(0, 0)), label->size());
      EXPECT_LE(shown.right(), column.viewport()->width() - 1) << label->text().toStdString();
    }
    EXPECT_GT(measured, 50);
  }
}

}  // namespace
}  // namespace tidewatch
