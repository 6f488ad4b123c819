#pragma once
// The main screen: the report sections in one scrolling column over the
// bottom toolbar, and the handlers that decide when the report is rebuilt.
// All state lives in the ContentView and the ViewState; after every handler
// one render() re-applies every section from them, once, with what the
// handler left: renders asked for while it runs (a new place, a preference
// written back) wait for its end.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/report_calls.h"
#include "app/screen_state.h"
#include "app/section.h"
#include "app/sections.h"
#include "app/startup_trace.h"
#include "screens/calendar_view.h"
#include "screens/preferences_view.h"

namespace tidewatch {

class BottomToolbar;
class PullToRefreshArea;

class MainScreen : public QWidget {
  Q_OBJECT
 public:
  // Default padding on both sides of each section; the column closes with 30
  // pixels of empty space below the last one.
  static constexpr int kSidePadding = 16;
  static constexpr int kClosingPadding = 30;

  // Makes the column's sections, in order, as children of the given widget.
  using SectionMaker = std::function<std::vector<Section*>(QWidget*)>;

  // `content` and `report` outlive the screen.
  MainScreen(ContentView& content, ReportCalls& report, QWidget* parent = nullptr,
             const SectionMaker& sectionMaker = makeSections);

  ContentView& content() { return content_; }
  const ViewState& view() const { return view_; }
  const std::vector<Section*>& sections() const { return sections_; }
  BottomToolbar* toolbar() const { return toolbar_; }
  PullToRefreshArea* column() const { return column_; }

  // Re-applies every section from the state; while a handler runs, once at its end.
  void render();

  // Pull-to-refresh and the "Refresh" command: reminders, place, report.
  void refreshAction();
  // A fix arrived from the location manager. The first one often comes after
  // the place was chosen, so without typed coordinates the place and the
  // report are taken again.
  void locationFixArrived();
  // Asks for one recompute on the next turn of the event loop; inversions
  // before it runs share it.
  void invertRefreshInfo();

  // The sheets while they are up.
  CalendarView* calendarSheet() const { return calendar_; }
  PreferencesView* preferencesSheet() const { return preferences_; }

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // A key no control took (PageDown on a toolbar button) scrolls the column.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildLayout(const SectionMaker& sectionMaker);
  void connectToolbar();

  // Handlers.
  void appear();
  void permissionAnswered(bool granted, const std::optional<std::string>& error);
  void recompute();
  void secondForeground();
  void rotated(Qt::ScreenOrientation orientation);
  void toggle(ViewFlag flag);

  // Toolbar actions.
  void stepDays(int days);
  void goToNow();
  void presentCalendar();
  void presentPreferences();
  void presentSheet(QDialog* sheet, bool ViewState::*shownFlag);

  // updateInfo, then the mask's turn for the new report.
  void updateInfo();
  void flipMask();

  // Held while a handler runs.
  class Handling;

  ContentView& content_;
  ReportCalls& report_;
  ViewState view_;
  std::vector<Section*> sections_;
  PullToRefreshArea* column_ = nullptr;
  BottomToolbar* toolbar_ = nullptr;
  QPointer<CalendarView> calendar_;
  QPointer<PreferencesView> preferences_;
  bool appeared_ = false;
  bool recomputePending_ = false;
  int handling_ = 0;
  bool renderWanted_ = false;
  // Reports built so far and what the sections show, for the start-up trace.
  ShownReport built_;
  ShownReport rendered_;
};

}  // namespace tidewatch
