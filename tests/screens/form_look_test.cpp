// The form as drawn: pictures checked where a fault shows only on screen.

#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPushButton>

#include "screens/form_rows.h"
#include "screens/form_section.h"
#include "screens/preferences_view.h"
#include "settings/theme.h"
#include "tests/screens/sheet_fixture.h"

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
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  for (const auto scheme : {platform::ColorScheme::light, platform::ColorScheme::dark}) {
    QApplication::setPalette(paletteFor(scheme));
    PreferencesView& view = open();
    for (const char* text : {"Done", "Help"}) {
      QAbstractButton* button = buttonTexted(view, text);
      const QColor ink = button->palette().color(QPalette::ButtonText);
      const QColor back = view.palette().color(QPalette::Window);
      const double a = luminance(ink) + 0.05;
      const double b = luminance(back) + 0.05;
      EXPECT_GE(std::max(a, b) / std::min(a, b), 4.5)
          << text << (scheme == platform::ColorScheme::dark ? " dark" : " light");
    }
  }
}

// A control reached with Tab is ringed in the link colour, which stands well
// apart from the card in either theme; before any Tab a click shows no ring.
TEST_F(FormLookTest, TheKeyboardFocusRingShowsInBothThemesAndNotAfterAClick) {
  for (const auto& [theme, name] : {std::pair{1, "light"}, std::pair{2, "dark"}}) {
    settings().setTheme(theme);
    Utilities().overrideDisplayMode();
    PreferencesView& view = open();
    const QColor ring = view.palette().color(QPalette::Link);
    QWidget* card = named<QWidget>(view, "Refresh")->parentWidget();
    EXPECT_GT(distance(ring.rgb(), card->palette().color(QPalette::Base).rgb()), 150) << name;
    // Pixels of the ring's colour in the sheet around `control`.
    const auto ringInk = [&](QWidget* control) {
      const QRect around = QRect(control->mapTo(&view, QPoint(0, 0)), control->size()).adjusted(-6, -6, 6, 6);
      const QImage image = view.grab(around).toImage();
      int ink = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) ink += distance(image.pixel(x, y), ring.rgb()) < 60;
      }
      return ink;
    };
    QWidget* controls[] = {named<SwitchRow>(view, "Refresh")->toggle(), named<CheckmarkRow>(view, "System"),
                           buttonTexted(view, " km "), buttonTexted(view, "Help")};
    // The ring's ink with the focus on `control`, less that without it.
    const auto ringOf = [&](QWidget* control) {
      const int focused = ringInk(control);
      control->clearFocus();
      return focused - ringInk(control);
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

}  // namespace
}  // namespace tidewatch
