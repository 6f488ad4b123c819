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
  // Loads from the store. A store that has never been set up (no "havePrefs"
  // marker, or a marker of 0) gets the marker and every default at once; in a
  // marked store an absent or unreadable key reads 0, false or 0.0, and a
  // missing or non-date reminder time reads defaultReminderTime(). A marker
  // that is absent or no number while preferences are still readable, or a
  // file that was damaged and set aside, lost what could not be read: the
  // readable preferences are kept, the others take their defaults, and the
  // store is written again (a damaged file's at once, then told in a notice).
  // A store whose file could not be read
  // gives the defaults for this run and is never written. Loading does not
  // notify.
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
  // Whether the reminder settings are the user's: the store is fresh, or each
  // was read from the file (a clean file that lacks one gives it the read of
  // an absent key), or the user set one in this run. Until then the reminders
  // (queue, timer, badge) stay as they are, the reminder settings are not
  // written, and the window's notice line says so and where to set them, at
  // every start, until they are set.
  bool remindersKnown() const { return preferencesKnown() && remindersKnown_; }

  // Each set stores the value and saves, then notifies when the value changed.
  TIDEWATCH_USER_SETTINGS(TIDEWATCH_PROPERTY_ACCESSORS)

 signals:
  void changed();
  TIDEWATCH_USER_SETTINGS(TIDEWATCH_PROPERTY_SIGNAL)

 private:
  void load();
  // The reminder settings that could not be read; an absent one counts only
  // when `absentIsLost` (the file was damaged): in a clean file it reads as an
  // absent key always did.
  QStringList unreadableReminders(bool absentIsLost) const;
  void setRemindersKnown();
  // Posts or withdraws the standing notice about unknown reminder settings.
  void tellRemindersUnknown();
  QString remindersNoticeKey() const;
  // After a damaged file was set aside: the store written at once, then a notice.
  void saveDamaged();
  // Puts every preference into the store, the reminder settings only when known.
  void writeAll();

  std::shared_ptr<platform::DefaultsStore> store_;
  TIDEWATCH_USER_SETTINGS(TIDEWATCH_PROPERTY_STORAGE)
  bool remindersKnown_ = false;
  QStringList unreadReminders_;
};

}  // namespace tidewatch
