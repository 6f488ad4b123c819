/*
 * Drives the preferences sheet as a mouse user, a keyboard user or a screen reader would, and
 * checks what lands in the user settings and the on-disk store. Each test sets the fixture's
 * settings, opens a fresh sheet through open(), finds rows by name and works their controls.
 * Switches, segments, menus and checkmark rows store at once. Coordinate fields keep a working
 * copy, stored only when the sheet closes or the row is hidden. Every way of closing asks for one
 * recompute, and that recompute must already see corrected, stored values.
 */
#include "screens/preferences_view.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <vector>

#include "lunar/calendar_day.h"
#include "screens/form_rows.h"
#include "screens/form_section.h"
#include "settings/theme.h"
#include "tests/screens/sheet_fixture.h"
#include "tests/support/accessible_events.h"
#include "tests/support/accessible_probe.h"
#include "tests/support/xdg_open_stand_in.h"

namespace tidewatch {
namespace {

using testing::buttonTexted;
using testing::chooseEntry;
using testing::click;
using testing::named;

// Adds a parent window, the global model the sheet is built with, and the sheet open() made last.
// Tests that open more than once delete view_ between runs, because each open() builds a new
// sheet.
class PreferencesViewTest : public testing::SheetTest {
 protected:
  // The sheet as the main screen opens it: window-modal over a window.
  PreferencesView& open() {
    // A sized, shown parent gives the sheet a window to sit over, and later tests grab that
    // window's pixels.
    window_.resize(400, 300);
    window_.show();
    // Parented to window_, so under Qt's ownership a sheet the test does not delete goes with the
    // fixture's window.
    view_ = new PreferencesView(settings(), global_, &window_);
    view_->open();
    // Waiting until the sheet is exposed makes its rows visible, which every isVisible check below
    // relies on.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view_));
    return *view_;
  }

  // Types into a coordinate field after giving it focus, without committing.
  void type(const QString& row, const QString& text) {
    // selectAll before keyClicks makes the typing replace the old text rather than add to it, so
    // type("Latitude", "45.5") leaves exactly "45.5".
    QLineEdit* field = named<NumberRow>(*view_, row)->field();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
  }

  GlobalModel global_;
  QWidget window_;
  PreferencesView* view_ = nullptr;
};

// True only when a button with exactly this text exists and is checked, so a missing segment reads
// as off instead of crashing. Segment texts carry a space on each side, as in " km ".
bool segmentOn(QWidget& root, const QString& text) {
  QAbstractButton* button = buttonTexted(root, text);
  return button != nullptr && button->isChecked();
}

TEST_F(PreferencesViewTest, FreshInstallShowsTheDefaults) {
  PreferencesView& view = open();
  EXPECT_TRUE(segmentOn(view, " Miles "));
  EXPECT_FALSE(segmentOn(view, " km "));
  EXPECT_TRUE(segmentOn(view, " MPH "));
  // Latitude and Longitude stay hidden because Specific coordinates starts off.
  EXPECT_FALSE(named<SwitchRow>(view, "Specific coordinates")->isOn());
  EXPECT_FALSE(named<NumberRow>(view, "Latitude")->isVisible());
  EXPECT_FALSE(named<NumberRow>(view, "Longitude")->isVisible());
  EXPECT_FALSE(named<SwitchRow>(view, "Refresh")->isOn());
  EXPECT_EQ(named<MenuPickerRow>(view, "Days either side")->menu()->currentText(), "2");
  EXPECT_TRUE(named<FormSection>(view, "appIconSection")->isVisible());
  EXPECT_TRUE(named<SwitchRow>(view, "Change app icon during period")->isOn());
  EXPECT_TRUE(named<IconRow>(view, "Blood drip")->isMarked());
  EXPECT_FALSE(named<IconRow>(view, "Eerie glow")->isMarked());
  // Notifications: the switch alone until it is turned on.
  EXPECT_FALSE(named<SwitchRow>(view, "Allow notifications")->isOn());
  EXPECT_FALSE(named<CheckmarkRow>(view, "Full & New moons")->isVisible());
  EXPECT_FALSE(named<TimeRow>(view, "Time of day")->isVisible());
  click(named<SwitchRow>(view, "Allow notifications")->toggle());
  EXPECT_TRUE(named<CheckmarkRow>(view, "Full & New moons")->isMarked());
  EXPECT_EQ(named<TimeRow>(view, "Time of day")->picker()->time(), QTime(8, 30));
  EXPECT_TRUE(segmentOn(view, " Entire Period "));
  EXPECT_TRUE(named<MenuPickerRow>(view, "Notify days before")->isVisible());
  EXPECT_EQ(named<MenuPickerRow>(view, "Notify days before")->menu()->currentText(), "2");
  EXPECT_EQ(named<MenuPickerRow>(view, "Full moon sound")->menu()->currentText(), "Howl #1");
  EXPECT_EQ(named<MenuPickerRow>(view, "New moon sound")->menu()->currentText(), "Cuckoo");
  EXPECT_EQ(named<MenuPickerRow>(view, "Region/belief")->menu()->currentText(), "English Medieval");
  EXPECT_TRUE(named<CheckmarkRow>(view, "System")->isMarked());
  EXPECT_EQ(named<QLabel>(view, "copyright")->text(), global_.copyrightStr());
}

TEST_F(PreferencesViewTest, AppIconSectionOnlyWithIconSupport) {
  // Set before open(), so the sheet is built as on a platform without icon change.
  supportsAppIconChange = false;
  PreferencesView& view = open();
  EXPECT_FALSE(named<FormSection>(view, "appIconSection")->isVisible());
}

// Each control, worked as a user would, stores its own property and value.
TEST_F(PreferencesViewTest, EveryControlStoresItsPropertyAndValue) {
  settings().setWantNotifications(true);
  PreferencesView& view = open();
  // Each helper returns a closure instead of acting, so the table below can hold the actions and
  // run them later in its own order. The closures capture the view by reference and are used only
  // while it lives.
  auto segment = [&view](const char* text) { return [&view, text] { click(buttonTexted(view, text)); }; };
  auto flip = [&view](const char* row) { return [&view, row] { click(named<SwitchRow>(view, row)->toggle()); }; };
  auto entry = [&view](const char* row, const char* text) {
    return [&view, row, text] { chooseEntry(named<MenuPickerRow>(view, row)->menu(), text); };
  };
  // A click in the empty middle of a whole-row button.
  auto tapRow = [&view](const char* row) {
    return [&view, row] {
      auto* r = named<CheckmarkRow>(view, row);
      click(r, QPoint(r->width() * 2 / 3, r->height() / 2));
    };
  };
  using Read = std::function<qint64(const UserSettings&)>;
  struct Case {
    const char* control;
    std::function<void()> act;
    Read read;
    qint64 want;
  };
  const Read distance = [](const UserSettings& s) { return s.distance(); };
  const Read speed = [](const UserSettings& s) { return s.speed(); };
  const Read iconType = [](const UserSettings& s) { return s.appIconType(); };
  const Read notifyType = [](const UserSettings& s) { return s.notifyType(); };
  const Read notifyWhen = [](const UserSettings& s) { return s.notifyWhen(); };
  const Read region = [](const UserSettings& s) { return s.moonNameFor(); };
  // The table's theme numbers follow the rows: System 0, Light 1, Dark 2.
  const Read theme = [](const UserSettings& s) { return s.theme(); };
  // Run in order on one sheet: each case changes what the one before left.
  const Case cases[] = {
      {"Distance km", segment(" km "), distance, distanceKm},
      {"Distance Miles", segment(" Miles "), distance, distanceMiles},
      {"Speed KPH", segment(" KPH "), speed, speedKPH},
      {"Speed MPH", segment(" MPH "), speed, speedMPH},
      {"Specific coordinates", flip("Specific coordinates"), [](auto& s) { return s.specificCoords(); }, 1},
      {"Refresh", flip("Refresh"), [](auto& s) { return s.refreshWhenComeToForeground(); }, 1},
      {"Days either side", entry("Days either side", "5"), [](auto& s) { return s.daysEitherSide(); }, 5},
      {"Eerie glow", tapRow("Eerie glow"), iconType, iconErieGlow},
      {"Blood drip", tapRow("Blood drip"), iconType, iconBloodDrip},
      {"Change app icon", flip("Change app icon during period"), [](auto& s) { return s.changeAppIcon(); }, 0},
      {"Full moon", tapRow("Full moon"), notifyType, notifyOfFullMoon},
      {"New moon", tapRow("New moon"), notifyType, notifyOfNewMoon},
      {"Full & New moons", tapRow("Full & New moons"), notifyType, notifyOfBothMoons},
      {"Days Before", segment(" Days Before "), notifyWhen, notifyWhen_DaysBefore},
      {"Entire Period", segment(" Entire Period "), notifyWhen, notifyWhen_EntirePeriod},
      {"Notify days before", entry("Notify days before", "7"), [](auto& s) { return s.notifyDaysBefore(); }, 7},
      {"Full moon sound", entry("Full moon sound", "Invasion"), [](auto& s) { return s.notifySoundFull(); },
       soundInvasion},
      {"New moon sound", entry("New moon sound", "Howl #2"), [](auto& s) { return s.notifySoundNew(); }, soundHowl2},
      {"Region English", entry("Region/belief", "English"), region, MoonNameArea_English},
      {"Region Chinese", entry("Region/belief", "Chinese"), region, MoonNameArea_Chinese},
      {"Full moon colours", flip("Full moon colours"), [](auto& s) { return s.showFullMoonColours(); }, 1},
      {"Depict distance", flip("Depict distance"), [](auto& s) { return s.depictDistance(); }, 0},
      {"Depict angle", flip("Depict angle"), [](auto& s) { return s.depictAngle(); }, 0},
      {"Theme Dark", tapRow("Dark"), theme, 2},
      {"Theme Light", tapRow("Light"), theme, 1},
      {"Theme System", tapRow("System"), theme, 0},
      {"Sidereal zodiac", flip("Sidereal zodiac"), [](auto& s) { return s.showSiderealZodiac(); }, 1},
      {"Allow notifications", flip("Allow notifications"), [](auto& s) { return s.wantNotifications(); }, 0},
  };
  // Order matters. km comes first because Miles is the default, so the click is a real change.
  // Change app icon expects 0 because it starts on, and Allow notifications expects 0 because it
  // was turned on before open(). Reordering the table could turn a flip the other way, or leave a
  // segment click changing nothing.
  for (const auto& c : cases) {
    c.act();
    EXPECT_EQ(c.read(settings()), c.want) << c.control;
    // Stored, not only held: a new load of the store reads the same.
    EXPECT_EQ(c.read(UserSettings(store_.open())), c.want) << c.control;
  }
}

TEST_F(PreferencesViewTest, HiddenRowsComeBackWithTheirChoicesUnchanged) {
  settings().setWantNotifications(true);
  PreferencesView& view = open();
  // Eerie glow and New moon are not the defaults (Blood drip and Full & New moons are). So a mark
  // that survives hiding can't be one the sheet would show anyway.
  click(named<CheckmarkRow>(view, "Eerie glow"));
  click(named<CheckmarkRow>(view, "New moon"));
  struct Case {
    const char* switchRow;
    const char* hiddenRow;
    const char* marked;
  };
  // Each switch hides the rows under it. Allow notifications hides Time of day, while the choice
  // checked afterwards is New moon.
  for (const Case c : {Case{"Change app icon during period", "Eerie glow", "Eerie glow"},
                       Case{"Allow notifications", "Time of day", "New moon"}}) {
    Toggle* toggle = named<SwitchRow>(view, c.switchRow)->toggle();
    click(toggle);
    EXPECT_FALSE(named<QWidget>(view, c.hiddenRow)->isVisible()) << c.switchRow;
    click(toggle);
    EXPECT_TRUE(named<QWidget>(view, c.hiddenRow)->isVisible()) << c.switchRow;
    EXPECT_TRUE(named<CheckmarkRow>(view, c.marked)->isMarked()) << c.switchRow;
  }
  // The settings keep both choices too, so hiding and showing the rows wrote nothing back.
  EXPECT_EQ(settings().appIconType(), iconErieGlow);
  EXPECT_EQ(settings().notifyType(), notifyOfNewMoon);
}

TEST_F(PreferencesViewTest, TimeOfDayKeepsTheStoredDayAndMovesOnOverAClockChange) {
  settings().setWantNotifications(true);
  // 31 March 2024, London: 01:00 to 02:00 does not exist.
  settings().setNotifyTimeOfDay(*Date::from(2024, 3, 31, 8, 30, 0));
  PreferencesView& view = open();
  QTimeEdit* picker = named<TimeRow>(view, "Time of day")->picker();
  // Only the clock time changes; the stored day, 31 March 2024, stays.
  picker->setTime(QTime(19, 45));
  EXPECT_EQ(settings().notifyTimeOfDay(), *Date::from(2024, 3, 31, 19, 45, 0));
  // 01:30 falls in the skipped hour, so the stored time moves on to 02:30 on the same day.
  picker->setTime(QTime(1, 30));
  EXPECT_EQ(settings().notifyTimeOfDay(), *Date::from(2024, 3, 31, 2, 30, 0));
}

TEST_F(PreferencesViewTest, MenusOfferExactlyTheirEntries) {
  settings().setWantNotifications(true);
  PreferencesView& view = open();
  // Collects every item's text in order, so each comparison checks both the entries and their
  // order.
  auto texts = [](QComboBox* menu) {
    QStringList all;
    for (int i = 0; i < menu->count(); ++i) all << menu->itemText(i);
    return all;
  };
  const QStringList days = {"0", "1", "2", "3", "4", "5", "6", "7"};
  const QStringList sounds = {"Howl #1", "Howl #2", "Invasion", "Cuckoo"};
  EXPECT_EQ(texts(named<MenuPickerRow>(view, "Days either side")->menu()), days);
  EXPECT_EQ(texts(named<MenuPickerRow>(view, "Notify days before")->menu()), days);
  EXPECT_EQ(texts(named<MenuPickerRow>(view, "Full moon sound")->menu()), sounds);
  EXPECT_EQ(texts(named<MenuPickerRow>(view, "New moon sound")->menu()), sounds);
  QComboBox* region = named<MenuPickerRow>(view, "Region/belief")->menu();
  const QStringList regions = {"English",
                               "English Medieval",
                               "Celtic",
                               "Neo Pagan",
                               "Wiccan",
                               "American Indian Cherokee",
                               "American Indian Choctaw",
                               "American Indian Dakotah Sioux",
                               "American Indian Other",
                               "Colonial American",
                               "North American",
                               "Southern Hemisphere",
                               "South African",
                               "Chinese"};
  ASSERT_EQ(texts(region), regions);
  // Each region entry's data must equal its position, so English carries 0, English Medieval 1 and
  // Chinese 13.
  for (int i = 0; i < region->count(); ++i) EXPECT_EQ(region->itemData(i).value<qint64>(), i) << i;
}

TEST_F(PreferencesViewTest, StoredValuesOutsideTheChoicesShowNoChoice) {
  settings().setWantNotifications(true);
  // Each value lies outside what its control offers. For example, 9 and 12 days fall outside a
  // menu of 0 to 7, and theme 3 is none of System 0, Light 1 or Dark 2.
  settings().setDistance(5);
  settings().setNotifyWhen(-1);
  settings().setDaysEitherSide(9);
  settings().setNotifyDaysBefore(12);
  settings().setNotifySoundFull(4);
  settings().setNotifySoundNew(-2);
  settings().setMoonNameFor(MoonNameArea_None);
  settings().setTheme(3);
  settings().setNotifyType(7);
  settings().setAppIconType(2);
  PreferencesView& view = open();
  // A segmented row with no matching segment reports no value rather than falling back to one of
  // its segments.
  EXPECT_FALSE(named<SegmentedRow>(view, "Distance")->value().has_value());
  EXPECT_FALSE(named<SegmentedRow>(view, "Notify")->value().has_value());
  for (const char* menu :
       {"Days either side", "Notify days before", "Full moon sound", "New moon sound", "Region/belief"}) {
    // -1 is QComboBox's index for no current item.
    EXPECT_EQ(named<MenuPickerRow>(view, menu)->menu()->currentIndex(), -1) << menu;
  }
  for (const char* row :
       {"System", "Dark", "Light", "Full moon", "New moon", "Full & New moons", "Eerie glow", "Blood drip"}) {
    EXPECT_FALSE(named<CheckmarkRow>(view, row)->isMarked()) << row;
  }
  EXPECT_EQ(settings().moonNameFor(), MoonNameArea_None);  // shown, not changed
}

TEST_F(PreferencesViewTest, CloseCorrectsDaysEitherSide) {
  struct Case {
    qint64 stored, want;
  };
  // Values outside the menu's 0 to 7 are reset to 2 on close, so 9, -1 and 8 all become 2. 0 and
  // 7, the menu's two ends, stay as they are.
  for (const Case c : {Case{9, 2}, Case{-1, 2}, Case{8, 2}, Case{0, 0}, Case{7, 7}}) {
    settings().setDaysEitherSide(c.stored);
    // A parentless sheet on the stack, so each case builds and drops its own without open().
    PreferencesView view(settings(), global_);
    view.open();
    // -100 is a value no case expects, so a refreshRequested that never fires shows as a failure.
    qint64 seen = -100;
    // The recompute sees the corrected value.
    QObject::connect(&view, &PreferencesView::refreshRequested, [&] { seen = settings().daysEitherSide(); });
    // accept() closes as Done does. The correction must be stored before refreshRequested is
    // emitted, which the lambda above records.
    view.accept();
    EXPECT_EQ(settings().daysEitherSide(), c.want) << c.stored;
    EXPECT_EQ(seen, c.want) << c.stored;
  }
}

TEST_F(PreferencesViewTest, EveryWayOutRequestsOneRecompute) {
  struct Case {
    const char* way;
    std::function<void(PreferencesView&)> close;
  };
  // Three routes out of the sheet, each taken on a freshly opened sheet.
  const Case cases[] = {
      {"Done", [](PreferencesView& v) { click(buttonTexted(v, "Done")); }},
      {"Esc", [](PreferencesView& v) { QTest::keyClick(&v, Qt::Key_Escape); }},
      {"close button", [](PreferencesView& v) { v.close(); }},
  };
  for (const auto& c : cases) {
    PreferencesView& view = open();
    QSignalSpy refresh(&view, &PreferencesView::refreshRequested);
    c.close(view);
    EXPECT_FALSE(view.isVisible()) << c.way;
    // Exactly one recompute per close, whichever route was taken.
    EXPECT_EQ(refresh.count(), 1) << c.way;
    // The next open() builds a new sheet, so this one is deleted first.
    delete view_;
  }
}

TEST_F(PreferencesViewTest, TypedLatitudeIsStoredBeforeTheRecompute) {
  settings().setSpecificCoords(true);
  PreferencesView& view = open();
  double seen = 0;
  // Records the latitude at the moment of the recompute, which proves the typed value is stored
  // before the signal, not after it.
  QObject::connect(&view, &PreferencesView::refreshRequested, [&] { seen = settings().coordsLat(); });
  type("Latitude", "45.5");  // not committed: Done is the next thing the user does
  click(buttonTexted(view, "Done"));
  EXPECT_EQ(seen, 45.5);
  // A fresh load from the store proves the value reached disk, not only the settings in memory.
  EXPECT_EQ(UserSettings(store_.open()).coordsLat(), 45.5);
}

TEST_F(PreferencesViewTest, KeystrokesInACoordinateFieldWriteNothing) {
  settings().setSpecificCoords(true);
  PreferencesView& view = open();
  // A snapshot of the stored bytes. The ASSERT keeps the later equality from passing between two
  // empty stores.
  const QByteArray before = store_.onDisk();
  ASSERT_FALSE(before.isEmpty());
  // Counts every change notice. Typing, Backspace and even Return in a coordinate field must emit
  // none.
  QSignalSpy changes(&settings(), &UserSettings::changed);
  type("Latitude", "-33.8688");
  QTest::keyClick(named<NumberRow>(view, "Latitude")->field(), Qt::Key_Backspace);
  QTest::keyClick(named<NumberRow>(view, "Latitude")->field(), Qt::Key_Return);
  type("Longitude", "151.2093");
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(store_.onDisk(), before);
  view.accept();
  // "-33.8688" typed, then one Backspace, leaves "-33.868", which accept() stores.
  EXPECT_EQ(settings().coordsLat(), -33.868);
  EXPECT_EQ(settings().coordsLon(), 151.2093);
}

TEST_F(PreferencesViewTest, SwitchingCoordinatesOffStoresAndOnShowsTheTypedValue) {
  settings().setSpecificCoords(true);
  PreferencesView& view = open();
  type("Longitude", "-3.25");
  QTest::keyClick(named<NumberRow>(view, "Longitude")->field(), Qt::Key_Return);
  EXPECT_EQ(settings().coordsLon(), 0.0);  // a working copy until the row goes
  click(named<SwitchRow>(view, "Specific coordinates")->toggle());
  // Switching the row off stores the working copy, -3.25.
  EXPECT_EQ(settings().coordsLon(), -3.25);
  EXPECT_FALSE(named<NumberRow>(view, "Longitude")->isVisible());
  click(named<SwitchRow>(view, "Specific coordinates")->toggle());
  // Switching back on shows the stored value in the field again.
  EXPECT_EQ(named<NumberRow>(view, "Longitude")->field()->text(), "-3.25");
}

TEST_F(PreferencesViewTest, RowsHiddenFromCodeOrKeyboardKeepTheTypedValue) {
  settings().setSpecificCoords(true);
  PreferencesView& view = open();
  type("Latitude", "12.125");
  // Turning coordinates off through the settings, not the switch, still hides the row and must
  // store what was typed.
  settings().setSpecificCoords(false);
  EXPECT_EQ(settings().coordsLat(), 12.125);

  settings().setSpecificCoords(true);
  type("Longitude", "7.5");
  SwitchRow* coords = named<SwitchRow>(view, "Specific coordinates");
  // The toggle takes focus so the Space key acts on it, as it would for a keyboard user.
  coords->toggle()->setFocus();
  QTest::keyClick(coords->toggle(), Qt::Key_Space);
  EXPECT_FALSE(settings().specificCoords());
  EXPECT_EQ(settings().coordsLon(), 7.5);
}

TEST_F(PreferencesViewTest, OutOfRangeOrNonNumbersAreRefusedWithAReason) {
  struct Case {
    const char* row;
    const char* typed;
  };
  // Each text is refused for its own cause: not a number, NaN, a latitude past 90, a longitude
  // past -180, infinity, and a second decimal point.
  const Case cases[] = {{"Latitude", "abc"},   {"Latitude", "nan"},  {"Latitude", "95"},
                        {"Longitude", "-181"}, {"Longitude", "inf"}, {"Latitude", "1.2.3"}};
  for (const auto& c : cases) {
    settings().setSpecificCoords(true);
    settings().setCoordsLat(10.5);
    settings().setCoordsLon(-20.25);
    PreferencesView& view = open();
    type(c.row, c.typed);
    // Return asks the field to commit, which for these texts shows the reason instead of storing.
    QTest::keyClick(named<NumberRow>(view, c.row)->field(), Qt::Key_Return);
    QLabel* reason = named<NumberRow>(view, c.row)->reason();
    EXPECT_TRUE(reason->isVisible()) << c.typed;
    EXPECT_FALSE(reason->text().isEmpty()) << c.typed;
    // The reason must fit on one line.
    EXPECT_FALSE(reason->text().contains('\n')) << c.typed;
    view.accept();
    // A refused text never replaces the stored values, even when the sheet is then accepted.
    EXPECT_EQ(settings().coordsLat(), 10.5) << c.typed;
    EXPECT_EQ(settings().coordsLon(), -20.25) << c.typed;
    delete view_;
  }
}

TEST_F(PreferencesViewTest, CoordinatesShowInTheLocaleRoundedToTenDigitsAndLimitsAreAccepted) {
  settings().setSpecificCoords(true);
  settings().setCoordsLat(51.123456789012345);
  PreferencesView& view = open();
  // Ten fraction digits give 51.1234567890, and the trailing zero is dropped.
  EXPECT_EQ(named<NumberRow>(view, "Latitude")->field()->text(), "51.123456789");
  // -90 and 180 are the limits themselves and must be accepted, not refused as out of range.
  type("Latitude", "-90");
  type("Longitude", "180");
  view.accept();
  EXPECT_EQ(settings().coordsLat(), -90.0);
  EXPECT_EQ(settings().coordsLon(), 180.0);

  // Pins the German locale for the rest of the test; in it the comma is the decimal separator.
  platform::DevicePin german;
  german.locale("de_DE");
  // A second sheet opened under the German locale. 180 has no fraction, so it shows the same as in
  // en_US.
  PreferencesView& again = open();
  EXPECT_EQ(named<NumberRow>(again, "Longitude")->field()->text(), "180");
  // "45,5" is read as 45.5 in this locale.
  type("Latitude", "45,5");
  again.accept();
  EXPECT_EQ(settings().coordsLat(), 45.5);
}

TEST_F(PreferencesViewTest, BeginningToEditSelectsTheWholeText) {
  settings().setSpecificCoords(true);
  settings().setCoordsLon(12.5);
  PreferencesView& view = open();
  QLineEdit* field = named<NumberRow>(view, "Longitude")->field();
  click(field);
  // Waiting and processing events lets any selection made after the click take effect before the
  // selection is read.
  QTest::qWait(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(field->selectedText(), "12.5");
}

TEST_F(PreferencesViewTest, DarkRepaintsTheOpenSheetAndTheWindow) {
  settings().setTheme(1);
  Utilities().overrideDisplayMode();
  PreferencesView& view = open();
  const QPoint corner(4, view.height() / 2);
  // Under the light theme, a point near the sheet's left edge is bright: lightness above 200 out
  // of 255.
  EXPECT_GT(QColor(view.grab().toImage().pixel(corner)).lightness(), 200);
  click(named<CheckmarkRow>(view, "Dark"));
  EXPECT_EQ(settings().theme(), 2);
  // Choosing Dark must not close the sheet.
  EXPECT_TRUE(view.isVisible());
  // The application palette changes at once. The window's palette and pixels are checked only
  // after pending events run.
  EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 60);
  QCoreApplication::processEvents();
  EXPECT_LT(window_.palette().color(QPalette::Window).lightness(), 60);
  EXPECT_LT(QColor(window_.grab().toImage().pixel(5, 5)).lightness(), 60);
  EXPECT_LT(QColor(view.grab().toImage().pixel(corner)).lightness(), 60);
}

// A wheel rolled over the form while a picker passes under the pointer is
// left to the form to scroll; the picker keeps its value until it has focus.
TEST_F(PreferencesViewTest, TheWheelTurnsAPickerOnlyOnceItHasFocus) {
  settings().setWantNotifications(true);
  PreferencesView& view = open();
  // Sends one downward wheel notch (delta -120) at the picker's centre and reports whether the
  // picker accepted the event.
  auto roll = [](QWidget* picker) {
    const QPointF at = picker->rect().center();
    QWheelEvent wheel(at, picker->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(picker, &wheel);
    return wheel.isAccepted();
  };
  QComboBox* region = named<MenuPickerRow>(view, "Region/belief")->menu();
  QTimeEdit* time = named<TimeRow>(view, "Time of day")->picker();
  const QByteArray before = store_.onDisk();
  // An unfocused picker leaves the wheel unaccepted, so in Qt the event passes on to the form's
  // scroll area.
  EXPECT_FALSE(roll(region));
  EXPECT_FALSE(roll(time));
  EXPECT_TRUE(store_.onDisk() == before);
  // Both settings stay at their defaults: English Medieval, and the 8 o'clock hour of 08:30.
  EXPECT_EQ(settings().moonNameFor(), MoonNameArea_EnglishMedieval);
  EXPECT_EQ(getHour(settings().notifyTimeOfDay()), 8);

  region->setFocus();
  // With focus, one notch down moves from English Medieval (index 1) to the next entry, Celtic
  // (index 2), and stores it.
  EXPECT_TRUE(roll(region));
  EXPECT_EQ(settings().moonNameFor(), MoonNameArea_Celtic);
}

// However narrow the user makes the sheet, every row's control stays in it,
// also while a refused coordinate shows its reason.
TEST_F(PreferencesViewTest, ANarrowedSheetKeepsEveryControlInView) {
  settings().setSpecificCoords(true);
  PreferencesView& view = open();
  // -195.25 is past the latitude limit, so Return shows a reason that the narrowed layout must
  // also fit.
  type("Latitude", "-195.25");
  QTest::keyClick(named<NumberRow>(view, "Latitude")->field(), Qt::Key_Return);
  // Several passes let layout work posted by the reason, and later by the resize, settle before
  // any size is read.
  for (int settle = 0; settle < 4; ++settle) QCoreApplication::processEvents();
  view.resize(200, 600);
  for (int settle = 0; settle < 4; ++settle) QCoreApplication::processEvents();
  QWidget* viewport = named<QScrollArea>(view, "formScroll")->viewport();
  for (QWidget* control : {static_cast<QWidget*>(named<SwitchRow>(view, "Specific coordinates")->toggle()),
                           static_cast<QWidget*>(named<NumberRow>(view, "Latitude")->field()),
                           static_cast<QWidget*>(named<MenuPickerRow>(view, "Region/belief")->menu()),
                           static_cast<QWidget*>(named<SegmentedRow>(view, "Distance"))}) {
    // The control's right edge in viewport coordinates. Past the viewport's width, it would be cut
    // off.
    const int right = control->mapTo(viewport, QPoint(control->width(), 0)).x();
    EXPECT_LE(right, viewport->width()) << control->objectName().toStdString();
  }
}

TEST_F(PreferencesViewTest, HelpOpensThePageAndTheSheetStays) {
  // Records what the sheet asks a browser to open, so the test can wait for one run and read the
  // list it opened.
  testing::XdgOpenStandIn browser(0);
  PreferencesView& view = open();
  QSignalSpy refresh(&view, &PreferencesView::refreshRequested);
  click(buttonTexted(view, "Help"));
  ASSERT_TRUE(browser.waitForRuns(1));
  EXPECT_EQ(browser.opened(), QStringList{global_.websiteHelp()});
  EXPECT_TRUE(view.isVisible());
  // Help neither closes the sheet nor asks for a recompute.
  EXPECT_EQ(refresh.count(), 0);
}

// Tab visits every control once, top to bottom, and wraps to "Done"; Space,
// Return and the arrow keys work the controls as a click does.
TEST_F(PreferencesViewTest, TheKeyboardReachesEveryControlOnceAndWorksIt) {
  settings().setWantNotifications(true);
  settings().setSpecificCoords(true);
  PreferencesView& view = open();
  // Walks the Tab order from Done, the sheet's button named sheetDone.
  const std::vector<QWidget*> walk = testing::tabWalk(named<QWidget>(view, "sheetDone"));
  // Only the checked segment of each segmented row is in the walk: Miles, MPH, and Entire Period
  // for Notify.
  EXPECT_EQ(testing::namesOf(walk), QStringList({"Done",
                                                 "Miles",
                                                 "MPH",
                                                 "Specific coordinates",
                                                 "Latitude",
                                                 "Longitude",
                                                 "Refresh",
                                                 "Days either side",
                                                 "Change app icon during period",
                                                 "Eerie glow",
                                                 "Blood drip",
                                                 "Allow notifications",
                                                 "Full moon",
                                                 "New moon",
                                                 "Full & New moons",
                                                 "Time of day",
                                                 "Entire Period",
                                                 "Notify days before",
                                                 "Full moon sound",
                                                 "New moon sound",
                                                 "Region/belief",
                                                 "Full moon colours",
                                                 "Depict distance",
                                                 "Depict angle",
                                                 "System",
                                                 "Dark",
                                                 "Light",
                                                 "Sidereal zodiac",
                                                 "Help"}));
  // A key pressed on the control that has the focus.
  const auto press = [&walk](const QString& name, Qt::Key key) {
    for (QWidget* control : walk) {
      // Controls are matched by the name a screen reader hears, not by objectName.
      if (testing::heard(control).name != name) continue;
      // TabFocusReason gives focus as the Tab key would, so the control reacts as it would during
      // the walk.
      control->setFocus(Qt::TabFocusReason);
      QTest::keyClick(testing::focused(), key);
      return;
    }
    ADD_FAILURE() << "no control " << name.toStdString();
  };
  press("Refresh", Qt::Key_Space);
  EXPECT_TRUE(settings().refreshWhenComeToForeground());
  press("Dark", Qt::Key_Space);
  EXPECT_EQ(settings().theme(), 2);
  press("New moon", Qt::Key_Return);
  EXPECT_EQ(settings().notifyType(), notifyOfNewMoon);
  // The arrows move the choice along the segments, and the focus with it:
  // the segment now on is the one Tab reaches.
  press("Miles", Qt::Key_Right);
  // Right moves the choice from Miles to km and stores it. The focus moves along, so km takes
  // Miles's place in the Tab walk.
  EXPECT_EQ(settings().distance(), distanceKm);
  EXPECT_EQ(testing::heard(testing::focused()).name, "km");
  EXPECT_EQ(testing::namesOf(testing::tabWalk(named<QWidget>(view, "sheetDone"))).mid(0, 3),
            QStringList({"Done", "km", "MPH"}));
  named<SegmentedRow>(view, "Distance")->segment(distanceKm)->setFocus(Qt::TabFocusReason);
  // Left on km goes back to Miles.
  QTest::keyClick(testing::focused(), Qt::Key_Left);
  EXPECT_EQ(settings().distance(), distanceMiles);
  // Down moves one entry, from the default 2 to 3, and stores it at once.
  press("Days either side", Qt::Key_Down);
  EXPECT_EQ(settings().daysEitherSide(), 3);
  QSignalSpy closed(&view, &PreferencesView::refreshRequested);
  // Escape, from whichever control now has focus, closes the sheet with exactly one recompute.
  QTest::keyClick(testing::focused(), Qt::Key_Escape);
  EXPECT_FALSE(view.isVisible());
  EXPECT_EQ(closed.count(), 1);
}

// What a screen reader does to a control stores what a click stores.
TEST_F(PreferencesViewTest, AScreenReadersActionsStoreAsClicksDo) {
  settings().setWantNotifications(true);
  PreferencesView& view = open();
  const auto act = [](QWidget* control, const QString& action) {
    // An ASSERT inside the lambda returns only from the lambda. So a missing interface or action
    // skips doAction, and the EXPECT that follows the call then fails.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->actionInterface(), nullptr);
    ASSERT_TRUE(face->actionInterface()->actionNames().contains(action)) << action.toStdString();
    face->actionInterface()->doAction(action);
  };
  act(named<SwitchRow>(view, "Sidereal zodiac")->toggle(), QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(settings().showSiderealZodiac());
  act(named<CheckmarkRow>(view, "Full moon"), QAccessibleActionInterface::pressAction());
  EXPECT_EQ(settings().notifyType(), notifyOfFullMoon);
  // A segment is worked by the toggle action, as a radio button is.
  act(buttonTexted(view, " Days Before "), QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(settings().notifyWhen(), notifyWhen_DaysBefore);
  QComboBox* sounds = named<MenuPickerRow>(view, "New moon sound")->menu();
  act(sounds, QAccessibleActionInterface::showMenuAction());
  EXPECT_TRUE(sounds->view()->isVisible());
  // The accessible state reports the menu as expanded while its list shows.
  EXPECT_TRUE(testing::heard(sounds).state.expanded);
  // Closes the list so it does not stay open after the test.
  sounds->hidePopup();
}

// A switch that could not be read shows as neither on nor off, as the
// reminders neither go on being made nor stop; a flip, by mouse or by a
// screen reader, turns them on and makes them the user's, and a screen
// reader hears of it once, in the state it ends in. Another setting that
// could not be read shows the default it holds, under a switch that shows
// what it is.
TEST_F(PreferencesViewTest, UnreadReminderSettingsShowTheSwitchNeitherOnNorOff) {
  // The same checks run twice, once with a mouse click and once with a screen reader's toggle
  // action.
  const std::function<void(Toggle*)> flips[] = {
      [](Toggle* toggle) { click(toggle); },
      [](Toggle* toggle) {
        QAccessible::queryAccessibleInterface(toggle)->actionInterface()->doAction(
            QAccessibleActionInterface::toggleAction());
      },
  };
  // The shared settings on `file`, whose standard-error line about what it lost is not this test's.
  const auto loadQuietly = [this](const char* file) {
    store_.write(file);
    ::testing::internal::CaptureStderr();
    UserSettings::setSharedStore(store_.open());
    ::testing::internal::GetCapturedStderr();
  };
  for (const auto& flip : flips) {
    // wantNotifications=maybe cannot be read as a switch, so the reminder settings are not known.
    loadQuietly("[General]\nhavePrefs=100\nwantNotifications=maybe\nnotifyType=0\n");
    ASSERT_FALSE(settings().remindersKnown());
    PreferencesView& view = open();
    Toggle* toggle = named<SwitchRow>(view, "Allow notifications")->toggle();
    // Not known shows as the partly checked state, which a screen reader hears as mixed.
    EXPECT_EQ(toggle->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(testing::heard(toggle).state.checkStateMixed);
    EXPECT_FALSE(named<CheckmarkRow>(view, "Full moon")->isVisible()) << "no choice shown as the user's";
    {
      // The log covers only this one flip and ends before the checks that follow.
      testing::AccessibleEventLog log;
      flip(toggle);
      std::vector<bool> heardChecked;
      for (const testing::HeardEvent& e : log.from(toggle)) {
        // Keeps the checked value of each state change that touched checked. Exactly one event,
        // with checked true, is expected, with no off or mixed step heard on the way.
        if (e.type == QAccessible::StateChanged && e.changed.checked) heardChecked.push_back(e.checkedThen);
      }
      EXPECT_EQ(heardChecked, std::vector<bool>{true});
    }
    EXPECT_TRUE(settings().remindersKnown());
    EXPECT_TRUE(settings().wantNotifications());
    EXPECT_EQ(toggle->checkState(), Qt::Checked);
    EXPECT_TRUE(named<CheckmarkRow>(view, "Full moon")->isVisible());
    // notifyType=0 from the file shows as Full moon, now that the rows are visible.
    EXPECT_TRUE(named<CheckmarkRow>(view, "Full moon")->isMarked()) << "the file's own choice";
    flip(toggle);
    EXPECT_FALSE(settings().wantNotifications()) << "and off again, as any switch";
    view.accept();
    // Deleted and cleared so the next loop's open() starts fresh and nothing points at the old
    // sheet.
    delete view_;
    view_ = nullptr;
  }

  // This time the switch reads, but notifyType=abc does not, so reminders are still not known.
  loadQuietly("[General]\nhavePrefs=100\nwantNotifications=true\nnotifyType=abc\n");
  ASSERT_FALSE(settings().remindersKnown());
  PreferencesView& view = open();
  EXPECT_EQ(named<SwitchRow>(view, "Allow notifications")->toggle()->checkState(), Qt::Checked);
  auto* both = named<CheckmarkRow>(view, "Full & New moons");
  EXPECT_TRUE(both->isVisible());
  EXPECT_TRUE(both->isMarked()) << "the default it holds";
  // Choosing a reminder type makes the settings known and stores the choice.
  click(named<CheckmarkRow>(view, "Full moon"));
  EXPECT_TRUE(settings().remindersKnown());
  EXPECT_EQ(settings().notifyType(), notifyOfFullMoon);
}

// "Full & New moons" keeps its "&": read whole, and no Alt shortcut made of it.
TEST_F(PreferencesViewTest, FullAndNewMoonsKeepsItsAmpersand) {
  settings().setWantNotifications(true);
  PreferencesView& view = open();
  auto* row = named<CheckmarkRow>(view, "Full & New moons");
  EXPECT_EQ(testing::heard(row).name, "Full & New moons");
  // In a Qt label, "&" marks the next character as an Alt shortcut. Here none may be made from it.
  EXPECT_TRUE(row->shortcut().isEmpty());
  click(named<CheckmarkRow>(view, "Full moon"));
  // Alt+Space must not choose Full & New moons, so the Full moon choice just made stands.
  QTest::keyClick(&view, Qt::Key_Space, Qt::AltModifier);
  EXPECT_EQ(settings().notifyType(), notifyOfFullMoon);
  // The row's text as drawn.
  EXPECT_EQ(row->findChild<QLabel*>("formLabel")->text(), "Full & New moons");
}

// Each control a footer speaks of is described by what it says of that
// control alone; the others of its section are described by nothing.
TEST_F(PreferencesViewTest, EachControlIsDescribedByItsOwnRowsText) {
  settings().setWantNotifications(true);
  settings().setSpecificCoords(true);
  PreferencesView& view = open();
  struct DescriptionCase {
    QAccessible::Role role;
    const char* name;
    const char* description;  // what it starts with; empty: none
  };
  const DescriptionCase cases[] = {
      {QAccessible::Grouping, "Distance", ""},
      {QAccessible::RadioButton, "Miles", ""},
      {QAccessible::Grouping, "Speed", ""},
      {QAccessible::RadioButton, "KPH", ""},
      {QAccessible::CheckBox, "Specific coordinates", "Specific coordinates overrides automatic location detection."},
      {QAccessible::EditableText, "Latitude", ""},
      {QAccessible::EditableText, "Longitude", ""},
      {QAccessible::CheckBox, "Refresh", "Update information when the app returns from the background."},
      {QAccessible::ComboBox, "Days either side", "Define a period either side of full/new moon"},
      {QAccessible::CheckBox, "Allow notifications", ""},
      {QAccessible::SpinBox, "Time of day", ""},
      {QAccessible::Grouping, "Notify", ""},
      {QAccessible::RadioButton, "Days Before", "Days Before: Receive a notification 'x' days before"},
      {QAccessible::RadioButton, "Entire Period", "Entire Period: Receive a notification every day"},
      {QAccessible::ComboBox, "Notify days before", "Notify days before: Only applicable"},
      {QAccessible::ComboBox, "Full moon sound", ""},
      {QAccessible::ComboBox, "Region/belief", "Show the common name for a full moon"},
      {QAccessible::CheckBox, "Full moon colours", ""},
      {QAccessible::CheckBox, "Depict distance", "Depict distance: Draws the moon bigger or smaller"},
      {QAccessible::CheckBox, "Depict angle", "Depict angle: draws the lit portion"},
  };
  for (const DescriptionCase& c : cases) {
    QWidget* found = nullptr;
    for (QWidget* w : view.findChildren<QWidget*>()) {
      const testing::Heard h = testing::heard(w);
      // If several widgets share the role and name, the last one found is kept.
      if (h.role == c.role && h.name == QLatin1String(c.name)) found = w;
    }
    ASSERT_NE(found, nullptr) << c.name;
    const QString description = testing::heard(found).description;
    // An empty expected description means the control must have none, a null QString.
    if (*c.description == '\0') {
      EXPECT_EQ(description, QString()) << c.name;
    } else {
      // Only the start of the description is compared.
      EXPECT_TRUE(description.startsWith(QLatin1String(c.description))) << c.name << ": " << description.toStdString();
      EXPECT_FALSE(description.contains(QLatin1String("\n"))) << c.name << ": one paragraph";
    }
  }
}

// Keys typed into the time field: a screen reader's copy of its text, kept
// by the text events it hears of the field, always matches the field; a key
// the field refuses is not heard as text at all. The caret is heard moving on
// the field.
TEST_F(PreferencesViewTest, ATimeFieldsTextEventsKeepAScreenReadersCopyTrue) {
  settings().setWantNotifications(true);
  PreferencesView& view = open();
  QTimeEdit* field = named<TimeRow>(view, "Time of day")->picker();
  auto* line = field->findChild<QLineEdit*>();
  ASSERT_NE(line, nullptr);
  struct KeysCase {
    const char* name;
    std::vector<std::pair<Qt::Key, QString>> keys;  // a key, or with Qt::Key_unknown a text typed
    const char* then;                               // the field's text then
    bool heardText;                                 // any text event heard
  };
  // The first three cases are keys the field refuses, leaving 08:30 and no text event. The last
  // two replace the minutes or the hour and must be heard as text.
  const KeysCase cases[] = {
      {"a letter over the selected hour", {{Qt::Key_unknown, "x"}}, "08:30", false},
      {"a letter at the start", {{Qt::Key_Home, {}}, {Qt::Key_unknown, "x"}}, "08:30", false},
      {"a digit past the minutes", {{Qt::Key_End, {}}, {Qt::Key_unknown, "4"}}, "08:30", false},
      {"new minutes",
       {{Qt::Key_End, {}}, {Qt::Key_Backspace, {}}, {Qt::Key_Backspace, {}}, {Qt::Key_unknown, "45"}},
       "08:45",
       true},
      {"a new hour over the selected one", {{Qt::Key_unknown, "19"}}, "19:30", true},
  };
  for (const KeysCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from 08:30.
    named<TimeRow>(view, "Time of day")->setTime(8, 30);
    // Tab in selects the hour.
    field->clearFocus();
    field->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // The text a screen reader had before the keys; its copy is built on this.
    const QString before = line->text();
    testing::AccessibleEventLog log;
    for (const auto& [key, text] : c.keys) {
      if (key == Qt::Key_unknown) {
        QTest::keyClicks(field, text);
      } else {
        QTest::keyClick(field, key);
      }
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(line->text(), c.then);
    const std::vector<testing::HeardEvent> heard = log.from(field);
    // Applying the heard insert, remove and update events to the old text must give the field's
    // text as it is now.
    EXPECT_EQ(testing::copyAfter(before, heard), line->text());
    const bool heardText = std::any_of(heard.begin(), heard.end(), [](const testing::HeardEvent& e) {
      return e.type == QAccessible::TextInserted || e.type == QAccessible::TextRemoved ||
             e.type == QAccessible::TextUpdated;
    });
    EXPECT_EQ(heardText, c.heardText);
    EXPECT_TRUE(log.from(line).empty()) << "heard from the nameless line edit";
    if (c.heardText) {
      // When the text changed, the caret's move must be heard too.
      EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](const testing::HeardEvent& e) {
        return e.type == QAccessible::TextCaretMoved;
      })) << "no caret heard moving on the field";
    }
  }
}

// Through its editable text, as dictation or voice control sets it, the time
// field takes a time it can show and refuses anything else, keeping its time.
TEST_F(PreferencesViewTest, ATimeSetThroughTheEditableTextIsStoredAsTyped) {
  settings().setWantNotifications(true);
  PreferencesView& view = open();
  QTimeEdit* field = named<TimeRow>(view, "Time of day")->picker();
  // The QTimeEdit's own interface, which must offer editable text.
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
  ASSERT_NE(face, nullptr);
  QAccessibleEditableTextInterface* editable = face->editableTextInterface();
  ASSERT_NE(editable, nullptr);
  struct EditCase {
    const char* name;
    std::function<void(QAccessibleEditableTextInterface&)> edit;
    QTime stored;
  };
  // The cases run in order on one field. "07:15" replaces the whole text, then "40" replaces the
  // minutes to give 07:40. The next three edits are refused and leave 07:40: 25 is no hour, "noon"
  // is no time, and a sixth character does not fit.
  const EditCase cases[] = {
      {"the whole text", [](QAccessibleEditableTextInterface& e) { e.replaceText(0, 5, "07:15"); }, QTime(7, 15)},
      {"the minutes", [](QAccessibleEditableTextInterface& e) { e.replaceText(3, 5, "40"); }, QTime(7, 40)},
      {"an hour past the day", [](QAccessibleEditableTextInterface& e) { e.replaceText(0, 2, "25"); }, QTime(7, 40)},
      {"words", [](QAccessibleEditableTextInterface& e) { e.replaceText(0, 5, "noon"); }, QTime(7, 40)},
      {"a digit inserted", [](QAccessibleEditableTextInterface& e) { e.insertText(5, "9"); }, QTime(7, 40)},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.edit(*editable);
    QCoreApplication::processEvents();
    EXPECT_EQ(field->time(), c.stored);
    const Date stored = settings().notifyTimeOfDay();
    // The stored date's hour and minutes must match the field, so an accepted edit is stored and a
    // refused one changes nothing.
    EXPECT_EQ(QTime(int(getHour(stored)), int(getMin(stored))), c.stored);
    // The accessible text reads back in HH:mm form, for example "07:40".
    EXPECT_EQ(face->textInterface()->text(0, face->textInterface()->characterCount()),
              c.stored.toString(QStringLiteral("HH:mm")));
  }
}

}  // namespace
}  // namespace tidewatch
