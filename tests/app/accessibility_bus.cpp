// What a screen reader meets on the desktop's accessibility bus (AT-SPI): the
// main screen and both sheets shown on a real display, read by the
// distribution's AT-SPI bindings in a separate process, as Orca reads them.
// Run by accessibility_bus.sh, which starts the display and the buses.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/bottom_toolbar.h"
#include "app/notice_line.h"
#include "lunar/calendar_day.h"
#include "lunar/zodiac_texts.h"
#include "platform/services/notices.h"
#include "reader_fixture.h"
#include "screens/accessibility.h"
#include "tests/support/xdg_open_stand_in.h"

namespace tidewatch {
namespace {

using testing::control;
using testing::heard;
using testing::nextTurn;
using testing::ReaderHarness;

// The reader (atspi_reader.py) in its own process, asked one line at a time.
// The test's event loop runs while it waits, so the program answers the bus.
class BusReader {
 public:
  BusReader() {
    reader_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reader_.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(TIDEWATCH_ATSPI_READER), QString::number(QCoreApplication::applicationPid())});
    EXPECT_TRUE(reader_.waitForStarted(10000)) << reader_.errorString().toStdString();
  }
  ~BusReader() {
    reader_.closeWriteChannel();
    if (!reader_.waitForFinished(3000)) reader_.kill();
  }

  QJsonValue ask(const char* command) {
    reader_.write(QByteArray(command) + '\n');
    // Not QTest::qWaitFor: it sleeps between turns, and every call of the
    // reader waits for a turn of this loop.
    QEventLoop loop;
    QObject::connect(&reader_, &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit);
    QObject::connect(&reader_, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    tick.start(200);
    const QDeadlineTimer deadline(30000);
    while (!reader_.canReadLine() && reader_.state() == QProcess::Running && !deadline.hasExpired()) loop.exec();
    if (!reader_.canReadLine()) {
      ADD_FAILURE() << "the reader did not answer " << command;
      return {};
    }
    const QByteArray line = reader_.readLine();
    QJsonParseError error;
    const QJsonDocument answer = QJsonDocument::fromJson("[" + line + "]", &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    return answer.array().at(0);
  }

 private:
  QProcess reader_;
};

// One object as the reader met it.
struct BusNode {
  QString role;
  QString name;
  QString description;
  std::optional<QString> text;
  std::optional<QString> inner;  // the text read from its second character to before its last
  std::optional<double> value;   // the numeric value, for objects that have one
  QStringList states;
  QRect extents;
  QList<int> children;
  int parent = -1;

  bool is(const char* state) const { return states.contains(QLatin1String(state)); }
};

// Everything the program shows on the bus, from one dump.
struct BusTree {
  explicit BusTree(const QJsonValue& dump) {
    for (const QJsonValue& v : dump.toArray()) {
      const QJsonObject o = v.toObject();
      BusNode n;
      n.role = o["role"].toString();
      n.name = o["name"].toString();
      n.description = o["description"].toString();
      if (!o["text"].isNull()) n.text = o["text"].toString();
      if (!o["inner"].isNull()) n.inner = o["inner"].toString();
      if (!o["value"].isNull()) n.value = o["value"].toDouble();
      for (const QJsonValue& s : o["states"].toArray()) n.states << s.toString();
      const QJsonArray e = o["extents"].toArray();
      if (e.size() == 4) n.extents = QRect(e[0].toInt(), e[1].toInt(), e[2].toInt(), e[3].toInt());
      for (const QJsonValue& c : o["children"].toArray()) n.children << c.toInt();
      nodes.push_back(n);
    }
    for (int i = 0; i < int(nodes.size()); ++i) {
      for (int c : nodes[i].children) nodes[c].parent = i;
    }
  }

  // The objects under the top-level window of `role` and `name`, itself included.
  QList<int> window(const QString& role, const QString& name) const {
    QList<int> found;
    if (nodes.empty()) return found;
    for (int top : nodes[0].children) {
      if (nodes[top].role == role && nodes[top].name == name) {
        found << top;
        for (int i = 0; i < found.size(); ++i) found << nodes[found[i]].children;
      }
    }
    return found;
  }

  // The one object of `among` with this role and name, or -1.
  int find(const QList<int>& among, const QString& role, const QString& name) const {
    int found = -1;
    for (int i : among) {
      if (nodes[i].role != role || nodes[i].name != name) continue;
      EXPECT_EQ(found, -1) << "twice on the bus: " << name.toStdString();
      found = i;
    }
    return found;
  }

  std::vector<BusNode> nodes;
};

// A node for failure messages.
std::string describe(const BusNode& n) {
  return QStringLiteral("%1 \"%2\" [%3] at %4,%5 %6x%7")
      .arg(n.role, n.name, n.states.join(' '))
      .arg(n.extents.x())
      .arg(n.extents.y())
      .arg(n.extents.width())
      .arg(n.extents.height())
      .toStdString();
}

enum class Where { main, preferences, calendar };

// Presses `key` on `widget` and waits until `done`: with a screen reader's
// bus up, Qt hands each key to the bus first and handles it on the answer.
template <typename Done>
bool press(QWidget* widget, Qt::Key key, Done done) {
  QTest::keyClick(widget, key);
  return QTest::qWaitFor(done, 5000);
}

// Opens a sheet as a keyboard user does: Tab to its toolbar button, Space.
QDialog* openByKeyboard(ReaderHarness& r, Where where) {
  MainScreen& main = r.h.main();
  r.h.window.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&r.h.window));
  auto* button = main.toolbar()->findChild<QToolButton*>(where == Where::calendar ? "calendar" : "settings");
  QWidget* start = main.findChild<QWidget*>("signRow");
  start->setFocus(Qt::OtherFocusReason);
  for (int i = 0; i < 20 && QApplication::focusWidget() != button; ++i) {
    QWidget* from = QApplication::focusWidget();
    press(from, Qt::Key_Tab, [from] { return QApplication::focusWidget() != from; });
  }
  EXPECT_EQ(QApplication::focusWidget(), button);
  const auto sheetOf = [&main, where] {
    return where == Where::calendar ? static_cast<QDialog*>(main.calendarSheet())
                                    : static_cast<QDialog*>(main.preferencesSheet());
  };
  press(button, Qt::Key_Space, [&] { return sheetOf() != nullptr; });
  QDialog* sheet = sheetOf();
  if (sheet == nullptr) return nullptr;
  EXPECT_TRUE(QTest::qWaitForWindowActive(sheet));
  nextTurn();
  return sheet;
}

// The object of `at` that has the focus on the bus; -1 for none, -2 for more.
// A table that has the focus is focused with its current cell: the cell counts.
int focusedAmong(const BusTree& tree, const QList<int>& at) {
  int focused = -1;
  for (int i : at) {
    const BusNode& n = tree.nodes[i];
    const bool inside =
        std::any_of(n.children.begin(), n.children.end(), [&](int c) { return tree.nodes[c].is("focused"); });
    if (n.is("focused") && !inside) focused = focused == -1 ? i : -2;
  }
  return focused;
}

// Where a widget is drawn, in screen coordinates, as the bus gives extents.
QRect drawn(const QWidget* widget) { return {widget->mapToGlobal(QPoint(0, 0)), widget->size()}; }

// A drop-down on the bus: its text is its entry, its list is hidden with that
// entry selected and nothing in it showing or focused.
void expectClosedMenu(const BusTree& tree, int menu, const QString& entry) {
  const BusNode& m = tree.nodes[menu];
  EXPECT_EQ(m.text.value_or("(no text)"), entry) << describe(m);
  // A range inside the text reads as that part of it, not from the start.
  if (entry.size() > 2) {
    EXPECT_EQ(m.inner.value_or("(no text)"), entry.mid(1, entry.size() - 2)) << describe(m);
  }
  EXPECT_TRUE(m.is("collapsed")) << describe(m);
  ASSERT_EQ(m.children.size(), 1) << describe(m);
  const BusNode& list = tree.nodes[m.children[0]];
  EXPECT_EQ(list.role, "list");
  EXPECT_FALSE(list.is("showing")) << describe(list);
  QStringList selected;
  for (int c : list.children) {
    const BusNode& item = tree.nodes[c];
    if (item.is("selected")) selected << item.name;
    EXPECT_FALSE(item.is("showing") || item.is("focused")) << describe(m) << " entry " << describe(item);
  }
  EXPECT_EQ(selected, QStringList{entry}) << describe(m);
}

// Every text `screen` draws is heard whole: a label on the bus is named by
// its text, and one read as part of a row is in the row's name.
void expectEveryTextHeardAsDrawn(const BusTree& tree, const QList<int>& window, const QWidget& screen) {
  for (const QLabel* label : screen.findChildren<QLabel*>()) {
    if (label->window() != &screen || !label->isVisible() || label->text().isEmpty()) continue;
    // The label's own object, or else the nearest one around it on the bus.
    QStringList names;
    const QWidget* w = label;
    for (; w != nullptr; w = w->parentWidget()) {
      for (int i : window) {
        if (tree.nodes[i].extents == drawn(w) && !tree.nodes[i].name.isEmpty()) names << tree.nodes[i].name;
      }
      if (!names.isEmpty()) break;
    }
    const bool own = w == label;
    const bool heardWhole = std::any_of(names.begin(), names.end(), [&](const QString& name) {
      return own ? name == label->text() : name.contains(label->text());
    });
    EXPECT_TRUE(heardWhole) << label->objectName().toStdString() << " draws \"" << label->text().toStdString()
                            << "\", heard as \"" << names.join("\", \"").toStdString() << '"';
  }
}

// Every control kind of the three screens, read off the bus after opening each
// sheet from the keyboard: its role and name; its text, for a drop-down its
// entry (closed, with its list's entry selected); checked or expanded; showing,
// and focused only where the keyboard's focus is; no description that repeats
// the name; its extents the control as drawn.
TEST(ScreenReaderOnTheBus, EveryControlReadsAsThroughQAccessible) {
  ReaderHarness r;
  r.h.screen.settings.setWantNotifications(true);
  r.h.screen.settings.setSpecificCoords(true);
  BusReader bus;

  using Role = QAccessible::Role;
  const QString sign = QString::fromStdString("Aquarius ♒︎" + getStarSignLatinString(ZodiacSign::aquarius));
  struct Row {
    Where where;
    Role role;  // as QAccessible reads it, to find the widget
    const char* busRole;
    QString name;
    std::optional<QString> text;
    const char* state;  // one more state it must have, if any
  };
  const std::nullopt_t none = std::nullopt;
  const Row rows[] = {
      {Where::main, Role::StaticText, "label", "Rise 3:59 PM, 49.6° NE", none, nullptr},
      {Where::main, Role::Graphic, "image", "Full moon. The moon is 99.8% lit", none, nullptr},
      {Where::main, Role::StaticText, "label", "Next: Sat 24 Feb 2024 - 30 days away", none, nullptr},
      {Where::main, Role::StaticText, "label", "Last: Thu 11 Jan 2024 - 14 days ago", none, nullptr},
      {Where::main, Role::Button, "push button", sign, none, "collapsed"},
      {Where::main, Role::Button, "push button", "Events for January/February", none, "expanded"},
      {Where::main, Role::Button, "push button", "Previous day", none, nullptr},
      {Where::main, Role::Button, "push button", "Settings", none, nullptr},

      {Where::preferences, Role::Button, "push button", "Done", none, nullptr},
      {Where::preferences, Role::Grouping, "panel", "Distance", none, nullptr},
      {Where::preferences, Role::RadioButton, "radio button", "Miles", none, "checked"},
      {Where::preferences, Role::CheckBox, "check box", "Specific coordinates", none, "checked"},
      {Where::preferences, Role::CheckBox, "check box", "Refresh", none, nullptr},
      {Where::preferences, Role::EditableText, "text", "Latitude", "0", "editable"},
      {Where::preferences, Role::ComboBox, "combo box", "Days either side", "2", nullptr},
      {Where::preferences, Role::RadioButton, "radio button", "Full & New moons", none, "checked"},
      {Where::preferences, Role::SpinBox, "spin button", "Time of day", "08:30", "editable"},
      {Where::preferences, Role::RadioButton, "radio button", "Entire Period", none, "checked"},
      {Where::preferences, Role::ComboBox, "combo box", "Notify days before", "2", nullptr},
      {Where::preferences, Role::ComboBox, "combo box", "Full moon sound", "Howl #1", nullptr},
      {Where::preferences, Role::ComboBox, "combo box", "New moon sound", "Cuckoo", nullptr},
      {Where::preferences, Role::ComboBox, "combo box", "Region/belief", "English Medieval", nullptr},
      {Where::preferences, Role::RadioButton, "radio button", "System", none, "checked"},
      {Where::preferences, Role::Button, "push button", "Help", none, nullptr},

      {Where::calendar, Role::Button, "push button", "Done", none, nullptr},
      {Where::calendar, Role::Button, "push button", "Previous month", none, nullptr},
      {Where::calendar, Role::Table, "table", "Date", none, nullptr},
      {Where::calendar, Role::SpinBox, "spin button", "Time", "22:00", "editable"},
      {Where::calendar, Role::Button, "push button", "Cancel", none, nullptr},
  };

  for (const Where where : {Where::main, Where::preferences, Where::calendar}) {
    QWidget* screen = &r.h.window;
    if (where == Where::main) {
      r.h.window.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&r.h.window));
      r.h.main().findChild<QWidget*>("eventsHeader")->setFocus(Qt::TabFocusReason);
      nextTurn();
    } else {
      screen = openByKeyboard(r, where);
      ASSERT_NE(screen, nullptr);
    }
    const BusTree tree(bus.ask("dump"));
    const QList<int> window = tree.window(where == Where::main ? "frame" : "dialog", heard(screen).name);
    ASSERT_FALSE(window.isEmpty()) << heard(screen).name.toStdString();
    for (const Row& row : rows) {
      if (row.where != where) continue;
      const std::string what = screen->objectName().toStdString() + " " + row.name.toStdString();
      QWidget* widget = control(*screen, row.role, row.name);
      ASSERT_NE(widget, nullptr) << what;
      const int at = tree.find(window, row.busRole, row.name);
      ASSERT_GE(at, 0) << what << " is not on the bus as a " << row.busRole;
      const BusNode& n = tree.nodes[at];
      for (const char* state : {"showing", "visible", "enabled", row.state}) {
        if (state != nullptr) {
          EXPECT_TRUE(n.is(state)) << describe(n) << " is not " << state;
        }
      }
      if (!row.state || QByteArray(row.state) != "checked") {
        EXPECT_FALSE(n.is("checked")) << describe(n);
      }
      EXPECT_EQ(n.is("focused"), widget->hasFocus()) << describe(n);
      EXPECT_EQ(n.extents, drawn(widget)) << describe(n);
      // A time has no number: a screen reader would say one beside its text.
      if (row.role == Role::SpinBox) {
        EXPECT_FALSE(n.value.has_value()) << describe(n) << " has the value " << n.value.value_or(0);
      }
      if (row.role == Role::ComboBox) {
        expectClosedMenu(tree, at, *row.text);
      } else if (row.text) {
        EXPECT_EQ(n.text.value_or("(no text)"), *row.text) << describe(n);
      }
    }
    for (int i : window) {
      const BusNode& n = tree.nodes[i];
      if (!n.name.isEmpty()) {
        EXPECT_NE(n.description, n.name) << describe(n) << " is described by its name";
      }
    }
    if (where == Where::main) expectEveryTextHeardAsDrawn(tree, window, *screen);
    // Opened from the keyboard, a sheet has its first control focused, with
    // its ring showing on the real display too.
    if (where != Where::main) {
      EXPECT_TRUE(showsFocusRing(*QApplication::focusWidget()))
          << heard(QApplication::focusWidget()).name.toStdString();
    }
    const int focused = focusedAmong(tree, window);
    EXPECT_GE(focused, 0) << "focused on the bus: " << (focused == -1 ? "nothing" : "more than one");
    for (int i : window) {
      if (focused == -2 && tree.nodes[i].is("focused")) ADD_FAILURE() << "focused: " << describe(tree.nodes[i]);
    }
    if (focused >= 0) {
      EXPECT_EQ(tree.nodes[focused].name, heard(QApplication::focusWidget()).name);
    }
    if (where != Where::main) {
      static_cast<QDialog*>(screen)->reject();
      nextTurn();
    }
  }
}

// A drop-down changed from the keyboard (Space opens its list, Down and
// Return choose) says so on the bus and, closed again, reads the entry chosen;
// its list leaves nothing showing or focused behind.
TEST(ScreenReaderOnTheBus, ADropDownReadsItsNewEntryOnceClosed) {
  ReaderHarness r;
  BusReader bus;
  QDialog* sheet = openByKeyboard(r, Where::preferences);
  ASSERT_NE(sheet, nullptr);
  auto* menu = qobject_cast<QComboBox*>(control(*sheet, QAccessible::ComboBox, "Days either side"));
  ASSERT_NE(menu, nullptr);
  menu->setFocus(Qt::TabFocusReason);
  nextTurn();

  bus.ask("listen");
  ASSERT_TRUE(press(menu, Qt::Key_Space, [menu] { return menu->view()->isVisible(); }));
  ASSERT_TRUE(press(menu->view(), Qt::Key_Down, [menu] { return menu->view()->currentIndex().row() == 3; }));
  ASSERT_TRUE(press(menu->view(), Qt::Key_Return, [menu] { return !menu->view()->isVisible(); }));
  nextTurn();
  ASSERT_EQ(menu->currentText(), "3");
  EXPECT_EQ(r.h.screen.settings.daysEitherSide(), 3);
  QStringList heardOfIt;
  for (const QJsonValue& e : bus.ask("events").toArray()) {
    const QJsonObject o = e.toObject();
    if (o["role"] == "combo box" && o["name"] == "Days either side") heardOfIt << o["type"].toString();
  }
  EXPECT_TRUE(heardOfIt.contains("object:selection-changed")) << heardOfIt.join(' ').toStdString();

  const BusTree tree(bus.ask("dump"));
  const QList<int> window = tree.window("dialog", "Settings");
  const int at = tree.find(window, "combo box", "Days either side");
  ASSERT_GE(at, 0);
  expectClosedMenu(tree, at, "3");
  EXPECT_EQ(focusedAmong(tree, window), at);
}

// Changed from the keyboard with its list closed (Down, Down), every
// drop-down has exactly its new entry selected on the bus, the old one no more.
// Each list is opened and closed first: closed, it keeps the selection it
// had, which names the old entry.
TEST(ScreenReaderOnTheBus, EveryDropDownSelectsOnlyItsEntryAfterKeysWithItsListClosed) {
  ReaderHarness r;
  r.h.screen.settings.setWantNotifications(true);
  BusReader bus;
  QDialog* sheet = openByKeyboard(r, Where::preferences);
  ASSERT_NE(sheet, nullptr);
  QList<QComboBox*> menus = sheet->findChildren<QComboBox*>();
  menus.removeIf([sheet](const QComboBox* menu) { return !menu->isVisibleTo(sheet) || !menu->isEnabled(); });
  ASSERT_EQ(menus.size(), 5);
  for (QComboBox* menu : menus) {
    menu->setFocus(Qt::TabFocusReason);
    nextTurn();
    ASSERT_TRUE(press(menu, Qt::Key_Space, [menu] { return menu->view()->isVisible(); }));
    ASSERT_TRUE(press(menu->view(), Qt::Key_Escape, [menu] { return !menu->view()->isVisible(); }));
    nextTurn();
    // Towards the end with room for two steps, else towards the start.
    const Qt::Key key = menu->currentIndex() + 2 < menu->count() ? Qt::Key_Down : Qt::Key_Up;
    for (int step = 0; step < 2; ++step) {
      const int from = menu->currentIndex();
      ASSERT_TRUE(press(menu, key, [menu, from] { return menu->currentIndex() != from; }))
          << heard(menu).name.toStdString();
    }
    ASSERT_FALSE(menu->view()->isVisible());
  }
  nextTurn();
  const BusTree tree(bus.ask("dump"));
  const QList<int> window = tree.window("dialog", "Settings");
  for (QComboBox* menu : menus) {
    const int at = tree.find(window, "combo box", heard(menu).name);
    ASSERT_GE(at, 0) << heard(menu).name.toStdString();
    expectClosedMenu(tree, at, menu->currentText());
  }
}

// The Settings sheet's "Time of day" field and its line edit, the sheet
// opened by keyboard; nulls when either is not there.
std::pair<QAbstractSpinBox*, QLineEdit*> timeOfDayField(ReaderHarness& r) {
  QDialog* sheet = openByKeyboard(r, Where::preferences);
  if (sheet == nullptr) return {};
  auto* field = qobject_cast<QAbstractSpinBox*>(control(*sheet, QAccessible::SpinBox, "Time of day"));
  return {field, field != nullptr ? field->findChild<QLineEdit*>() : nullptr};
}

// Typing in a time field, a screen reader hears its caret and selection
// move on the field it is on, the spin button named by its label, and on no
// other object.
TEST(ScreenReaderOnTheBus, ATimeFieldsCaretAndSelectionMoveOnTheNamedField) {
  ReaderHarness r;
  r.h.screen.settings.setWantNotifications(true);
  BusReader bus;
  const auto found = timeOfDayField(r);
  QAbstractSpinBox* field = found.first;
  QLineEdit* line = found.second;
  ASSERT_NE(field, nullptr);
  ASSERT_NE(line, nullptr);
  bus.ask("listen");
  // Tab selects the hour; Right puts the caret after it; Shift+End selects the rest.
  field->setFocus(Qt::TabFocusReason);
  nextTurn();
  ASSERT_TRUE(press(field, Qt::Key_Right, [line] { return !line->hasSelectedText(); }));
  QTest::keyClick(field, Qt::Key_End, Qt::ShiftModifier);
  ASSERT_TRUE(QTest::qWaitFor([line] { return line->hasSelectedText(); }, 5000));
  nextTurn();
  QStringList heardFrom;
  int caret = 0;
  int selection = 0;
  for (const QJsonValue& e : bus.ask("events").toArray()) {
    const QJsonObject o = e.toObject();
    const QString type = o["type"].toString();
    if (!type.startsWith("object:text-caret-moved") && !type.startsWith("object:text-selection-changed")) continue;
    caret += type.startsWith("object:text-caret-moved");
    selection += type.startsWith("object:text-selection-changed");
    heardFrom << o["role"].toString() + " \"" + o["name"].toString() + '"';
  }
  EXPECT_GT(caret, 0);
  EXPECT_GT(selection, 0);
  heardFrom.removeDuplicates();
  EXPECT_EQ(heardFrom, QStringList{"spin button \"Time of day\""});
}

// Typed into, a time field tells the bus of each change of its text on the
// named field, so a screen reader's copy of the text (the field's text as it
// opened, changed by each insertion and deletion heard) matches the field; a
// key the field refuses ('x', a digit past the minutes) is heard as no text.
// Set through its editable text, as dictation does, it takes a time it can
// show and keeps its time for anything else.
TEST(ScreenReaderOnTheBus, ATimeFieldsTextOnTheBusIsTheFieldsText) {
  ReaderHarness r;
  r.h.screen.settings.setWantNotifications(true);
  BusReader bus;
  const auto found = timeOfDayField(r);
  QAbstractSpinBox* field = found.first;
  QLineEdit* line = found.second;
  ASSERT_NE(field, nullptr);
  ASSERT_NE(line, nullptr);
  const QString opened = line->text();
  ASSERT_EQ(opened, "08:30");
  field->setFocus(Qt::TabFocusReason);
  nextTurn();
  bus.ask("listen");
  for (const Qt::Key key : {Qt::Key_X, Qt::Key_End, Qt::Key_4, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_4}) {
    QTest::keyClick(field, key);
    nextTurn();
  }
  ASSERT_TRUE(press(field, Qt::Key_5, [line] { return line->text() == "08:45"; })) << line->text().toStdString();
  QString copy = opened;
  QStringList heardFrom;
  for (const QJsonValue& e : bus.ask("events").toArray()) {
    const QJsonObject o = e.toObject();
    const QString type = o["type"].toString();
    if (!type.startsWith("object:text-changed")) continue;
    heardFrom << o["role"].toString() + " \"" + o["name"].toString() + '"';
    const int at = o["detail"].toInt();
    const QString text = o["data"].toString();
    if (type.endsWith(":insert")) {
      copy.insert(at, text);
    } else if (type.endsWith(":delete")) {
      copy.remove(at, text.size());
    }
  }
  EXPECT_EQ(copy, line->text());
  heardFrom.removeDuplicates();
  EXPECT_EQ(heardFrom, QStringList{"spin button \"Time of day\""});

  EXPECT_EQ(bus.ask("settext Time of day\t07:15").toBool(), true);
  ASSERT_TRUE(QTest::qWaitFor([line] { return line->text() == "07:15"; }, 5000)) << line->text().toStdString();
  const Date stored = r.h.screen.settings.notifyTimeOfDay();
  EXPECT_EQ(QTime(int(getHour(stored)), int(getMin(stored))), QTime(7, 15));
  bus.ask("settext Time of day\tnoon");
  nextTurn();
  EXPECT_EQ(line->text(), "07:15");
}

// Return and keypad Enter on a focused toolbar button press it as Space does.
TEST(ScreenReaderOnTheBus, ReturnAndEnterPressAToolbarButtonAsSpaceDoes) {
  ReaderHarness r;
  BusReader bus;
  MainScreen& main = r.h.main();
  for (const char* name : {"previousDay", "calendar", "today", "refresh", "settings", "nextDay"}) {
    auto* button = main.toolbar()->findChild<QToolButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    for (const auto& [key, modifier] :
         {std::pair{Qt::Key_Space, Qt::NoModifier}, std::pair{Qt::Key_Return, Qt::NoModifier},
          std::pair{Qt::Key_Enter, Qt::KeypadModifier}}) {
      const std::string what = button->objectName().toStdString() + " " + QKeySequence(key).toString().toStdString();
      r.h.window.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&r.h.window)) << what;
      button->setFocus(Qt::TabFocusReason);
      nextTurn();
      int pressed = 0;
      const QMetaObject::Connection counting =
          QObject::connect(button, &QToolButton::clicked, [&pressed] { ++pressed; });
      QTest::keyClick(button, key, modifier);
      EXPECT_TRUE(QTest::qWaitFor([&pressed] { return pressed > 0; }, 5000)) << what;
      EXPECT_EQ(pressed, 1) << what;
      QObject::disconnect(counting);
      // A sheet it opened is closed again.
      for (QDialog* sheet :
           {static_cast<QDialog*>(main.calendarSheet()), static_cast<QDialog*>(main.preferencesSheet())}) {
        if (sheet != nullptr) sheet->reject();
      }
      nextTurn();
    }
  }
}

// A day of the calendar is focused on the bus while the grid has the focus,
// and no longer once Tab has left it; Shift+Tab brings it back.
TEST(ScreenReaderOnTheBus, ACalendarDayIsFocusedOnlyWhileTheGridIs) {
  ReaderHarness r;
  BusReader bus;
  QDialog* sheet = openByKeyboard(r, Where::calendar);
  ASSERT_NE(sheet, nullptr);
  auto* grid = sheet->findChild<QAbstractItemView*>();
  ASSERT_NE(grid, nullptr);
  const auto focusedCell = [&bus] {
    const BusTree tree(bus.ask("dump"));
    const QList<int> window = tree.window("dialog", "Calendar");
    const int focused = focusedAmong(tree, window);
    return focused >= 0 ? tree.nodes[focused].role + " " + tree.nodes[focused].name : QString::number(focused);
  };
  grid->setFocus(Qt::TabFocusReason);
  nextTurn();
  EXPECT_EQ(focusedCell(), "table cell 25");
  ASSERT_TRUE(press(grid, Qt::Key_Tab, [grid] { return !grid->hasFocus(); }));
  EXPECT_EQ(focusedCell(), "spin button Time");
  ASSERT_TRUE(press(QApplication::focusWidget(), Qt::Key_Backtab, [grid] { return grid->hasFocus(); }));
  EXPECT_EQ(focusedCell(), "table cell 25");
  EXPECT_EQ(sheet->findChild<QCalendarWidget*>()->selectedDate(), QDate(2024, 1, 25));
}

// How often the reader heard a notification named `text` start showing:
// what makes a screen reader speak it (Qt's bridge drops alert events).
int spokenAsShown(const QJsonValue& events, const QString& text) {
  int count = 0;
  for (const QJsonValue& e : events.toArray()) {
    const QJsonObject o = e.toObject();
    count += o["type"] == "object:state-changed:showing" && o["detail"] == 1 && o["role"] == "notification" &&
             o["name"] == text;
  }
  return count;
}

void clearNotices() {
  for (const platform::Notice& n : platform::Notices::shared().all()) platform::Notices::shared().withdraw(n.key);
}

// A notice posted while the window shows (Help with no program to open its
// page) is on the bus as a notification named by its text, spoken once as it
// shows, with a named close button the keyboard reaches; a newer notice in
// the shown line is spoken too; closed, the line leaves nothing showing.
TEST(ScreenReaderOnTheBus, ANoticeIsSpokenAsItShowsAndLeavesWhenClosed) {
  clearNotices();
  ReaderHarness r;
  BusReader bus;
  NoticeLine& line = *r.h.window.noticeLine();
  QWidget* close = line.closeButton();
  const QString help = "Could not open the help page. Its address: " + r.h.screen.global.websiteHelp();
  const auto shownOnTheBus = [&bus, &r] {
    const BusTree tree(bus.ask("dump"));
    const QList<int> window = tree.window("frame", heard(&r.h.window).name);
    QStringList shown;
    for (int i : window) {
      const BusNode& n = tree.nodes[i];
      if (n.role == "notification" || n.name == "Close notice") {
        if (n.is("showing") || n.is("visible")) shown << QString::fromStdString(describe(n));
      }
    }
    return shown;
  };
  EXPECT_EQ(shownOnTheBus(), QStringList()) << "nothing while all is well";

  bus.ask("listen");
  {
    testing::XdgOpenStandIn opener(1);
    ::testing::internal::CaptureStderr();
    r.h.window.helpCommand()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&line] { return line.isVisible(); }, 10000));
    ::testing::internal::GetCapturedStderr();
  }
  nextTurn();
  EXPECT_EQ(spokenAsShown(bus.ask("events"), help), 1);
  {
    const BusTree tree(bus.ask("dump"));
    const QList<int> window = tree.window("frame", heard(&r.h.window).name);
    const int notice = tree.find(window, "notification", help);
    ASSERT_GE(notice, 0) << "the notice is not on the bus as a notification";
    EXPECT_TRUE(tree.nodes[notice].is("showing")) << describe(tree.nodes[notice]);
    EXPECT_EQ(tree.nodes[notice].extents, drawn(line.message())) << describe(tree.nodes[notice]);
    const int button = tree.find(window, "push button", "Close notice");
    ASSERT_GE(button, 0);
    for (const char* state : {"showing", "enabled", "focusable"}) {
      EXPECT_TRUE(tree.nodes[button].is(state)) << describe(tree.nodes[button]) << " is not " << state;
    }
    EXPECT_EQ(tree.nodes[button].extents, drawn(close));
  }

  bus.ask("listen");
  platform::Notices::shared().post("newer", "The newer notice.");
  nextTurn();
  EXPECT_EQ(spokenAsShown(bus.ask("events"), "The newer notice."), 1) << "a notice that replaces one is spoken too";

  // Closed from the keyboard, the older notice follows and is spoken again.
  r.h.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&r.h.window));
  close->setFocus(Qt::TabFocusReason);
  nextTurn();
  bus.ask("listen");
  ASSERT_TRUE(press(close, Qt::Key_Space, [&line] { return line.message()->text() != "The newer notice."; }));
  nextTurn();
  EXPECT_EQ(spokenAsShown(bus.ask("events"), help), 1);
  ASSERT_TRUE(press(close, Qt::Key_Space, [] { return !platform::Notices::shared().newest(); }));
  nextTurn();
  EXPECT_EQ(shownOnTheBus(), QStringList()) << "closed, the notice left the bus";
  clearNotices();
}

}  // namespace
}  // namespace tidewatch
