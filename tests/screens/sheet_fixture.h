#pragma once
// The device pinned to London in English, the shared preferences on a scratch
// store (a fresh install), and helpers that drive a sheet's rows like a user.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include "platform/foundation/device.h"
#include "settings/preference_codes.h"
#include "settings/user_settings.h"
#include "tests/settings/store_fixture.h"

namespace tidewatch::testing {

// 2024-06-15 10:20:00 UTC, 11:20 BST.
inline constexpr double kPinnedNow = 1718446800.0;

class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pin_.zone("Europe/London").locale("en_US").now(kPinnedNow);
    palette_ = QApplication::palette();
    UserSettings::setSharedStore(store_.open());
    supportsAppIconChange = true;
  }
  void TearDown() override {
    supportsAppIconChange = false;
    QApplication::setPalette(palette_);
  }

  UserSettings& settings() { return UserSettings::shared(); }

  platform::DevicePin pin_;
  TempStore store_;
  QPalette palette_;
};

// The child of `root` named `name` (rows are named by their label).
template <typename T>
T* named(QWidget& root, const QString& name) {
  T* child = root.findChild<T*>(name);
  EXPECT_NE(child, nullptr) << name.toStdString();
  return child;
}

// The button of `root` whose text is exactly `text`, leading and trailing blanks included.
inline QAbstractButton* buttonTexted(QWidget& root, const QString& text) {
  for (QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
    if (button->text() == text) return button;
  }
  ADD_FAILURE() << "no button \"" << text.toStdString() << "\"";
  return nullptr;
}

inline void click(QWidget* widget, QPoint at = {}) {
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

// Chooses an entry of a drop-down by its text through the open menu, as a user would.
inline void chooseEntry(QComboBox* menu, const QString& text) {
  ASSERT_NE(menu, nullptr);
  const int index = menu->findText(text, Qt::MatchExactly);
  ASSERT_GE(index, 0) << text.toStdString();
  menu->showPopup();
  auto* view = menu->view();
  view->setCurrentIndex(view->model()->index(index, 0));
  QTest::keyClick(view, Qt::Key_Return);
}

}  // namespace tidewatch::testing
