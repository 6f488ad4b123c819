/*
 * Tests UserSettings over a DefaultsStore in a temporary file, with DevicePin fixing the zone,
 * locale and clock. A fresh store, or one whose marker is zero, gets the defaults written at once
 * together with havePrefs=100, while a marked store reads each absent key as a zero of its type.
 * Damaged files load without a crash, and those the parser rejects are copied to a .corrupt file
 * beside them. Setters save on each assignment but notify only on a change, and reminder settings
 * that cannot be read raise a notice at each start until the user sets them.
 */
#include "settings/user_settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QVariant>
#include <functional>

#include "platform/foundation/device.h"
#include "platform/services/notices.h"
#include "store_fixture.h"

namespace tidewatch {
namespace {

using platform::Date;
using platform::DevicePin;

// 2024-01-25 00:00 UTC; 08:30 that day in UTC.
constexpr double kNow = 1706140800;
// kNow plus 30600 seconds (8.5 hours), that is 1706140800 + 30600 = 1706171400, the default
// reminder time under the fixture's pinned UTC clock.
const Date kReminderUtc(1706171400);

// Listed in the order the properties are declared, which EveryPreferenceIsARealNotifyingProperty
// checks name by name against all 23.
const char* const kKeys[] = {"theme",
                             "wantNotifications",
                             "notifyDaysBefore",
                             "notifyWhen",
                             "notifyTimeOfDay",
                             "notifyType",
                             "daysEitherSide",
                             "notifySoundFull",
                             "notifySoundNew",
                             "distance",
                             "speed",
                             "showCompass",
                             "specificCoords",
                             "coordsLat",
                             "coordsLon",
                             "changeAppIcon",
                             "appIconType",
                             "depictDistance",
                             "depictAngle",
                             "showSiderealZodiac",
                             "moonNameFor",
                             "refreshWhenComeToForeground",
                             "showFullMoonColours"};

// Each test gets UTC, en_US and kNow pinned, and a store file of its own that goes away with the
// fixture.
class UserSettingsTest : public ::testing::Test {
 protected:
  UserSettingsTest() { pin_.zone("UTC").locale("en_US").now(kNow); }
  DevicePin pin_;
  TempStore temp_;
};

// The values a fresh install gets. The reminder time equals kReminderUtc only under the fixture's
// pinned zone and clock.
void expectDefaults(const UserSettings& s) {
  EXPECT_EQ(s.theme(), 0);
  EXPECT_FALSE(s.wantNotifications());
  EXPECT_EQ(s.notifyDaysBefore(), 2);
  EXPECT_EQ(s.notifyWhen(), notifyWhen_EntirePeriod);
  EXPECT_EQ(s.notifyTimeOfDay(), kReminderUtc);
  EXPECT_EQ(s.notifyType(), notifyOfBothMoons);
  EXPECT_EQ(s.daysEitherSide(), 2);
  EXPECT_EQ(s.notifySoundFull(), soundHowl1);
  EXPECT_EQ(s.notifySoundNew(), soundCuckoo);
  EXPECT_EQ(s.distance(), distanceMiles);
  EXPECT_EQ(s.speed(), speedMPH);
  EXPECT_TRUE(s.showCompass());
  EXPECT_FALSE(s.specificCoords());
  EXPECT_EQ(s.coordsLat(), 0.0);
  EXPECT_EQ(s.coordsLon(), 0.0);
  EXPECT_TRUE(s.changeAppIcon());
  EXPECT_EQ(s.appIconType(), iconBloodDrip);
  EXPECT_TRUE(s.depictDistance());
  EXPECT_TRUE(s.depictAngle());
  EXPECT_FALSE(s.showSiderealZodiac());
  EXPECT_EQ(s.moonNameFor(), MoonNameArea_EnglishMedieval);
  EXPECT_FALSE(s.refreshWhenComeToForeground());
  EXPECT_FALSE(s.showFullMoonColours());
}

TEST_F(UserSettingsTest, FreshInstallGivesTheDefaultsAndWritesThemWithTheMarker) {
  UserSettings settings(temp_.open());
  expectDefaults(settings);
  // Already on disk: a program that ends before its first save still finds them.
  const QByteArray disk = temp_.onDisk();
  EXPECT_TRUE(disk.contains("havePrefs=100")) << disk.toStdString();
  // Putting a newline before each key makes it match only at the start of a line, so one key
  // cannot be found inside another's value.
  for (const char* key : kKeys) EXPECT_TRUE(disk.contains(QByteArray("\n") + key + "=")) << key;
  UserSettings next(temp_.open());
  expectDefaults(next);
}

TEST_F(UserSettingsTest, DefaultReminderTimeIsHalfPastEightOnTheLocalDay) {
  struct Case {
    const char* zone;
    double now;
    double want;
  };
  const Case cases[] = {
      {"UTC", kNow, 1706171400},               // 2024-01-25 08:30 UTC
      {"Asia/Tokyo", kNow, 1706139000},        // already 09:00 on the 25th there: 08:30 has passed
      {"America/New_York", kNow, 1706103000},  // still the 24th there
  };
  // Tokyo is 9 hours ahead, so kNow is 09:00 there, and the default is 08:30 of that same local
  // day even though it has passed (kNow − 1800). New York is 5 hours behind, so it is still the
  // previous day there and 08:30 is kNow − 37800.
  for (const auto& c : cases) {
    DevicePin pin;
    pin.zone(c.zone).now(c.now);
    EXPECT_EQ(UserSettings::defaultReminderTime(), Date(c.want)) << c.zone;
  }
}

TEST_F(UserSettingsTest, ASavedChangeSurvivesANewInstanceOnTheSameStore) {
  {
    UserSettings settings(temp_.open());
    settings.setDistance(distanceKm);
    settings.setCoordsLat(-33.8688);
    settings.setDepictDistance(false);
    settings.setNotifyTimeOfDay(Date(1700000000));
    // Setters store values outside the known range without clamping, and they read back unchanged.
    settings.setTheme(7);            // out of range: kept as it is
    settings.setDaysEitherSide(-3);  // likewise
  }
  pin_.now(kNow + 10 * 86400);  // a later day must not change a stored reminder time
  UserSettings next(temp_.open());
  EXPECT_EQ(next.distance(), distanceKm);
  EXPECT_EQ(next.coordsLat(), -33.8688);
  EXPECT_FALSE(next.depictDistance());
  EXPECT_EQ(next.notifyTimeOfDay(), Date(1700000000));
  EXPECT_EQ(next.theme(), 7);
  EXPECT_EQ(next.daysEitherSide(), -3);
  EXPECT_EQ(next.moonNameFor(), MoonNameArea_EnglishMedieval);
}

// With the marker present, absent keys read as zero or false rather than the defaults.
// notifyTimeOfDay is the exception and still gets the default reminder time. Keys absent from a
// clean file do not count as lost reminder settings.
TEST_F(UserSettingsTest, MarkedStoreReadsMissingKeysAsZeroNotAsDefaults) {
  const QByteArray file = "[General]\nhavePrefs=1\ntheme=2\nwantNotifications=true\n";
  temp_.write(file);
  UserSettings settings(temp_.open());
  EXPECT_EQ(settings.theme(), 2);
  EXPECT_EQ(settings.moonNameFor(), MoonNameArea_English);
  EXPECT_FALSE(settings.depictDistance());
  EXPECT_FALSE(settings.showCompass());
  EXPECT_EQ(settings.notifyWhen(), 0);
  EXPECT_EQ(settings.notifyTimeOfDay(), kReminderUtc);
  EXPECT_TRUE(settings.remindersKnown());
  // Loading a marked store writes nothing.
  EXPECT_EQ(temp_.onDisk(), file);
}

TEST_F(UserSettingsTest, ZeroMarkerCountsAsFreshAndReplacesTheStoredKeys) {
  // A zero marker counts as fresh, so the stored theme and moonNameFor are replaced. The default
  // moonNameFor is written back as 1.
  temp_.write("[General]\nhavePrefs=0\ntheme=2\nmoonNameFor=5\n");
  UserSettings settings(temp_.open());
  expectDefaults(settings);
  const QByteArray disk = temp_.onDisk();
  EXPECT_TRUE(disk.contains("havePrefs=100"));
  EXPECT_TRUE(disk.contains("moonNameFor=1")) << disk.toStdString();
}

TEST_F(UserSettingsTest, CorruptedStoreLoadsWithoutACrash) {
  static constexpr char kGarbage[] = "\x00\xff\x13[=\n\x80\x81=\x00\x00]]\n";
  struct Case {
    const char* proves;
    QByteArray contents;
  };
  // Every case must load and then accept a save that a second instance reads back.
  const Case cases[] = {
      {"binary garbage", QByteArray(kGarbage, sizeof kGarbage - 1)},
      {"a marker that is no number", "[General]\nhavePrefs=yes please\ntheme=2\n"},
      {"wrong types",
       "[General]\nhavePrefs=100\ntheme=dark\ndepictDistance=maybe\ncoordsLat=north\nnotifyTimeOfDay=12345\n"},
      {"huge numbers",
       "[General]\nhavePrefs=100\ntheme=99999999999999999999\ndaysEitherSide=-99999999999999999999\n"
       "coordsLon=1e999\nnotifyTimeOfDay=@Variant(\\0\\0\\0\\x10\\xff\\xff)\n"},
  };
  for (const auto& c : cases) {
    TempStore temp;
    temp.write(c.contents);
    UserSettings settings(temp.open());
    settings.setSpeed(speedKPH);  // and it can still be saved
    UserSettings next(temp.open());
    EXPECT_EQ(next.speed(), speedKPH) << c.proves;
  }
  // Values of the wrong type read as zero or false, and the unreadable notifyTimeOfDay falls back
  // to the default reminder time.
  TempStore wrong;
  wrong.write(cases[2].contents);
  UserSettings typed(wrong.open());
  EXPECT_EQ(typed.theme(), 0);
  EXPECT_FALSE(typed.depictDistance());
  EXPECT_EQ(typed.coordsLat(), 0.0);
  EXPECT_EQ(typed.notifyTimeOfDay(), kReminderUtc);
  TempStore temp;
  temp.write(cases[3].contents);
  // Numbers too large are clamped to the qint64 limits, 1e999 reads as infinity, and the truncated
  // variant gives the default reminder time.
  UserSettings huge(temp.open());
  EXPECT_EQ(huge.theme(), std::numeric_limits<qint64>::max());
  EXPECT_EQ(huge.daysEitherSide(), std::numeric_limits<qint64>::min());
  EXPECT_TRUE(std::isinf(huge.coordsLon()));
  EXPECT_EQ(huge.notifyTimeOfDay(), kReminderUtc);
}

// The cases with setAside are ones the parser rejects: a line goes to standard error and a
// .corrupt copy is made. The marker cases load in place. Either way every intact preference
// written below is read back, and the next save writes the marker again.
TEST_F(UserSettingsTest, OneDamagedLineKeepsEveryIntactPreference) {
  struct Case {
    const char* proves;
    QByteArray from;
    QByteArray to;
    bool setAside;
  };
  const Case cases[] = {
      {"a flipped bit in the marker", "havePrefs=100", "havePrefr=100", false},
      {"a marker that is no number", "havePrefs=100", "havePrefs=l00", false},
      {"no marker line", "havePrefs=100\n", "", false},
      {"a damaged header", "[General]", "[Generam]", true},
      {"a stray [ line", "[General]\n", "[General]\n[\n", true},
      {"a trailing backslash", "changeAppIcon=true\n", "changeAppIcon=true\\\n", true},
      {"an unterminated quote", "appIconType=1\n", "appIconType=\"1\n", true},
  };
  {
    UserSettings settings(temp_.open());
    settings.setDistance(distanceKm);
    settings.setCoordsLat(-33.8688);
    settings.setCoordsLon(151.2093);
    settings.setDepictDistance(false);
    settings.setNotifyTimeOfDay(Date(1700000000));
  }
  const QByteArray intact = temp_.onDisk();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.proves);
    TempStore temp;
    QByteArray damaged = intact;
    damaged.replace(c.from, c.to);
    // This guards against a case whose from text no longer appears, which would otherwise test the
    // intact file.
    ASSERT_NE(damaged, intact);
    temp.write(damaged);
    ::testing::internal::CaptureStderr();
    {
      UserSettings settings(temp.open());
      settings.setSpeed(speedKPH);
    }
    EXPECT_EQ(!::testing::internal::GetCapturedStderr().empty(), c.setAside);
    EXPECT_EQ(QFile::exists(temp.path() + ".corrupt"), c.setAside);
    UserSettings next(temp.open());
    EXPECT_EQ(next.distance(), distanceKm);
    EXPECT_EQ(next.coordsLat(), -33.8688);
    EXPECT_EQ(next.coordsLon(), 151.2093);
    EXPECT_FALSE(next.depictDistance());
    EXPECT_EQ(next.notifyTimeOfDay(), Date(1700000000));
    EXPECT_EQ(next.moonNameFor(), MoonNameArea_EnglishMedieval);
    EXPECT_EQ(next.speed(), speedKPH);
    EXPECT_TRUE(temp.onDisk().contains("havePrefs=100"));
  }
}

TEST_F(UserSettingsTest, AnAbsurdlyLargeFileIsSetAsideAndTheProgramStartsOnDefaults) {
  // The value is 8 << 20 = 8388608 bytes. The file is set aside whole and the program writes a
  // small file of defaults in its place.
  temp_.write("[General]\nhavePrefs=100\ntheme=2\nx=" + QByteArray(8 << 20, 'x') + "\n");
  ::testing::internal::CaptureStderr();
  UserSettings settings(temp_.open());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(".corrupt"), std::string::npos);
  expectDefaults(settings);
  EXPECT_LT(temp_.onDisk().size(), 4096);
  EXPECT_GT(QFileInfo(temp_.path() + ".corrupt").size(), 8 << 20);
}

TEST_F(UserSettingsTest, EveryAssignmentSavesAndOnlyAChangeNotifies) {
  // A marked store holding one key: loading writes nothing, so the keys on disk come from the setter.
  temp_.write("[General]\nhavePrefs=1\ndaysEitherSide=2\n");
  UserSettings settings(temp_.open());
  QSignalSpy whole(&settings, &UserSettings::changed);
  QSignalSpy daysSpy(&settings, &UserSettings::daysEitherSideChanged);
  // Assigning the current value still saves every key but notifies no one.
  settings.setDaysEitherSide(settings.daysEitherSide());
  const QByteArray disk = temp_.onDisk();
  for (const char* key : kKeys) EXPECT_TRUE(disk.contains(QByteArray("\n") + key + "=")) << key;
  EXPECT_EQ(whole.count(), 0);
  EXPECT_EQ(daysSpy.count(), 0);
  settings.setDaysEitherSide(settings.daysEitherSide() + 1);
  EXPECT_EQ(whole.count(), 1);
  ASSERT_EQ(daysSpy.count(), 1);
  // The signal carries the new value, 2 + 1 = 3.
  EXPECT_EQ(daysSpy.at(0).at(0).toLongLong(), 3);
  EXPECT_TRUE(temp_.onDisk().contains("daysEitherSide=3"));
  // Unchanged Date and double values notify no one either.
  settings.setNotifyTimeOfDay(settings.notifyTimeOfDay());
  settings.setCoordsLat(settings.coordsLat());
  EXPECT_EQ(whole.count(), 1);
}

TEST_F(UserSettingsTest, ObserversSeeTheNewValueAlreadyStoredAndSaved) {
  UserSettings settings(temp_.open());
  qint64 seen = -1;
  QObject::connect(&settings, &UserSettings::distanceChanged, [&] {
    // A second instance opened inside the slot reads the file, proving the value was stored and
    // flushed before the signal went out.
    seen = UserSettings(temp_.open()).distance();  // what the disk says at that moment
  });
  settings.setDistance(distanceKm);
  EXPECT_EQ(seen, distanceKm);
}

// A value of the same kind that differs from `value`.
QVariant another(const QVariant& value) {
  // Booleans are negated, integers and doubles get 1 added, and any other type is taken as a Date
  // and moved 60 seconds later.
  switch (value.metaType().id()) {
    case QMetaType::Bool:
      return !value.toBool();
    case QMetaType::LongLong:
      return QVariant::fromValue<qint64>(value.toLongLong() + 1);
    case QMetaType::Double:
      return value.toDouble() + 1;
    default:
      return QVariant::fromValue(Date(value.value<Date>().timeIntervalSince1970() + 60));
  }
}

TEST_F(UserSettingsTest, EveryPreferenceIsARealNotifyingProperty) {
  UserSettings settings(temp_.open());
  const QMetaObject* meta = settings.metaObject();
  // One property of its own for each of the 23 entries in kKeys; inherited properties sit below
  // propertyOffset.
  ASSERT_EQ(meta->propertyCount() - meta->propertyOffset(), 23);
  EXPECT_EQ(settings.property("notifyTimeOfDay").value<Date>(), kReminderUtc);
  for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
    const QMetaProperty p = meta->property(i);
    EXPECT_STREQ(p.name(), kKeys[i - meta->propertyOffset()]) << "declaration order";
    ASSERT_TRUE(p.hasNotifySignal()) << p.name();
    QSignalSpy spy(&settings, p.notifySignal());
    ASSERT_TRUE(spy.isValid()) << p.name();
    // Writing a different value through the meta-property must emit that property's own notify
    // signal exactly once.
    EXPECT_TRUE(p.write(&settings, another(p.read(&settings)))) << p.name();
    EXPECT_EQ(spy.count(), 1) << p.name();
  }
  EXPECT_TRUE(settings.setProperty("moonNameFor", QVariant::fromValue<qint64>(MoonNameArea_Celtic)));
  EXPECT_EQ(settings.moonNameFor(), MoonNameArea_Celtic);
}

// setSharedStore keeps the same object but reloads it from the new store. The address stays the
// same, the values change, and changed is emitted once for the switch.
TEST_F(UserSettingsTest, SharedInstanceFollowsTheStoreItIsPointedAt) {
  TempStore other;
  {
    UserSettings writer(other.open());
    writer.setMoonNameFor(MoonNameArea_Chinese);
  }
  UserSettings::setSharedStore(temp_.open());
  UserSettings& shared = UserSettings::shared();
  EXPECT_EQ(&shared, &UserSettings::shared());
  EXPECT_EQ(shared.moonNameFor(), MoonNameArea_EnglishMedieval);
  QSignalSpy spy(&shared, &UserSettings::changed);
  UserSettings::setSharedStore(other.open());
  EXPECT_EQ(&shared, &UserSettings::shared());
  EXPECT_EQ(shared.moonNameFor(), MoonNameArea_Chinese);
  EXPECT_EQ(spy.count(), 1);
}

// The notice about reminder settings that could not be read; empty when none stands.
QString remindersNotice() {
  for (const auto& notice : platform::Notices::shared().all()) {
    if (notice.text.contains(QStringLiteral("reminder setting"))) return notice.text;
  }
  return {};
}

void withdrawEveryNotice() {
  for (const auto& notice : platform::Notices::shared().all()) platform::Notices::shared().withdraw(notice.key);
}

// Reminder settings are never lost in silence: a clean file that lacks one
// gives it the read of an absent key and reminders go on; one that cannot be
// read, or all of them gone after a damage, leaves the reminders as they are
// and says so at every start, naming them as Settings does, until the user
// sets them.
TEST_F(UserSettingsTest, RemindersGoOnOrTheWindowSaysWhyNot) {
  {
    UserSettings settings(temp_.open());
    settings.setWantNotifications(true);
  }
  const QByteArray complete = temp_.onDisk();
  // For each key, finds the newline before it and removes from the line's first character through
  // its own newline, so the whole line goes and the lines around it stay intact.
  const auto without = [&complete](std::initializer_list<const char*> keys) {
    QByteArray file = complete;
    for (const char* key : keys) {
      const qsizetype at = file.indexOf(QByteArray("\n") + key + "=");
      file.remove(at + 1, file.indexOf('\n', at + 1) - at);
    }
    return file;
  };
  // Each replacement works on a copy, so every case starts from the file exactly as written.
  const auto replaced = [&complete](const char* from, const char* to) {
    return QByteArray(complete).replace(from, to);
  };
  struct Case {
    const char* proves;
    QByteArray file;
    // The notice text may hold %1, which is filled with the file's path before comparing.
    const char* unread;  // as the notice names them; nullptr: the reminder settings are known
    const char* key;     // as standard error names the first
  };
  const Case cases[] = {
      {"the file as written", complete, nullptr, nullptr},
      {"a file without notifySoundNew", without({"notifySoundNew"}), nullptr, nullptr},
      {"notifyType=abc", replaced("notifyType=2", "notifyType=abc"),
       "A reminder setting could not be read from %1: the choice of Full moon, New moon or Full & New moons under "
       "Notifications. Reminders already made still come, but none are made or removed until you set it in Settings.",
       "notifyType"},
      {"wantNotifications=maybe", replaced("wantNotifications=true", "wantNotifications=maybe"),
       "A reminder setting could not be read from %1: \u201c"
       "Allow notifications\u201d under Notifications. Reminders "
       "already made still come, but none are made or removed until you set \u201c"
       "Allow notifications\u201d in "
       "Settings, under Notifications.",
       "wantNotifications"},
      {"a marked file with no reminder setting at all",
       without({"wantNotifications", "notifyDaysBefore", "notifyWhen", "notifyTimeOfDay", "notifyType",
                "daysEitherSide", "notifySoundFull", "notifySoundNew"}),
       "\u201c"
       "Days either side\u201d under Period and \u201c"
       "Allow notifications\u201d",
       "wantNotifications"},
      {"notifyWhen and daysEitherSide with no value",
       replaced("notifyWhen=1", "notifyWhen=").replace("daysEitherSide=2", "daysEitherSide="),
       "Some reminder settings could not be read from %1: \u201c"
       "Days either side\u201d under Period and \u201c"
       "Notify\u201d (Days Before or Entire Period) under Notifications. Reminders already made still come, but none "
       "are made or removed until you set one of them in Settings; those you leave take the values shown there.",
       "notifyWhen"},
      {"a file damaged beyond reading", QByteArray(complete.size(), '\0'),
       "until you set \u201c"
       "Allow notifications\u201d in Settings",
       "wantNotifications"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.proves);
    withdrawEveryNotice();
    TempStore temp;
    temp.write(c.file);
    // Notices are withdrawn between the two starts, so a notice and an error line at the second
    // start prove both come back at each start.
    for (int start = 1; start <= 2; ++start) {
      ::testing::internal::CaptureStderr();
      UserSettings settings(temp.open());
      settings.save();  // as every start does
      const std::string said = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(settings.remindersKnown(), c.unread == nullptr) << "start " << start;
      if (c.unread == nullptr) {
        EXPECT_EQ(remindersNotice(), QString()) << "start " << start;
        continue;
      }
      EXPECT_TRUE(remindersNotice().contains(QString::fromUtf8(c.unread).arg(temp.path())))
          << remindersNotice().toStdString();
      EXPECT_NE(said.find("Preferences: cannot read the reminder settings " + std::string(c.key)), std::string::npos)
          << "start " << start << ": " << said;
      // Lost settings hold their defaults: daysEitherSide 2 and the entire period.
      EXPECT_EQ(settings.daysEitherSide(), 2) << "what is lost holds its default";
      EXPECT_EQ(settings.notifyWhen(), notifyWhen_EntirePeriod);
      for (const auto& notice : platform::Notices::shared().all()) {
        platform::Notices::shared().withdraw(notice.key);  // closed by the user
      }
    }
    if (c.unread != nullptr) {
      if (!c.file.contains("wantNotifications")) {
        // A switch lost from the file is saved with an empty value, not given one, so the next
        // start still knows it was lost.
        EXPECT_TRUE(temp.onDisk().contains("\nwantNotifications=\n")) << "lost, not chosen: kept without a value";
      }
      UserSettings settings(temp.open());
      // Setting the switch makes the reminder settings known and withdraws the notice in the same
      // step.
      settings.setWantNotifications(true);
      EXPECT_TRUE(settings.remindersKnown());
      EXPECT_EQ(remindersNotice(), QString()) << "gone once set";
    }
    UserSettings next(temp.open());
    EXPECT_TRUE(next.remindersKnown());
    EXPECT_EQ(remindersNotice(), QString());
  }
  TempStore temp;
  temp.write(cases[1].file);
  // A clean file lacking notifySoundNew is not damage: the key reads as zero, which is soundHowl1,
  // and reminders stay on.
  UserSettings lacking(temp.open());
  EXPECT_TRUE(lacking.wantNotifications());
  EXPECT_EQ(lacking.notifySoundNew(), soundHowl1) << "as an absent key always read";
  withdrawEveryNotice();
}

// While the switch is lost, a reminder setting set is the user's alone and
// the reminders wait for the switch; once the switch is known, setting any
// one makes every default held the user's.
TEST_F(UserSettingsTest, OnlyTheSwitchDecidesWhetherRemindersCome) {
  struct Case {
    const char* proves;
    QByteArray file;
    std::function<void(UserSettings&)> set;
    bool known;
  };
  // An empty value is how a lost setting is kept on disk. lostSwitch loses the switch, while
  // knownSwitch keeps it true and loses the other two.
  const QByteArray lostSwitch = "[General]\nhavePrefs=100\nwantNotifications=\ndaysEitherSide=\nnotifyType=\n";
  const QByteArray knownSwitch = "[General]\nhavePrefs=100\nwantNotifications=true\ndaysEitherSide=\nnotifyType=\n";
  const Case cases[] = {
      {"switch lost, Days either side set", lostSwitch, [](UserSettings& s) { s.setDaysEitherSide(3); }, false},
      {"switch lost, the switch set", lostSwitch, [](UserSettings& s) { s.setWantNotifications(true); }, true},
      {"switch lost, the theme set", lostSwitch, [](UserSettings& s) { s.setTheme(2); }, false},
      {"switch known, Days either side set", knownSwitch, [](UserSettings& s) { s.setDaysEitherSide(3); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.proves);
    withdrawEveryNotice();
    TempStore temp;
    temp.write(c.file);
    ::testing::internal::CaptureStderr();
    {
      UserSettings settings(temp.open());
      // The instance is destroyed before the next one opens, so whatever the setter saved is on
      // disk by then.
      c.set(settings);
    }
    UserSettings next(temp.open());
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(next.remindersKnown(), c.known);
    EXPECT_EQ(remindersNotice().isEmpty(), c.known) << remindersNotice().toStdString();
    const QByteArray disk = temp.onDisk();
    if (c.known) {
      // Once the switch is known, setting any reminder setting writes the defaults it was holding,
      // such as notifyType=2, as the user's own values.
      EXPECT_TRUE(disk.contains("\nnotifyType=2\n")) << "the default held, now the user's: " << disk.toStdString();
    } else {
      EXPECT_TRUE(disk.contains("\nwantNotifications=\n")) << disk.toStdString();
      EXPECT_TRUE(disk.contains("\nnotifyType=\n")) << disk.toStdString();
    }
  }
  withdrawEveryNotice();
}

// The start's own save writes nothing when the file already holds that text,
// so it does not take away the notice of a damaged file; a real change does.
TEST_F(UserSettingsTest, TheStartsOwnSaveKeepsTheDamageNotice) {
  // The stray [ line makes the parser reject the file, which raises a damage notice keyed by the
  // file's path.
  temp_.write("[General]\nhavePrefs=100\ntheme=2\n[\n");
  withdrawEveryNotice();
  ::testing::internal::CaptureStderr();
  UserSettings settings(temp_.open());
  ::testing::internal::GetCapturedStderr();
  const auto damageNotice = [this] {
    for (const auto& notice : platform::Notices::shared().all()) {
      if (notice.key == temp_.path()) return notice.text;
    }
    return QString();
  };
  ASSERT_TRUE(damageNotice().contains(QStringLiteral("damaged"))) << damageNotice().toStdString();
  // The start's save produces text identical to what is stored, so nothing is written and the
  // damage notice stands.
  settings.save();
  platform::DefaultsStore::flushAll();
  EXPECT_TRUE(damageNotice().contains(QStringLiteral("damaged"))) << "still standing after the start's save";
  // A real change writes the file, and that write withdraws the damage notice.
  settings.setTheme(1);
  platform::DefaultsStore::flushAll();
  EXPECT_EQ(damageNotice(), QString()) << "gone with the first real change";
  withdrawEveryNotice();
}

}  // namespace
}  // namespace tidewatch
