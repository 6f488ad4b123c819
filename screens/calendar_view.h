#pragma once
// The date-and-time sheet: a day on a month calendar and a time of day.

#include <QDialog>

#include "platform/foundation/date.h"

namespace tidewatch {

class CalendarView : public QDialog {
  Q_OBJECT
 public:
  // Starts on the day of `theDate` at the current time of day.
  explicit CalendarView(Date theDate, QWidget* parent = nullptr);

 signals:
  // "Done": the chosen instant; the screen stores it and rebuilds the report.
  void dateAccepted(tidewatch::platform::Date date);
};

}  // namespace tidewatch
