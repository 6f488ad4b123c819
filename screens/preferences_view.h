#pragma once
// The preferences sheet: every preference, stored as the user changes it.

#include <QDialog>

#include "settings/global_model.h"
#include "settings/theme.h"
#include "settings/user_settings.h"

class QLabel;
class QScrollArea;

namespace tidewatch {

class CheckmarkRow;
class FormSection;
class IconRow;
class MenuPickerRow;
class NumberRow;
class SegmentedRow;
class SwitchRow;
class TimeRow;

class PreferencesView : public QDialog {
  Q_OBJECT
 public:
  explicit PreferencesView(UserSettings& settings = UserSettings::shared(), GlobalModel& global = GlobalModel::shared(),
                           QWidget* parent = nullptr);
  ~PreferencesView() override;

  // Every way out (Done, Esc, the window's close button) ends here once.
  void done(int result) override;

 signals:
  // Once per closing, after the shown values are stored: the report should be rebuilt.
  void refreshRequested();

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildLayout();
  QWidget* buildForm();
  void connectControls();
  // Shows every stored value; rows appear and disappear with their switches.
  void refresh();
  void showCoordinates(bool shown);
  void storeCoordinates();
  void restyle();
  // The sheet's least width is the form's, so no row is cut off at the side.
  void keepFormWhole();

  UserSettings& userSettings_;
  GlobalModel& global_;
  Utilities utilities_;

  // Working copies of the typed coordinates, stored when their rows go away.
  double lat_ = 0.0;
  double lon_ = 0.0;
  bool coordinatesShown_ = false;
  bool closing_ = false;
  QString styledFor_;

  QScrollArea* scroll_ = nullptr;
  QWidget* form_ = nullptr;
  SegmentedRow* distance_ = nullptr;
  SegmentedRow* speed_ = nullptr;
  SwitchRow* specificCoords_ = nullptr;
  NumberRow* latitude_ = nullptr;
  NumberRow* longitude_ = nullptr;
  SwitchRow* refresh_ = nullptr;
  MenuPickerRow* daysEitherSide_ = nullptr;
  FormSection* appIconSection_ = nullptr;
  SwitchRow* changeAppIcon_ = nullptr;
  IconRow* erieGlow_ = nullptr;
  IconRow* bloodDrip_ = nullptr;
  SwitchRow* wantNotifications_ = nullptr;
  QList<CheckmarkRow*> notifyType_;
  TimeRow* timeOfDay_ = nullptr;
  SegmentedRow* notifyWhen_ = nullptr;
  MenuPickerRow* notifyDaysBefore_ = nullptr;
  MenuPickerRow* soundFull_ = nullptr;
  MenuPickerRow* soundNew_ = nullptr;
  MenuPickerRow* moonNameFor_ = nullptr;
  SwitchRow* fullMoonColours_ = nullptr;
  SwitchRow* depictDistance_ = nullptr;
  SwitchRow* depictAngle_ = nullptr;
  QList<CheckmarkRow*> theme_;
  SwitchRow* sidereal_ = nullptr;
  QLabel* copyright_ = nullptr;
};

}  // namespace tidewatch
