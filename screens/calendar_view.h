#pragma once
// The date-and-time sheet: a day on a month calendar and a time of day.

#include <QDialog>

#include "platform/foundation/date.h"

class QAbstractItemView;
class QCalendarWidget;
class QTimeEdit;
class QToolButton;

namespace tidewatch {

class CalendarView : public QDialog {
  Q_OBJECT
 public:
  // Starts on the day of `theDate` at the current time of day.
  explicit CalendarView(Date theDate, QWidget* parent = nullptr);

  // The instant the pickers show.
  Date workingDate() const { return date_; }

 signals:
  // "Done": the chosen instant; the screen stores it and rebuilds the report.
  void dateAccepted(tidewatch::platform::Date date);

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildLayout();
  void setWorkingDate(Date date);
  // The calendar's day at the picker's time, through the device calendar.
  void pickersChanged();
  void acceptDateAndClose();
  void describeDay();
  void restyle();

  Date theDate_;
  Date date_;
  QCalendarWidget* calendar_ = nullptr;
  QAbstractItemView* grid_ = nullptr;
  QTimeEdit* time_ = nullptr;
  QToolButton* today_ = nullptr;
  QString styledFor_;
};

}  // namespace tidewatch
