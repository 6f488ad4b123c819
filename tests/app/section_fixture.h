#pragma once
// A report section on a main screen of fakes, with the device pinned to
// London, en_US, 2024-01-25 22:00 UTC, and the month's list emptied around it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <string>

#include "app/screen_state.h"
#include "app/section.h"
#include "app/section_rows.h"
#include "lunar/month_events.h"
#include "platform/foundation/device.h"
#include "tests/report/report_fixture.h"

namespace tidewatch::testing {

class SectionTest : public ::testing::Test {
 protected:
  SectionTest() {
    pin.zone("Europe/London").locale("en_US").now(utc(2024, 1, 25, 22));
    screen.view.theDate = Date(utc(2024, 1, 25, 22));
    monthEvents().clear();
  }
  ~SectionTest() override { monthEvents().clear(); }

  ScreenState state() const { return {screen.view, view, isPad}; }

  // Renders now and again after each tap, inverting the flag the tap asks for,
  // as the main screen does.
  // The section is laid out on screen so that taps land on it.
  void follow(Section& section) {
    section.render(state());
    section.resize(420, 900);
    section.show();
    QApplication::processEvents();
    QObject::connect(&section, &Section::toggleRequested, &section, [this, &section](ViewFlag flag) {
      bool& value = flag == ViewFlag::dgZodiac ? view.dgZodiac : view.dgEvents;
      value = !value;
      section.render(state());
    });
  }

  platform::DevicePin pin;
  Screen screen;
  ViewState view;
  bool isPad = false;
};

template <typename W = QWidget>
W& child(const QWidget& parent, const char* name) {
  W* found = parent.findChild<W*>(QString::fromUtf8(name));
  if (!found) throw std::runtime_error(std::string("no child ") + name);
  return *found;
}

inline std::string textOf(const QWidget& parent, const char* name) {
  return child<QLabel>(parent, name).text().toStdString();
}

// Shown within the section, whether or not the section itself is on screen.
inline bool shows(const QWidget& parent, const char* name) { return child(parent, name).isVisibleTo(&parent); }

inline std::string symbolOf(const QWidget& parent, const char* name) {
  return child<SymbolLabel>(parent, name).symbol().toStdString();
}

}  // namespace tidewatch::testing
