#include "screens/calendar_view.h"

namespace tidewatch {

CalendarView::CalendarView(Date, QWidget* parent) : QDialog(parent) { setObjectName("CalendarView"); }

}  // namespace tidewatch
