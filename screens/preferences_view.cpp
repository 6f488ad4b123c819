#include "screens/preferences_view.h"

namespace tidewatch {

PreferencesView::PreferencesView(UserSettings&, GlobalModel&, QWidget* parent) : QDialog(parent) {
  setObjectName("PreferencesView");
  connect(this, &QDialog::finished, this, &PreferencesView::refreshRequested);
}

}  // namespace tidewatch
