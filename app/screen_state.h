#pragma once
// What the main screen shows: the report and place (ContentView) and the
// screen's own flags. Sections render from this and nothing else.

#include <Qt>

#include "report/content_view.h"

namespace tidewatch {

// Flags of the main screen that are not part of the report.
struct ViewState {
  bool refreshInfo = false;      // recompute signal: only its changes matter
  bool showPreferences = false;  // the preferences sheet is up
  bool showingCalendar = false;  // the calendar sheet is up
  bool dgZodiac = false;         // zodiac details unfolded
  bool dgEvents = true;          // month events unfolded
  double degrees = 0;            // turn of the lit-part mask about the vertical axis: 0 or 180
  // Last reported orientation; "unknown" until the first rotation.
  Qt::ScreenOrientation orientation = Qt::PrimaryOrientation;
};

// A flag a section asks the screen to invert (a tap on a fold header).
enum class ViewFlag { dgZodiac, dgEvents };

struct ScreenState {
  const ContentView& content;
  const ViewState& view;
  // The device idiom: a desktop is not a pad.
  bool isPad = false;
};

}  // namespace tidewatch
