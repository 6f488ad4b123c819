#include "app/main_screen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/bottom_toolbar.h"
#include "app/mask_flip.h"
#include "app/pull_to_refresh.h"
#include "app/section_rows.h"
#include "app/window_fit.h"
#include "lunar/calendar_day.h"
#include "lunar/moon_light.h"
#include "platform/foundation/console.h"
#include "platform/services/main_queue.h"
#include "screens/accessibility.h"
#include "screens/calendar_view.h"
#include "screens/preferences_view.h"
#include "settings/view_helpers.h"

namespace tidewatch {

namespace {

// The recompute handler's turn, posted when the recompute signal changes.
const QEvent::Type kRecomputeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// The scrolled content of the column. Its preferred size is the size it has:
// asked for another, its layout would lay every text out again at a width it
// never gets, whenever the scroll area checks its size. Before it is shown it
// has no size of its own yet, and its texts are not wrapped at all.
class ColumnContent : public QWidget {
 public:
  using QWidget::QWidget;
  QSize sizeHint() const override {
    if (!isVisible() || layout() == nullptr || !layout()->hasHeightForWidth()) return unwrappedSizeHint(*this);
    return {width(), layout()->totalHeightForWidth(width())};
  }
};

// The column's sections, one under the other. The scroll area gives the
// column the height its texts need only once its layout has run, so texts that
// grew would first be squeezed into the old height and every section laid out
// twice: the column grows first and is laid out once, at its new height.
class ColumnLayout : public QVBoxLayout {
 public:
  using QVBoxLayout::QVBoxLayout;
  void setGeometry(const QRect& rect) override {
    QWidget* column = parentWidget();
    if (column->isVisible()) {
      // What the scroll area will give it: its height for its width, or its minimum.
      const int needed = hasHeightForWidth() ? totalHeightForWidth(column->width()) : totalMinimumSize().height();
      if (needed > column->height()) {
        column->resize(column->width(), needed);
        // Laid out by the resize, unless a limit kept the column from growing.
        if (column->height() >= needed) return;
      }
    }
    QVBoxLayout::setGeometry(rect);
  }
};

}  // namespace

// Renders asked for while it is held wait for the end of the outermost one.
class MainScreen::Handling {
 public:
  explicit Handling(MainScreen& screen) : screen_(screen) { ++screen_.handling_; }
  ~Handling() {
    if (--screen_.handling_ == 0 && screen_.renderWanted_) screen_.render();
  }
  Handling(const Handling&) = delete;
  Handling& operator=(const Handling&) = delete;

 private:
  MainScreen& screen_;
};

MainScreen::MainScreen(ContentView& content, ReportCalls& report, QWidget* parent, const SectionMaker& sectionMaker)
    : QWidget(parent), content_(content), report_(report) {
  setObjectName("MainScreen");
  buildLayout(sectionMaker);
  connectToolbar();
  for (Section* section : sections_) {
    connect(section, &Section::toggleRequested, this, &MainScreen::toggle);
  }
  connect(column_, &PullToRefreshArea::pulled, this, &MainScreen::refreshAction);
  // Some sections read preferences themselves (the angle, the zodiac kind): a
  // switch shows at once, even behind the open preferences sheet.
  connect(&content_.userSettings, &UserSettings::changed, this, &MainScreen::render);
  connect(&content_.global, &GlobalModel::LatitudeChanged, this, [this] {
    flipMask();
    render();
  });
  onRotate(this, [this](Qt::ScreenOrientation orientation) { rotated(orientation); });
  traceColumnPaints(column_->widget(), [this] { return rendered_; });
  render();
}

void MainScreen::buildLayout(const SectionMaker& sectionMaker) {
  column_ = new PullToRefreshArea(this);
  auto* stack = new ColumnContent(column_);
  stack->setObjectName("columnContent");
  auto* layout = new ColumnLayout(stack);
  layout->setContentsMargins(kSidePadding, 0, kSidePadding, 0);
  // Placed while still empty: the scroll area measures what it is given at once,
  // and the sections' texts are measured when the window is laid out.
  column_->setWidget(stack);
  sections_ = sectionMaker(stack);
  for (Section* section : sections_) layout->addWidget(section);
  // Stretches the column to the window's width and leaves room below the last section.
  auto* closing = new QWidget(stack);
  closing->setObjectName("columnEnd");
  closing->setFixedHeight(kClosingPadding);
  closing->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  layout->addWidget(closing);
  layout->addStretch(1);
  keepFocusInView(*column_);
  // A report nearly always fills more than the window: with the bar there
  // from the start, the first report is laid out at the width it keeps, not
  // first at the full width and then again beside the bar.
  column_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  toolbar_ = new BottomToolbar(this);
  auto* outer = new QVBoxLayout(this);
  // The column starts below a top padding of the default length.
  outer->setContentsMargins(0, kSidePadding, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(column_, 1);
  outer->addWidget(toolbar_);
}

void MainScreen::connectToolbar() {
  connect(toolbar_, &BottomToolbar::previousDayPressed, this, [this] { stepDays(-1); });
  connect(toolbar_, &BottomToolbar::nextDayPressed, this, [this] { stepDays(1); });
  connect(toolbar_, &BottomToolbar::todayPressed, this, &MainScreen::goToNow);
  connect(toolbar_, &BottomToolbar::refreshPressed, this, &MainScreen::invertRefreshInfo);
  connect(toolbar_, &BottomToolbar::calendarPressed, this, &MainScreen::presentCalendar);
  connect(toolbar_, &BottomToolbar::settingsPressed, this, &MainScreen::presentPreferences);
}

void MainScreen::render() {
  if (handling_ > 0) {
    renderWanted_ = true;
    return;
  }
  renderWanted_ = false;
  const ScreenState state{content_, view_, UIDevice::isIPad()};
  {
    // The column is laid out once, after the sections.
    const LayoutHold held({column_->widget()->layout()});
    for (Section* section : sections_) section->render(state);
  }
  // The new texts laid out now, before anything is painted: laid out later,
  // the column would be painted as it was and then again. Not while a
  // recompute is on its way: it renders before any paint, and only its texts
  // need laying out.
  if (isVisible() && !recomputePending_) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The scroll area shows or hides its bar for the new height in a queued
    // call, after the paint: setting its policy lays the bar out now, and the
    // column is laid out again at its final width before anything is painted.
    column_->setVerticalScrollBarPolicy(column_->verticalScrollBarPolicy());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  }
  rendered_ = built_;
}

void MainScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous() || appeared_) return;
  appeared_ = true;
  // The window is known only now; its first show is no return to the foreground.
  // Event filters run last installed first, so the second handler goes in first.
  onAppCameToForeground(this, [this] { secondForeground(); });
  // The first foreground handler takes the same steps as the refresh action.
  onAppCameToForeground(this, [this] { refreshAction(); });
  appear();
}

void MainScreen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
    QCoreApplication::sendEvent(column_, event);
    return;
  }
  QWidget::keyPressEvent(event);
}

void MainScreen::appear() {
  const Handling handling(*this);
  invertRefreshInfo();
  updateInfo();
  report_.requestWhenInUseAuthorization();
  report_.requestLocation();
  report_.getLocation();
  // The answer may come on any thread; state changes only on the main one.
  report_.requestAuthorization(
      [screen = QPointer<MainScreen>(this)](bool granted, const std::optional<std::string>& error) {
        platform::dispatchToMainQueue([screen, granted, error] {
          if (screen) screen->permissionAnswered(granted, error);
        });
      });
  render();
}

void MainScreen::permissionAnswered(bool granted, const std::optional<std::string>& error) {
  const Handling handling(*this);
  if (granted) {
    content_.notificationsAllowed = true;
    report_.setupNotifications();
  } else if (error) {
    platform::printLine(*error);
  }
  render();
}

void MainScreen::invertRefreshInfo() {
  view_.refreshInfo = !view_.refreshInfo;
  if (recomputePending_) return;
  recomputePending_ = true;
  // Ahead of the layout requests already waiting: they would lay out the
  // texts of a report that is about to be replaced.
  QCoreApplication::postEvent(this, new QEvent(kRecomputeEvent), Qt::HighEventPriority);
}

bool MainScreen::event(QEvent* event) {
  if (event->type() != kRecomputeEvent) return QWidget::event(event);
  recompute();
  return true;
}

void MainScreen::recompute() {
  const Handling handling(*this);
  recomputePending_ = false;
  report_.setupNotifications();
  updateInfo();
  render();
  // The first report for the place is laid out: from now on the bar shows
  // only while the column is taller than the window.
  if (column_->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
    column_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  }
}

void MainScreen::refreshAction() {
  const Handling handling(*this);
  report_.setupNotifications();
  report_.getLocation();
  updateInfo();
  render();
}

void MainScreen::locationFixArrived() {
  if (content_.userSettings.specificCoords()) return;
  refreshAction();
}

void MainScreen::secondForeground() {
  if (!content_.userSettings.refreshWhenComeToForeground()) return;
  const Handling handling(*this);
  invertRefreshInfo();
  updateInfo();
  render();
}

void MainScreen::rotated(Qt::ScreenOrientation orientation) {
  const Handling handling(*this);
  view_.orientation = orientation;
  render();
}

void MainScreen::toggle(ViewFlag flag) {
  const Handling handling(*this);
  switch (flag) {
    case ViewFlag::dgZodiac:
      view_.dgZodiac = !view_.dgZodiac;
      break;
    case ViewFlag::dgEvents:
      view_.dgEvents = !view_.dgEvents;
      break;
  }
  render();
}

// One calendar day, wall-clock time kept. The recompute the inversion asks
// for renders the new day with its report; a render now would show the new
// date over the old report.
void MainScreen::stepDays(int days) {
  content_.theDate = movedByDays(content_.theDate, days);
  invertRefreshInfo();
}

void MainScreen::goToNow() {
  content_.theDate = Date::now();
  invertRefreshInfo();
}

void MainScreen::presentCalendar() {
  const Handling handling(*this);
  view_.showingCalendar = !view_.showingCalendar;
  if (!view_.showingCalendar || calendar_) return;
  calendar_ = new CalendarView(content_.theDate, this);
  connect(calendar_, &CalendarView::dateAccepted, this, [this](Date date) {
    content_.theDate = date;
    invertRefreshInfo();
  });
  presentSheet(calendar_, &ViewState::showingCalendar);
}

void MainScreen::presentPreferences() {
  const Handling handling(*this);
  view_.showPreferences = !view_.showPreferences;
  if (!view_.showPreferences || preferences_) return;
  preferences_ = new PreferencesView(content_.userSettings, content_.global, this);
  connect(preferences_, &PreferencesView::refreshRequested, this, &MainScreen::invertRefreshInfo);
  presentSheet(preferences_, &ViewState::showPreferences);
}

// Window-modal and gone once closed; however it closes, the flag that
// presented it goes back to false.
void MainScreen::presentSheet(QDialog* sheet, bool ViewState::*shownFlag) {
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->setWindowModality(Qt::WindowModal);
  const QWidget* from = QApplication::focusWidget();
  const bool byKeyboard = from != nullptr && showsFocusRing(*from);
  connect(sheet, &QDialog::finished, this, [this, shownFlag] {
    const Handling handling(*this);
    view_.*shownFlag = false;
    render();
  });
  sheet->open();
  // Opened from the keyboard, its first control shows the focus ring at once
  // (showing a window clears the mark of keyboard focus).
  if (byKeyboard) {
    sheet->setAttribute(Qt::WA_KeyboardFocusChange);
    if (QWidget* first = sheet->focusWidget()) {
      first->clearFocus();
      first->setFocus(Qt::ShortcutFocusReason);
    }
  }
  fitIntoScreen(*sheet);
  render();
}

void MainScreen::updateInfo() {
  built_ = {built_.number + 1, content_.haveLocation};
  report_.updateInfo();
  flipMask();
}

void MainScreen::flipMask() {
  const MoonReport& r = content_.report;
  view_.degrees =
      maskFlipDegrees(r.moonType, r.percentLit, getNextDayLitValue(content_.theDate), content_.global.Latitude());
}

}  // namespace tidewatch
