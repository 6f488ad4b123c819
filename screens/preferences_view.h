#pragma once
// The preferences sheet: every preference, stored as the user changes it.

#include <QDialog>

#include "settings/global_model.h"
#include "settings/user_settings.h"

namespace tidewatch {

class PreferencesView : public QDialog {
  Q_OBJECT
 public:
  explicit PreferencesView(UserSettings& settings = UserSettings::shared(), GlobalModel& global = GlobalModel::shared(),
                           QWidget* parent = nullptr);

 signals:
  // Once per closing, after the shown values are stored: the report should be rebuilt.
  void refreshRequested();
};

}  // namespace tidewatch
