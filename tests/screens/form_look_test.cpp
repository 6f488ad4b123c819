// The form as drawn: pictures checked where a fault shows only on screen.

#include <gtest/gtest.h>

#include <cmath>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

#include "screens/accessibility.h"
#include "screens/calendar_view.h"
#include "screens/form_rows.h"
#include "screens/form_section.h"
#include "screens/preferences_view.h"
#include "settings/theme.h"
#include "tests/screens/sheet_fixture.h"
#include "tests/support/contrast.h"
#include "tests/support/grabs.h"

namespace tidewatch {
namespace {

using testing::buttonTexted;
using testing::click;
using testing::named;

int distance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

class FormLookTest : public testing::SheetTest {
 protected:
  PreferencesView& open() {
    view_ = std::make_unique<PreferencesView>(settings(), global_);
    view_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
    return *view_;
  }

  // The first column, from the card's leading edge, where `row` carries ink
  // other than the card's own colour.
  static int firstInk(const QImage& card, const QWidget& row) {
    const QRgb back = card.pixel(row.x() + 2, row.y() + row.height() / 2);
    for (int x = row.x(); x < row.x() + row.width(); ++x) {
      for (int y = row.y() + 4; y < row.y() + row.height() - 4; ++y) {
        if (distance(card.pixel(x, y), back) > 90) return x;
      }
    }
    return -1;
  }

  GlobalModel global_;
  std::unique_ptr<PreferencesView> view_;
};

TEST_F(FormLookTest, HelpStartsWhereTheOtherRowsStart) {
  PreferencesView& view = open();
  QWidget* version = named<QWidget>(view, "Version");
  QWidget* help = named<QWidget>(view, "HelpRow");
  auto* card = qobject_cast<FormCard*>(help->parentWidget());
  ASSERT_NE(card, nullptr);
  const QImage image = card->grab().toImage();
  const int text = firstInk(image, *version);
  ASSERT_GT(text, 0);
  EXPECT_NEAR(firstInk(image, *help), text, 1);
}

// The drop-down keeps its rounded box whole and shows an arrow inside it.
TEST_F(FormLookTest, MenusDrawTheirArrowInsideTheRoundedBox) {
  for (const auto& [theme, name] : {std::pair{1, "light"}, std::pair{2, "dark"}}) {
    settings().setTheme(theme);
    Utilities().overrideDisplayMode();
    PreferencesView& view = open();
    auto* row = named<MenuPickerRow>(view, "Days either side");
    QComboBox* menu = row->menu();
    const QImage image = row->grab().toImage();
    const QRect box = menu->geometry();
    const QRgb fill = image.pixel(box.right() - 10, box.top() + 3);
    // No bevelled button inside: the box's right and bottom edges stay quiet.
    int bevel = 0;
    for (int y = box.top() + 4; y < box.bottom() - 4; ++y) {
      for (int x : {box.right() - 2, box.right() - 1}) bevel += distance(image.pixel(x, y), fill) > 150;
    }
    for (int x = box.right() - 20; x < box.right() - 4; ++x) {
      for (int y : {box.bottom() - 2, box.bottom() - 1}) bevel += distance(image.pixel(x, y), fill) > 150;
    }
    EXPECT_EQ(bevel, 0) << name;
    // Ink of an arrow in the box's last 20 columns.
    int ink = 0;
    for (int x = box.right() - 20; x < box.right() - 2; ++x) {
      for (int y = box.top() + 3; y < box.bottom() - 2; ++y) ink += distance(image.pixel(x, y), fill) > 120;
    }
    EXPECT_GT(ink, 4) << name;
  }
}

// Accent text ("Done", "Help") reads on its background in both themes: a
// contrast of at least 4.5 to 1, as asked of body text.
TEST_F(FormLookTest, AccentTextReadsInBothThemes) {
  for (const auto scheme : {platform::ColorScheme::light, platform::ColorScheme::dark}) {
    QApplication::setPalette(paletteFor(scheme));
    PreferencesView& view = open();
    for (const char* text : {"Done", "Help"}) {
      QAbstractButton* button = buttonTexted(view, text);
      const QColor ink = button->palette().color(QPalette::ButtonText);
      const QColor back = view.palette().color(QPalette::Window);
      EXPECT_GE(testing::contrast(ink, back), 4.5)
          << text << (scheme == platform::ColorScheme::dark ? " dark" : " light");
    }
  }
}

// Every text of both sheets, headers and footnotes included, reads on what
// it is drawn on in both themes: measured on the drawn pixels, at least 4.5:1.
TEST_F(FormLookTest, EveryTextReadsInBothThemes) {
  for (const auto scheme : {platform::ColorScheme::light, platform::ColorScheme::dark}) {
    const char* theme = scheme == platform::ColorScheme::dark ? "dark" : "light";
    QApplication::setPalette(paletteFor(scheme));
    PreferencesView& preferences = open();
    CalendarView calendar{Date(testing::kPinnedNow)};
    calendar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
    // The whole form, scrolled out of view or not, and the calendar sheet.
    for (QWidget* drawn : {named<QWidget>(preferences, "formContent"), static_cast<QWidget*>(&calendar)}) {
      const QImage picture = drawn->grab().toImage();
      int measured = 0;
      const auto expectReads = [&](QWidget* text, const QString& what) {
        if (!text->isVisibleTo(drawn) || what.trimmed().isEmpty()) return;
        const QRect area(text->mapTo(drawn, QPoint(0, 0)), text->size());
        EXPECT_GE(testing::textContrast(picture, area), 4.5) << theme << " \"" << what.toStdString() << '"';
        ++measured;
      };
      for (QLabel* label : drawn->findChildren<QLabel*>()) expectReads(label, label->text());
      for (QAbstractButton* button : drawn->findChildren<QAbstractButton*>()) expectReads(button, button->text());
      EXPECT_GT(measured, drawn == &calendar ? 4 : 30) << theme;
    }
    view_.reset();
  }
}

// A control reached with Tab is ringed in the link colour, which stands well
// apart from the card in either theme (3:1 or more, measured on the drawn
// pixels); before any Tab a click shows no ring.
TEST_F(FormLookTest, TheKeyboardFocusRingShowsInBothThemesAndNotAfterAClick) {
  for (const auto& [theme, name] : {std::pair{1, "light"}, std::pair{2, "dark"}}) {
    settings().setTheme(theme);
    Utilities().overrideDisplayMode();
    PreferencesView& view = open();
    const QColor ring = view.palette().color(QPalette::Link);
    QWidget* card = named<QWidget>(view, "Refresh")->parentWidget();
    EXPECT_GT(distance(ring.rgb(), card->palette().color(QPalette::Base).rgb()), 150) << name;
    QWidget* controls[] = {named<SwitchRow>(view, "Refresh")->toggle(), named<CheckmarkRow>(view, "System"),
                           buttonTexted(view, " km "), buttonTexted(view, "Help"), buttonTexted(view, "Done")};
    // The pixels around `control` that the focus on it changes by a
    // contrast of at least 3:1, as a focus ring must stand out.
    const auto ringOf = [&](QWidget* control) {
      const QRect around = QRect(control->mapTo(&view, QPoint(0, 0)), control->size()).adjusted(-6, -6, 6, 6);
      const QImage focused = view.grab(around).toImage();
      control->clearFocus();
      return testing::pixelsChangedBy(view.grab(around).toImage(), focused, 3.0);
    };
    for (QWidget* control : controls) {
      control->setFocus(Qt::MouseFocusReason);
      EXPECT_LE(ringOf(control), 4) << name << ' ' << control->objectName().toStdString();
    }
    for (QWidget* control : controls) {
      // Tab from the control before it.
      QWidget* previous = control->previousInFocusChain();
      while (!(previous->focusPolicy() & Qt::TabFocus) || !previous->isVisible()) {
        previous = previous->previousInFocusChain();
      }
      previous->setFocus();
      QTest::keyClick(previous, Qt::Key_Tab);
      ASSERT_EQ(QApplication::focusWidget(), control) << name;
      EXPECT_GT(ringOf(control), 40) << name << ' ' << control->objectName().toStdString();
    }
  }
}

// Every control shows focus from the keyboard one way, a ring of 2 pixels
// (text, time and drop-down fields as the rest), and a click shows none; the
// ring reads at 3:1 or more on what it lies on, an on switch included, and a
// switch's track, off or on, reads at 3:1 or more on the card. In both
// themes, measured on the drawn pixels.
TEST_F(FormLookTest, EveryControlShowsOneRingAndSwitchesReadOnTheCard) {
  for (const auto& [theme, name] : {std::pair{1, "light"}, std::pair{2, "dark"}}) {
    settings().setTheme(theme);
    settings().setSpecificCoords(true);
    settings().setWantNotifications(true);
    Utilities().overrideDisplayMode();
    PreferencesView& view = open();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    auto* scroll = view.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    Toggle* on = named<SwitchRow>(view, "Specific coordinates")->toggle();
    Toggle* off = named<SwitchRow>(view, "Refresh")->toggle();
    ASSERT_TRUE(on->isChecked());
    ASSERT_FALSE(off->isChecked());
    QWidget* controls[] = {on,
                           off,
                           named<NumberRow>(view, "Latitude")->field(),
                           named<MenuPickerRow>(view, "Days either side")->menu(),
                           named<TimeRow>(view, "Time of day")->picker(),
                           buttonTexted(view, " km "),
                           named<CheckmarkRow>(view, "System")};
    for (QWidget* control : controls) {
      const std::string what = std::string(name) + ' ' + control->accessibleName().toStdString();
      control->clearFocus();
      scroll->ensureWidgetVisible(control, 0, 60);
      QApplication::processEvents();
      const QRect around = QRect(control->mapTo(&view, QPoint(0, 0)), control->size()).adjusted(-6, -6, 6, 6);
      const QImage plain = view.grab(around).toImage();
      // A click after no key: the window marks no focus as the keyboard's.
      view.setAttribute(Qt::WA_KeyboardFocusChange, false);
      control->setFocus(Qt::MouseFocusReason);
      // Around the control's edge, where the ring or a border would be; a
      // text field's caret inside does not count.
      QImage clicked = view.grab(around).toImage();
      QPainter inside(&clicked);
      inside.drawImage(QRect(9, 9, around.width() - 18, around.height() - 18), plain,
                       QRect(9, 9, around.width() - 18, around.height() - 18));
      inside.end();
      EXPECT_LE(testing::pixelsChangedBy(plain, clicked, 3.0), 4) << what << " after a click";
      control->clearFocus();
      // As a keyboard shortcut gives it, which marks the focus as the keyboard's.
      control->setFocus(Qt::ShortcutFocusReason);
      ASSERT_TRUE(showsFocusRing(*control)) << what;
      const QImage ringed = view.grab(around).toImage();
      control->clearFocus();
      EXPECT_GT(testing::pixelsChangedBy(plain, ringed, 3.0), 40) << what;
      const QString file = QStringLiteral("form_focus_ring_%1_%2.png")
                               .arg(QLatin1String(name), control->accessibleName().simplified().replace(' ', '_'));
      EXPECT_TRUE(ringed.save(testing::grabPath(file))) << file.toStdString();
      // Across the ring's left side, halfway down: 2 pixels of it.
      int run = 0;
      int widest = 0;
      for (int x = 0; x < 12; ++x) {
        const int y = ringed.height() / 2;
        const bool changed =
            testing::contrast(QColor::fromRgb(plain.pixel(x, y)), QColor::fromRgb(ringed.pixel(x, y))) >= 3.0;
        run = changed ? run + 1 : 0;
        widest = std::max(widest, run);
      }
      EXPECT_GE(widest, 2) << what;
      // Where the ring covers whole pixels, it reads on what lies under it.
      const QRgb ring = control->palette().color(QPalette::Link).rgb();
      double weakest = 21;
      for (int y = 0; y < ringed.height(); ++y) {
        for (int x = 0; x < ringed.width(); ++x) {
          if ((ringed.pixel(x, y) | 0xff000000u) != (ring | 0xff000000u)) continue;
          weakest = std::min(weakest, testing::contrast(QColor::fromRgb(plain.pixel(x, y)), QColor::fromRgb(ring)));
        }
      }
      EXPECT_GE(weakest, 3.0) << what;
    }
    // The track beside the knob against the card beside the switch.
    for (Toggle* toggle : {on, off}) {
      scroll->ensureWidgetVisible(toggle, 0, 60);
      QApplication::processEvents();
      const QImage drawn =
          view.grab(QRect(toggle->mapTo(&view, QPoint(0, 0)), toggle->size()).adjusted(-4, 0, 0, 0)).toImage();
      const int middle = drawn.height() / 2;
      const QColor card = QColor::fromRgb(drawn.pixel(1, middle));
      const QColor track = QColor::fromRgb(drawn.pixel(toggle->isChecked() ? 4 + 5 : drawn.width() - 5, middle));
      EXPECT_GE(testing::contrast(track, card), 3.0)
          << name << (toggle->isChecked() ? " on " : " off ") << track.name().toStdString() << " on "
          << card.name().toStdString();
    }
    view_.reset();
  }
}

// The knob shows the switch's state: at the leading side off, at the
// trailing side on, in the middle neither (a setting not known), in both
// themes. Found as the white of the knob on the middle line of the switch.
TEST_F(FormLookTest, TheKnobLiesWhereTheSwitchsStateIs) {
  struct KnobCase {
    const char* name;
    Qt::CheckState state;
    double at;  // the knob's centre, as a share of the switch's width
  };
  const KnobCase cases[] = {
      {"off", Qt::Unchecked, 0.3},
      {"on", Qt::Checked, 0.7},
      {"neither", Qt::PartiallyChecked, 0.5},
  };
  for (const auto& [theme, name] : {std::pair{1, "light"}, std::pair{2, "dark"}}) {
    settings().setTheme(theme);
    Utilities().overrideDisplayMode();
    for (const KnobCase& c : cases) {
      SwitchRow row(QStringLiteral("Allow notifications"));
      if (c.state == Qt::PartiallyChecked) {
        row.setUnknown();
      } else {
        row.setOn(c.state == Qt::Checked);
      }
      row.resize(320, 44);
      row.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
      const QImage drawn = row.toggle()->grab().toImage();
      EXPECT_TRUE(drawn.save(testing::grabPath(QStringLiteral("form_switch_%1_%2.png").arg(name, c.name))));
      const int middle = drawn.height() / 2;
      double sum = 0;
      int count = 0;
      for (int x = 0; x < drawn.width(); ++x) {
        if (distance(drawn.pixel(x, middle), qRgb(255, 255, 255)) < 30) {
          sum += x;
          ++count;
        }
      }
      ASSERT_GT(count, 0) << name << ' ' << c.name << ": no knob";
      EXPECT_NEAR(sum / count / drawn.width(), c.at, 0.08) << name << ' ' << c.name;
    }
  }
}

}  // namespace
}  // namespace tidewatch
