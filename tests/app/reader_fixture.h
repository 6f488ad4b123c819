#pragma once
// The main window over a report filled by hand, as the screen reader tests
// meet it, and the controls they look for.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QList>
#include <QString>
#include <QWidget>

#include "lunar/month_events.h"
#include "tests/support/accessible_probe.h"
#include "window_fixture.h"

namespace tidewatch::testing {

// 2024-01-25 22:00 UTC: a full moon over London.
constexpr double kReaderNight = 1706220000.0;

// The device the screen reader tests pin.
struct ReaderDevice {
  ReaderDevice() { pin.zone("Europe/London").locale("en_US").now(kReaderNight); }
  platform::DevicePin pin;
};

// The main window over a report filled by hand, with one event this month.
struct ReaderHarness {
  ReaderHarness() {
    h.screen.view.theDate = Date(kReaderNight);
    MoonReport& r = h.screen.view.report;
    h.screen.view.haveLocation = true;
    r.strMoonRise = "3:59 PM";
    r.strMoonRisePosition = "49.6° NE";
    r.strMoonSet = "6:03 AM";
    r.strMoonSetPosition = "290.1° NW";
    r.strPhase = "Full moon";
    r.strPercentLit = "The moon is 99.8% lit";
    r.percentLit = 99.8;
    r.strTropicalZodiac = "Aquarius ♒︎";
    r.tropicalZodiac = ZodiacPosition{305};
    r.strNextFullMoon = "Sat 24 Feb 2024 - 30 days away";
    r.strLastFullMoon = "Thu 25 Jan 2024 - 0 days ago";
    r.strNextNewMoon = "Fri 9 Feb 2024 - 15 days away";
    r.strLastNewMoon = "Thu 11 Jan 2024 - 14 days ago";
    monthEvents().clear();
    monthEvents().emplace_back("moonphase.full.moon", "Full Moon", Date(kReaderNight - 4 * 3600));
    h.window.resize(430, 560);
    h.showSettled();
    h.main().render();
    nextTurn();
  }
  ~ReaderHarness() { monthEvents().clear(); }

  // Pinned before the window is built: its preferences take the default
  // reminder time in the device's zone.
  ReaderDevice device;
  WindowHarness h;
};

// The one widget of `root`'s window (itself included) that a screen reader
// meets with this role and name.
inline QWidget* control(QWidget& root, QAccessible::Role role, const QString& name) {
  QList<QWidget*> all = root.findChildren<QWidget*>();
  all.prepend(&root);
  QWidget* found = nullptr;
  for (QWidget* w : all) {
    if (w->window() != root.window()) continue;
    const Heard h = heard(w);
    if (h.role != role || h.name != name) continue;
    EXPECT_EQ(found, nullptr) << "twice: " << name.toStdString();
    found = w;
  }
  return found;
}

}  // namespace tidewatch::testing
