#include "settings/user_settings.h"

#include <unicode/calendar.h>

#include <QLocale>
#include <algorithm>
#include <iostream>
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

// What the reminders (queue, timer, badge) are built from, in the order the
// Settings sheet shows them: each with the words its row carries and its section.
struct ReminderSetting {
  std::u16string_view name;
  const char* label;
  const char* section;
};
constexpr ReminderSetting kReminderSettings[] = {
    {u"daysEitherSide", "\u201cDays either side\u201d", "Period"},
    {u"wantNotifications", "\u201cAllow notifications\u201d", "Notifications"},
    {u"notifyType", "the choice of Full moon, New moon or Full & New moons", "Notifications"},
    {u"notifyTimeOfDay", "\u201cTime of day\u201d", "Notifications"},
    {u"notifyWhen", "\u201cNotify\u201d (Days Before or Entire Period)", "Notifications"},
    {u"notifyDaysBefore", "\u201cNotify days before\u201d", "Notifications"},
    {u"notifySoundFull", "\u201cFull moon sound\u201d", "Notifications"},
    {u"notifySoundNew", "\u201cNew moon sound\u201d", "Notifications"},
};
const QString kSwitch = QStringLiteral("wantNotifications");

QString nameOf(const ReminderSetting& r) {
  return QString::fromUtf16(r.name.data(), static_cast<qsizetype>(r.name.size()));
}

bool isReminderSetting(const QString& name) {
  return std::any_of(std::begin(kReminderSettings), std::end(kReminderSettings),
                     [&name](const ReminderSetting& r) { return nameOf(r) == name; });
}

// "X under Period and Y, Z and W under Notifications", in the sheet's order.
QString placesOf(const QStringList& names) {
  const auto joined = [](const QStringList& items) {
    if (items.size() < 2) return items.join(QString());
    return items.first(items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
  };
  QStringList groups;
  QStringList labels;
  std::string_view section;
  const auto close = [&] {
    if (!labels.isEmpty()) groups << joined(labels) + QStringLiteral(" under ") + QString::fromUtf8(section);
    labels.clear();
  };
  for (const ReminderSetting& r : kReminderSettings) {
    if (!names.contains(nameOf(r))) continue;
    if (section != r.section) close();
    section = r.section;
    labels << QString::fromUtf8(r.label);
  }
  close();
  return joined(groups);
}

// What a preferences file is, for how each setting is taken from it.
enum class FileKind {
  unread,       // could not be read: the defaults for this run, nothing written
  fresh,        // nothing in it, or a marker of 0
  handWritten,  // settings but no marker: what it lacks takes its default
  marked,       // the program's own: an absent key reads 0, false or 0.0
  damaged,      // not read cleanly: what it lost takes its default
};
enum class Presence { absent, unreadable, readable };
enum class Take { read, byDefault, lost };

// The one rule for every setting of every kind of file. A lost reminder
// setting holds its default too, but until the user sets one the reminders
// are not built from it: what the user had queued stays.
Take howToTake(FileKind kind, Presence presence, bool reminder, bool fileHasReminders) {
  if (kind == FileKind::unread || kind == FileKind::fresh) return Take::byDefault;
  if (presence == Presence::readable) return Take::read;
  switch (kind) {
    case FileKind::handWritten:
      return reminder && presence == Presence::unreadable ? Take::lost : Take::byDefault;
    case FileKind::marked:
      // A marked file with no reminder setting at all lost them (the release
      // before this one wrote a damaged file's replacement so); one that lacks
      // a few reads them as absent keys always read.
      if (!reminder) return Take::read;
      return presence == Presence::unreadable || !fileHasReminders ? Take::lost : Take::read;
    default:
      // A damaged file was the program's own: what is there reads as in a
      // marked file, what it lost takes its default.
      if (reminder) return Take::lost;
      return presence == Presence::absent ? Take::byDefault : Take::read;
  }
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
  const QString marker = store_->objectForKey(kMarkerKey).toString();
  FileKind kind = FileKind::marked;
  if (!preferencesKnown()) {
    kind = FileKind::unread;
  } else if (store_->wasDamaged() || store_->wasEmptiedByDamage()) {
    kind = FileKind::damaged;
  } else if (store_->isEmpty() || (isIntegerText(marker) && store_->integerForKey(kMarkerKey) == 0)) {
    kind = FileKind::fresh;
  } else if (store_->integerForKey(kMarkerKey) == 0) {
    kind = FileKind::handWritten;
  }
  const bool fileHasReminders =
      std::any_of(std::begin(kReminderSettings), std::end(kReminderSettings),
                  [this](const ReminderSetting& r) { return store_->objectForKey(nameOf(r)).isValid(); });
  lost_.clear();
#define TIDEWATCH_TAKE(type, name, setter, initial)                                           \
  {                                                                                           \
    const QString key = QStringLiteral(#name);                                                \
    Presence presence = Presence::absent;                                                     \
    if (store_->objectForKey(key).isValid()) {                                                \
      presence = readable(*store_, key, name##_) ? Presence::readable : Presence::unreadable; \
    }                                                                                         \
    switch (howToTake(kind, presence, isReminderSetting(key), fileHasReminders)) {            \
      case Take::read:                                                                        \
        read(*store_, key, name##_, reminderTime);                                            \
        break;                                                                                \
      case Take::lost:                                                                        \
        lost_ << key;                                                                         \
        name##_ = initial;                                                                    \
        break;                                                                                \
      case Take::byDefault:                                                                   \
        name##_ = initial;                                                                    \
        break;                                                                                \
    }                                                                                         \
  }
  TIDEWATCH_USER_SETTINGS(TIDEWATCH_TAKE)
#undef TIDEWATCH_TAKE
  switch (kind) {
    case FileKind::unread:
      return;  // the store's own notice says why; nothing may be written
    case FileKind::marked:
      tellRemindersLost(true);
      return;  // written by the start's own save
    case FileKind::damaged:
      if (store_->wasDamaged()) {
        saveDamaged();
        return;
      }
      [[fallthrough]];  // set aside by an earlier start: written as any file
    case FileKind::fresh:
    case FileKind::handWritten:
      // The defaults go to the store with the marker: a marked store without
      // them would read 0 and false at the next start.
      store_->setInteger(kMarkerKey, kMarker);
      tellRemindersLost(true);
      save();
      return;
  }
}

QString UserSettings::remindersNoticeKey() const { return store_->fileName() + QStringLiteral(" (reminders)"); }

void UserSettings::tellRemindersLost(bool atStart) {
  // A store that could not be read says so itself.
  if (remindersKnown() || !preferencesKnown()) {
    platform::Notices::shared().withdraw(remindersNoticeKey());
    return;
  }
  const bool many = lost_.size() > 1;
  const QString until = lost_.contains(kSwitch)
                            ? QStringLiteral("set \u201cAllow notifications\u201d in Settings, under Notifications")
                        : many ? QStringLiteral("set one of them in Settings")
                               : QStringLiteral("set it in Settings");
  // Shown at every start until the user sets them: a program that only
  // delivers what is queued must not look as if it still made reminders.
  platform::Notices::shared().post(
      remindersNoticeKey(),
      (many ? QStringLiteral("Some reminder settings could not be read from %1: %2.")
            : QStringLiteral("A reminder setting could not be read from %1: %2."))
              .arg(store_->fileName(), placesOf(lost_)) +
          QStringLiteral(" Reminders already made still come, but none are made or removed until you %1%2")
              .arg(until,
                   many ? QStringLiteral("; those you leave take the values shown there.") : QStringLiteral(".")));
  if (atStart) {
    std::cerr << "Preferences: cannot read the reminder settings " << lost_.join(QStringLiteral(", ")).toStdString()
              << " in " << store_->fileName().toStdString()
              << "; reminders already made still come, and none are made or removed until they are set\n";
  }
}

void UserSettings::saveDamaged() {
  store_->setInteger(kMarkerKey, kMarker);
  // The whole text goes in the damaged file's place in one write, before the
  // notice: the next good write of the file takes it away.
  writeAll();
  if (!store_->synchronize()) return;  // left as it was; the store's notice says why
  tellRemindersLost(true);
  // Told last: it is the news of this start.
  const QString kept = store_->keptAsCopy() ? QStringLiteral("The preferences file was damaged; a copy is kept as %1.")
                                            : QStringLiteral("The preferences file was damaged and is kept as %1.");
  const QString lost = lost_.isEmpty() ? QStringLiteral(" Settings that could not be read are back to their defaults.")
                                       : QStringLiteral(
                                             " Settings that could not be read are back to their defaults; the "
                                             "reminders are kept.");
  platform::Notices::shared().post(store_->fileName(), kept.arg(store_->keptAs()) + lost);
}

void UserSettings::writeAll() {
  // A lost reminder setting is left as the file has it, and one the file
  // lacks is written with no value: the next start does not take a default
  // for the user's choice, and a file without the key would read as if it were.
  for (const QString& name : std::as_const(lost_)) {
    if (!store_->objectForKey(name).isValid()) store_->setText(name, QString());
  }
#define TIDEWATCH_WRITE(type, name, setter, initial) \
  if (!lost_.contains(QStringLiteral(#name))) write(*store_, QStringLiteral(#name), name##_);
  TIDEWATCH_USER_SETTINGS(TIDEWATCH_WRITE)
#undef TIDEWATCH_WRITE
}

bool UserSettings::chosenByUser(const QString& name) {
  if (lost_.isEmpty() || !isReminderSetting(name)) return false;
  // Whether reminders come at all is never taken from a default: while the
  // switch is lost, another setting set is the user's alone, and the
  // reminders wait for the switch.
  if (name == kSwitch || !lost_.contains(kSwitch)) {
    lost_.clear();
  } else if (!lost_.removeOne(name)) {
    return false;
  }
  tellRemindersLost(false);
  return true;
}

void UserSettings::save() {
  writeAll();
  // Off the caller's thread: controls assign on every change.
  store_->synchronizeSoon();
}

#define TIDEWATCH_SETTER(type, name, setter, initial)        \
  void UserSettings::setter(type value) {                    \
    const bool unchanged = unchangedBy(name##_, value);      \
    name##_ = std::move(value);                              \
    const bool chosen = chosenByUser(QStringLiteral(#name)); \
    save();                                                  \
    if (unchanged && !chosen) return;                        \
    if (!unchanged) emit name##Changed(name##_);             \
    emit changed();                                          \
  }
TIDEWATCH_USER_SETTINGS(TIDEWATCH_SETTER)
#undef TIDEWATCH_SETTER

}  // namespace tidewatch
