#include "screens/calendar_view.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "lunar/calendar_day.h"
#include "lunar/date_texts.h"
#include "platform/foundation/device.h"
#include "screens/accessibility.h"
#include "screens/form_rows.h"
#include "screens/form_sheet.h"
#include "screens/form_style.h"
#include "screens/symbols.h"
#include "screens/text_style.h"

namespace tidewatch {

CalendarView::CalendarView(Date theDate, QWidget* parent)
    : QDialog(parent), theDate_(theDate), date_(setTimeToNow(theDate)) {
  setObjectName("CalendarView");
  setWindowTitle("Calendar");
  buildLayout();
  restyle();
  setWorkingDate(date_);
}

void CalendarView::buildLayout() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  QPushButton* done = addSheetTitleBar(layout, "Calendar", this);

  auto* body = new QWidget(this);
  body->setObjectName("formContent");
  auto* bodyLayout = new QVBoxLayout(body);
  bodyLayout->setContentsMargins(18, 8, 18, 8);
  bodyLayout->setSpacing(12);
  auto* card = new QFrame(body);
  card->setObjectName("formCard");
  auto* cardLayout = new QVBoxLayout(card);
  cardLayout->setContentsMargins(12, 12, 12, 12);
  calendar_ = new QCalendarWidget(card);
  calendar_->setObjectName("calendar");
  // The grid that takes the focus has no label of its own; the time field
  // beside it is "Time".
  grid_ = calendar_->findChild<QAbstractItemView*>();
  if (grid_ != nullptr) {
    grid_->setAccessibleName("Date");
    ringOnFocus(*grid_, 6, 10, calendar_);
    grid_->installEventFilter(this);
    // The calendar makes its chosen day current whenever it changes a page or
    // a day; without the focus the grid keeps no current cell (eventFilter).
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
      if (now.isValid() && !grid_->hasFocus()) {
        grid_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
      }
    });
  }
  // The month arrows show only a symbol, the year field has no label.
  const std::pair<const char*, const char*> unlabelled[] = {{"qt_calendar_prevmonth", "Previous month"},
                                                            {"qt_calendar_nextmonth", "Next month"},
                                                            {"qt_calendar_yearedit", "Year"}};
  for (const auto& [child, name] : unlabelled) {
    if (auto* widget = calendar_->findChild<QWidget*>(child)) widget->setAccessibleName(name);
  }
  // Month and day names and the first day of the week as on the rest of the device.
  calendar_->setLocale(QLocale(QString::fromStdString(platform::locale().getName())));
  calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendar_->setGridVisible(false);
  // Weekends in the ordinary text colour.
  QTextCharFormat weekend;
  for (Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday}) calendar_->setWeekdayTextFormat(day, weekend);
  cardLayout->addWidget(calendar_);
  auto* timeRow = new QHBoxLayout;
  timeRow->addWidget(new QLabel("Time", card));
  timeRow->addStretch(1);
  time_ = new TimeField(card);
  time_->setObjectName("time");
  time_->setAccessibleName("Time");
  timeRow->addWidget(time_);
  cardLayout->addLayout(timeRow);
  // The month takes the sheet's height, so the time row stays by the buttons.
  bodyLayout->addWidget(card, 1);
  layout->addWidget(body, 1);

  auto* bottom = new QWidget(this);
  bottom->setObjectName("sheetBar");
  auto* bottomLayout = new QHBoxLayout(bottom);
  bottomLayout->setContentsMargins(12, 6, 12, 10);
  auto* today = today_ = new PlainFocusButton<QToolButton>(bottom);
  ringOnFocus(*today, 0, 6);
  today->setObjectName("sheetBarButton");
  today->setText("Today");
  today->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  today->setCursor(Qt::PointingHandCursor);
  bottomLayout->addWidget(today);
  bottomLayout->addStretch(1);
  auto* cancel = new PlainFocusButton<QToolButton>(bottom);
  ringOnFocus(*cancel, 0, 6);
  cancel->setObjectName("sheetBarButton");
  cancel->setText("Cancel");
  cancel->setCursor(Qt::PointingHandCursor);
  bottomLayout->addWidget(cancel);
  layout->addWidget(bottom);

  connect(done, &QPushButton::clicked, this, &CalendarView::acceptDateAndClose);
  connect(today, &QToolButton::clicked, this, [this] { setWorkingDate(Date::now()); });
  connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
  connect(calendar_, &QCalendarWidget::selectionChanged, this, &CalendarView::pickersChanged);
  connect(time_, &QTimeEdit::timeChanged, this, &CalendarView::pickersChanged);

  resize(420, 520);
}

void CalendarView::setWorkingDate(Date date) {
  date_ = date;
  const QSignalBlocker quietCalendar(calendar_);
  const QSignalBlocker quietTime(time_);
  calendar_->setSelectedDate(
      QDate(static_cast<int>(getYear(date)), static_cast<int>(getMonth(date)), static_cast<int>(getDay(date))));
  const QTime shown(static_cast<int>(getHour(date)), static_cast<int>(getMin(date)));
  if (time_->time() != shown) time_->setTime(shown);
  describeDay();
}

void CalendarView::describeDay() {
  // A day's cell is read as its number alone: the grid tells the whole date.
  if (grid_ != nullptr) grid_->setAccessibleDescription(QString::fromStdString(longDate(date_)));
}

void CalendarView::pickersChanged() {
  const QDate day = calendar_->selectedDate();
  const QTime time = time_->time();
  // Not QDateTime(day, time): that is invalid inside a clock change's gap. The
  // device calendar moves a skipped time on by the gap and takes the first of
  // a repeated one. The seconds the working date carries stay. The field keeps
  // the time as typed: written back, a skipped time would jump under the
  // user's fingers.
  date_ = dateFrom(day.day(), day.month(), day.year(), time.hour(), time.minute(), getSec(date_));
  describeDay();
}

void CalendarView::acceptDateAndClose() {
  // The screen's date is now this one: shown again, the sheet starts from it.
  theDate_ = date_;
  emit dateAccepted(date_);
  accept();
}

void CalendarView::showEvent(QShowEvent* event) {
  // On every appearance: the screen's day at the current time of day.
  setWorkingDate(setTimeToNow(theDate_));
  QDialog::showEvent(event);
}

bool CalendarView::event(QEvent* event) {
  // A new theme: the style sheet carries the palette's colours, so it is made again.
  if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange) restyle();
  return QDialog::event(event);
}

bool CalendarView::eventFilter(QObject* watched, QEvent* event) {
  // A screen reader takes the grid's current cell for the focused one: it is
  // current only while the grid has the focus. The chosen day stays selected,
  // and comes back as current before the grid handles its focus.
  if (watched == grid_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    QItemSelectionModel* selection = grid_->selectionModel();
    const QModelIndex day = selection->selectedIndexes().value(0);
    if (event->type() == QEvent::FocusIn) {
      if (!selection->currentIndex().isValid()) selection->setCurrentIndex(day, QItemSelectionModel::NoUpdate);
    } else if (selection->currentIndex().isValid()) {
      // Qt 6.4's bridge carries no event of a cell losing the focus; the bus
      // reads the state anew.
      selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CalendarView::restyle() {
  if (!applyFormStyle(*this, styledFor_)) return;
  // The calendar draws the days of the months around the shown one in the
  // disabled text colour: quieter than the month's own, still readable.
  if (grid_ != nullptr) {
    QPalette days = grid_->palette();
    days.setColor(QPalette::Disabled, QPalette::Text, quietText(QApplication::palette()));
    grid_->setPalette(days);
  }
  // Symbols in the buttons' own colour, drawn again for each theme.
  const QColor tint = QApplication::palette().color(QPalette::Link);
  auto tinted = [tint](const QString& name) {
    QIcon icon;
    for (int side : {16, 24, 32}) icon.addPixmap(symbolPixmap(name, side, tint));
    return icon;
  };
  today_->setIcon(tinted("sheet.house"));
  const std::pair<const char*, const char*> arrows[] = {{"qt_calendar_prevmonth", "sheet.chevron.left"},
                                                        {"qt_calendar_nextmonth", "sheet.chevron.right"}};
  for (const auto& [button, symbol] : arrows) {
    if (auto* arrow = calendar_->findChild<QToolButton*>(button)) arrow->setIcon(tinted(symbol));
  }
}

}  // namespace tidewatch
