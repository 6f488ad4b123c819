#pragma once
// The user's preferences: one shared object whose every assignment writes all
// of them to the defaults store at once, so the store always mirrors the
// object, and notifies when it changed a value. The integer preferences hold the codes of
// preference_codes.h; out-of-range numbers are kept as they are and their
// readers decide what they mean.

#include <QObject>
#include <QStringList>
#include <memory>

#include "platform/foundation/date.h"
#include "platform/services/defaults_store.h"
#include "settings/preference_codes.h"
#include "settings/published_property.h"

// type, name (also the store key), setter, default of a fresh install; in
// declaration order, which is also the order of saving.
#define TIDEWATCH_USER_SETTINGS(X)                                                \
  X(qint64, theme, setTheme, 0)                                                   \
  X(bool, wantNotifications, setWantNotifications, false)                         \
  X(qint64, notifyDaysBefore, setNotifyDaysBefore, 2)                             \
  X(qint64, notifyWhen, setNotifyWhen, notifyWhen_EntirePeriod)                   \
  X(tidewatch::platform::Date, notifyTimeOfDay, setNotifyTimeOfDay, reminderTime) \
  X(qint64, notifyType, setNotifyType, notifyOfBothMoons)                         \
  X(qint64, daysEitherSide, setDaysEitherSide, 2)                                 \
  X(qint64, notifySoundFull, setNotifySoundFull, soundHowl1)                      \
  X(qint64, notifySoundNew, setNotifySoundNew, soundCuckoo)                       \
  X(qint64, distance, setDistance, distanceMiles)                                 \
  X(qint64, speed, setSpeed, speedMPH)                                            \
  X(bool, showCompass, setShowCompass, true)                                      \
  X(bool, specificCoords, setSpecificCoords, false)                               \
  X(double, coordsLat, setCoordsLat, 0.0)                                         \
  X(double, coordsLon, setCoordsLon, 0.0)                                         \
  X(bool, changeAppIcon, setChangeAppIcon, true)                                  \
  X(qint64, appIconType, setAppIconType, iconBloodDrip)                           \
  X(bool, depictDistance, setDepictDistance, true)                                \
  X(bool, depictAngle, setDepictAngle, true)                                      \
  X(bool, showSiderealZodiac, setShowSiderealZodiac, false)                       \
  X(qint64, moonNameFor, setMoonNameFor, MoonNameArea_EnglishMedieval)            \
  X(bool, refreshWhenComeToForeground, setRefreshWhenComeToForeground, false)     \
  X(bool, showFullMoonColours, setShowFullMoonColours, false)

namespace tidewatch {

class UserSettings : public QObject {
  Q_OBJECT
  TIDEWATCH_USER_SETTINGS(TIDEWATCH_PROPERTY)

 public:
  // Loads from the store, each setting by one rule over the kind of file:
  // a fresh store (none, empty, or a marker of 0) takes every default; a file
  // written by hand without the "havePrefs" marker keeps what it holds and
  // takes the default for what it lacks; in a marked file an absent key reads
  // 0, false or 0.0, and a missing or non-date reminder time reads
  // defaultReminderTime(); a damaged file keeps what could be read and takes
  // the default for the rest. A reminder setting that cannot be read, that a
  // damaged file lost, or every one of a marked file that holds none is lost:
  // it holds its default, the reminders are left as they are, and the window
  // and standard error say so at every start until the user sets one. A
  // store whose file could not be read gives the defaults for this run and is
  // never written. Loading does not notify.
  explicit UserSettings(std::shared_ptr<platform::DefaultsStore> store, QObject* parent = nullptr);

  // The one instance every part of the program shares, loaded from
  // standardStore() on first use and kept until the program ends.
  static UserSettings& shared();
  // The program's own store: Brightloom/Tidewatch.ini in the user's config folder.
  static std::shared_ptr<platform::DefaultsStore> standardStore();
  // Points the shared instance at another store and loads from it; when called
  // before the first shared(), the standard store is never opened. For tests
  // and tools.
  static void setSharedStore(std::shared_ptr<platform::DefaultsStore> store);

  // 08:30 today on the device calendar; the current instant when that time does not exist.
  static platform::Date defaultReminderTime();

  // Writes all 23 preferences to the store, in declaration order (the reminder
  // settings only once known), and syncs it.
  void save();

  // False while the store's file could not be read: the values are the
  // defaults for this run only, and nothing stored may be changed on them.
  bool preferencesKnown() const { return !store_->readFailed(); }
  // Whether the reminder settings are the user's: none of them is lost.
  // Until then the reminders (queue, timer, badge) stay as they are.
  bool remindersKnown() const { return preferencesKnown() && lost_.isEmpty(); }
  // Whether that reminder setting (by its key) is the user's, not a default held for a lost one.
  bool reminderSettingKnown(const QString& name) const { return preferencesKnown() && !lost_.contains(name); }

  // Each set stores the value and saves, then notifies when the value changed.
  TIDEWATCH_USER_SETTINGS(TIDEWATCH_PROPERTY_ACCESSORS)

 signals:
  void changed();
  TIDEWATCH_USER_SETTINGS(TIDEWATCH_PROPERTY_SIGNAL)

 private:
  void load();
  // Posts, words anew or withdraws the standing notice about lost reminder
  // settings; at a start also one line on standard error.
  void tellRemindersLost(bool atStart);
  QString remindersNoticeKey() const;
  // After a damaged file: the store set aside and written whole at once, then told.
  void saveDamaged();
  // Puts every preference into the store but the lost reminder settings.
  void writeAll();
  // The user set `name`: whether that ended a lost setting's wait. While the
  // switch is lost only the switch ends the wait of all; any other reminder
  // setting set ends it for itself, or for all once the switch is known.
  bool chosenByUser(const QString& name);

  std::shared_ptr<platform::DefaultsStore> store_;
  TIDEWATCH_USER_SETTINGS(TIDEWATCH_PROPERTY_STORAGE)
  // The reminder settings lost, by key.
  QStringList lost_;
};

}  // namespace tidewatch
