#include "settings/user_settings.h"

#include <unicode/calendar.h>

#include <QLocale>
#include <algorithm>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/foundation/device.h"
#include "platform/services/notices.h"

namespace tidewatch {
namespace {

using platform::Date;
using platform::DefaultsStore;

const QString kMarkerKey = QStringLiteral("havePrefs");
constexpr std::int64_t kMarker = 100;

void read(const DefaultsStore& store, const QString& key, qint64& value, Date) { value = store.integerForKey(key); }
void read(const DefaultsStore& store, const QString& key, bool& value, Date) { value = store.boolForKey(key); }
void read(const DefaultsStore& store, const QString& key, double& value, Date) { value = store.doubleForKey(key); }
void read(const DefaultsStore& store, const QString& key, Date& value, Date fallback) {
  value = store.dateForKey(key).value_or(fallback);
}

// Whether the stored text is cleanly of the kind: what a damaged store may still be trusted with.
bool isIntegerText(const QString& text) {
  const QString t = text.trimmed();
  const qsizetype start = t.startsWith(u'-') || t.startsWith(u'+') ? 1 : 0;
  if (t.size() == start) return false;
  return std::all_of(t.cbegin() + start, t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
bool readable(const DefaultsStore& store, const QString& key, const qint64&) {
  return isIntegerText(store.objectForKey(key).toString());
}
bool readable(const DefaultsStore& store, const QString& key, const bool&) {
  const QString text = store.objectForKey(key).toString().trimmed();
  return text.compare(u"true", Qt::CaseInsensitive) == 0 || text.compare(u"false", Qt::CaseInsensitive) == 0 ||
         isIntegerText(text);
}
bool readable(const DefaultsStore& store, const QString& key, const double&) {
  const QString text = store.objectForKey(key).toString().trimmed();
  bool ok = false;
  QLocale::c().toDouble(text, &ok);
  return ok || text == u"inf" || text == u"-inf" || text == u"nan";
}
bool readable(const DefaultsStore& store, const QString& key, const Date&) { return store.dateForKey(key).has_value(); }

// What the reminders (queue, timer, badge) are built from.
bool isReminderSetting(QStringView name) {
  static constexpr std::u16string_view kNames[] = {u"wantNotifications", u"notifyDaysBefore", u"notifyWhen",
                                                   u"notifyTimeOfDay",   u"notifyType",       u"daysEitherSide",
                                                   u"notifySoundFull",   u"notifySoundNew"};
  return std::find(std::begin(kNames), std::end(kNames), std::u16string_view(name.utf16(), name.size())) !=
         std::end(kNames);
}

void write(DefaultsStore& store, const QString& key, qint64 value) { store.setInteger(key, value); }
void write(DefaultsStore& store, const QString& key, bool value) { store.setBool(key, value); }
void write(DefaultsStore& store, const QString& key, double value) { store.setDouble(key, value); }
void write(DefaultsStore& store, const QString& key, Date value) { store.setDate(key, value); }

std::once_flag sharedOnce;
UserSettings* sharedInstance = nullptr;

}  // namespace

UserSettings::UserSettings(std::shared_ptr<DefaultsStore> store, QObject* parent)
    : QObject(parent), store_(std::move(store)) {
  load();
}

UserSettings& UserSettings::shared() {
  // Never destroyed: holders keep references until the program ends.
  std::call_once(sharedOnce, [] { sharedInstance = new UserSettings(standardStore()); });
  return *sharedInstance;
}

std::shared_ptr<DefaultsStore> UserSettings::standardStore() {
  static const std::shared_ptr<DefaultsStore> store =
      DefaultsStore::inUserConfig(QString::fromUtf8(CompanyName), QString::fromUtf8(AppName));
  return store;
}

void UserSettings::setSharedStore(std::shared_ptr<DefaultsStore> store) {
  bool made = false;
  std::call_once(sharedOnce, [&] {
    sharedInstance = new UserSettings(store);
    made = true;
  });
  if (made) return;
  sharedInstance->store_ = std::move(store);
  sharedInstance->load();
  // Every value may differ now.
#define TIDEWATCH_ANNOUNCE(type, name, setter, initial) emit sharedInstance->name##Changed(sharedInstance->name##_);
  TIDEWATCH_USER_SETTINGS(TIDEWATCH_ANNOUNCE)
#undef TIDEWATCH_ANNOUNCE
  emit sharedInstance->changed();
}

Date UserSettings::defaultReminderTime() {
  int year = 2012;
  int month = 1;
  int day = 1;
  icu::Calendar& calendar = platform::calendar();
  calendar.clear();
  UErrorCode status = U_ZERO_ERROR;
  calendar.setTime(platform::now() * 1000.0, status);
  if (U_SUCCESS(status)) {
    const int y = calendar.get(UCAL_YEAR, status);
    const int m = calendar.get(UCAL_MONTH, status) + 1;  // ICU months are 0-based
    const int d = calendar.get(UCAL_DATE, status);
    if (U_SUCCESS(status)) {
      year = y;
      month = m;
      day = d;
    }
  }
  return Date::from(year, month, day, 8, 30, 0).value_or(Date::now());
}

void UserSettings::load() {
  const Date reminderTime = defaultReminderTime();
  const bool damaged = store_->wasDamaged();
  if (store_->integerForKey(kMarkerKey) != 0) {
    // A key a damaged file lost takes its default, not the 0 of an absent key.
#define TIDEWATCH_READ(type, name, setter, initial)                        \
  if (damaged && !store_->objectForKey(QStringLiteral(#name)).isValid()) { \
    name##_ = initial;                                                     \
  } else {                                                                 \
    read(*store_, QStringLiteral(#name), name##_, reminderTime);           \
  }
    TIDEWATCH_USER_SETTINGS(TIDEWATCH_READ)
#undef TIDEWATCH_READ
    unreadReminders_ = unreadableReminders(damaged);
    remindersKnown_ = unreadReminders_.isEmpty();
    // The damage, when there was one, is told last: it is the news of this start.
    tellRemindersUnknown();
    if (damaged) saveDamaged();
    return;
  }
#define TIDEWATCH_DEFAULT(type, name, setter, initial) name##_ = initial;
  TIDEWATCH_USER_SETTINGS(TIDEWATCH_DEFAULT)
#undef TIDEWATCH_DEFAULT
  remindersKnown_ = false;
  unreadReminders_.clear();
  // Unread is not fresh: no marker, nothing written.
  if (!preferencesKnown()) return;
  // A stored 0, or nothing at all, means a fresh store. A marker that is
  // absent or unreadable while preferences are still readable was lost to
  // damage: the readable ones are kept, the rest take their defaults.
  const bool fresh = !damaged && (store_->isEmpty() || isIntegerText(store_->objectForKey(kMarkerKey).toString()));
  if (!fresh) {
#define TIDEWATCH_RECOVER(type, name, setter, initial) \
  if (readable(*store_, QStringLiteral(#name), name##_)) read(*store_, QStringLiteral(#name), name##_, reminderTime);
    TIDEWATCH_USER_SETTINGS(TIDEWATCH_RECOVER)
#undef TIDEWATCH_RECOVER
    unreadReminders_ = unreadableReminders(true);
  }
  remindersKnown_ = unreadReminders_.isEmpty();
  // The defaults go to the store with the marker: a marked store without them
  // would read 0 and false for everything at the next start.
  store_->setInteger(kMarkerKey, kMarker);
  tellRemindersUnknown();
  if (damaged) {
    saveDamaged();
  } else {
    save();
  }
}

QString UserSettings::remindersNoticeKey() const { return store_->fileName() + QStringLiteral(" (reminders)"); }

void UserSettings::tellRemindersUnknown() {
  if (remindersKnown()) {
    platform::Notices::shared().withdraw(remindersNoticeKey());
    return;
  }
  if (!preferencesKnown()) return;  // the store's own notice says why
  // Shown at every start until the user sets them: a program that only
  // delivers what is queued must not look as if it still made reminders.
  platform::Notices::shared().post(
      remindersNoticeKey(),
      QStringLiteral("The reminder settings (%1) could not be read from %2. Reminders already made still come, but "
                     "none are made or removed until you set them in Settings, under Notifications.")
          .arg(unreadReminders_.join(QStringLiteral(", ")), store_->fileName()));
}

void UserSettings::saveDamaged() {
  store_->setInteger(kMarkerKey, kMarker);
  // Written before the notice: the next good write of the file takes it away.
  writeAll();
  store_->synchronize();
  const QString kept = store_->keptAsCopy() ? QStringLiteral("The preferences file was damaged; a copy is kept as %1.")
                                            : QStringLiteral("The preferences file was damaged and is kept as %1.");
  const QString lost = remindersKnown_ ? QStringLiteral(" Settings that could not be read are back to their defaults.")
                                       : QStringLiteral(
                                             " Settings that could not be read are back to their defaults; the "
                                             "reminders are kept.");
  platform::Notices::shared().post(store_->fileName(), kept.arg(store_->keptAs()) + lost);
}

QStringList UserSettings::unreadableReminders(bool absentIsLost) const {
  QStringList unread;
#define TIDEWATCH_READABLE(type, name, setter, initial)                                                              \
  if (isReminderSetting(QStringLiteral(#name))) {                                                                    \
    const bool absent = !store_->objectForKey(QStringLiteral(#name)).isValid();                                      \
    if (absent ? absentIsLost : !readable(*store_, QStringLiteral(#name), name##_)) unread << QStringLiteral(#name); \
  }
  TIDEWATCH_USER_SETTINGS(TIDEWATCH_READABLE)
#undef TIDEWATCH_READABLE
  return unread;
}

void UserSettings::writeAll() {
  // Reminder settings nobody chose are left as they are, and one that was lost
  // is written with no value: the next start does not take a default for the
  // user's choice, and a file without the key would read as if it were.
  if (!remindersKnown_) {
    for (const QString& name : unreadReminders_) {
      if (!store_->objectForKey(name).isValid()) store_->setText(name, QString());
    }
  }
#define TIDEWATCH_WRITE(type, name, setter, initial) \
  if (remindersKnown_ || !isReminderSetting(QStringLiteral(#name))) write(*store_, QStringLiteral(#name), name##_);
  TIDEWATCH_USER_SETTINGS(TIDEWATCH_WRITE)
#undef TIDEWATCH_WRITE
}

void UserSettings::setRemindersKnown() {
  remindersKnown_ = true;
  unreadReminders_.clear();
  tellRemindersUnknown();
}

void UserSettings::save() {
  writeAll();
  // Off the caller's thread: controls assign on every change.
  store_->synchronizeSoon();
}

#define TIDEWATCH_SETTER(type, name, setter, initial)                                   \
  void UserSettings::setter(type value) {                                               \
    const bool unchanged = unchangedBy(name##_, value);                                 \
    name##_ = std::move(value);                                                         \
    const bool nowKnown = isReminderSetting(QStringLiteral(#name)) && !remindersKnown_; \
    if (nowKnown) setRemindersKnown();                                                  \
    save();                                                                             \
    if (unchanged && !nowKnown) return;                                                 \
    if (!unchanged) emit name##Changed(name##_);                                        \
    emit changed();                                                                     \
  }
TIDEWATCH_USER_SETTINGS(TIDEWATCH_SETTER)
#undef TIDEWATCH_SETTER

}  // namespace tidewatch
