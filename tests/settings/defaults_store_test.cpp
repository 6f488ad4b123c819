#include "platform/services/defaults_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cmath>
#include <limits>

#include "store_fixture.h"

namespace tidewatch::platform {
namespace {

constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Each case is one hand-written INI value under the key "k".
struct ReadCase {
  const char* proves;
  const char* line;  // nullptr: the key is absent
  std::int64_t integer;
  bool boolean;
  double real;
};

TEST(DefaultsStore, ReadsTextTheWayThePlatformStoreDoes) {
  const ReadCase cases[] = {
      {"plain integer", "42", 42, true, 42.0},
      {"negative", "-7", -7, true, -7.0},
      {"leading number, trailing junk", "12abc", 12, true, 12.0},
      {"not a number", "abc", 0, false, 0.0},
      {"fraction truncates for integers", "3.9", 3, true, 3.9},
      {"fraction below one is false", "0.5", 0, false, 0.5},
      {"exponent", "-12.25e1", -12, true, -122.5},
      {"written Booleans", "true", 0, true, 0.0},
      {"written Booleans", "false", 0, false, 0.0},
      {"yes and no", "YES", 0, true, 0.0},
      {"yes and no", "no", 0, false, 0.0},
      {"leading zeros", "007", 7, true, 7.0},
      {"huge integer saturates", "99999999999999999999", kMax, true, 1e20},
      {"huge negative saturates", "-99999999999999999999", kMin, true, -1e20},
      {"double overflow", "1e999", 1, true, kInf},
      {"empty", "", 0, false, 0.0},
      {"an INI list is not a number", "1,5", 0, false, 0.0},
      {"absent", nullptr, 0, false, 0.0},
  };
  for (const auto& c : cases) {
    TempStore temp;
    temp.write(c.line ? QByteArray("[General]\nk=") + c.line + "\n" : QByteArray("[General]\nother=1\n"));
    DefaultsStore store(temp.path());
    const QString k = QStringLiteral("k");
    EXPECT_EQ(store.integerForKey(k), c.integer) << c.proves << ": " << (c.line ? c.line : "(absent)");
    EXPECT_EQ(store.boolForKey(k), c.boolean) << c.proves << ": " << (c.line ? c.line : "(absent)");
    EXPECT_DOUBLE_EQ(store.doubleForKey(k), c.real) << c.proves << ": " << (c.line ? c.line : "(absent)");
    EXPECT_FALSE(store.dateForKey(k).has_value()) << c.proves;
  }
}

TEST(DefaultsStore, NanTextReadsAsNan) {
  TempStore temp;
  temp.write("[General]\nk=nan\n");
  DefaultsStore store(temp.path());
  EXPECT_TRUE(std::isnan(store.doubleForKey(QStringLiteral("k"))));
  EXPECT_EQ(store.integerForKey(QStringLiteral("k")), 0);
}

TEST(DefaultsStore, TypedWritesReadBackExactlyInANewStore) {
  TempStore temp;
  const double third = 1.0 / 3.0;
  {
    DefaultsStore store(temp.path());
    store.setInteger(QStringLiteral("min"), kMin);
    store.setInteger(QStringLiteral("max"), kMax);
    store.setBool(QStringLiteral("yes"), true);
    store.setBool(QStringLiteral("no"), false);
    store.setDouble(QStringLiteral("third"), third);
    store.setDouble(QStringLiteral("west"), -0.118092);
    store.setDouble(QStringLiteral("inf"), -kInf);
    store.setDate(QStringLiteral("when"), Date(1706171400.25));
    EXPECT_TRUE(store.synchronize());
  }
  DefaultsStore store(temp.path());
  EXPECT_EQ(store.integerForKey(QStringLiteral("min")), kMin);
  EXPECT_EQ(store.integerForKey(QStringLiteral("max")), kMax);
  EXPECT_TRUE(store.boolForKey(QStringLiteral("yes")));
  EXPECT_FALSE(store.boolForKey(QStringLiteral("no")));
  EXPECT_EQ(store.doubleForKey(QStringLiteral("third")), third);
  EXPECT_EQ(store.doubleForKey(QStringLiteral("west")), -0.118092);
  EXPECT_EQ(store.doubleForKey(QStringLiteral("inf")), -kInf);
  EXPECT_EQ(store.dateForKey(QStringLiteral("when")), Date(1706171400.25));
  // A date is only a date: it is no number.
  EXPECT_EQ(store.integerForKey(QStringLiteral("when")), 0);
}

TEST(DefaultsStore, DateTextIsNotADate) {
  TempStore temp;
  temp.write("[General]\nwhen=2024-01-25T08:30:00Z\n");
  DefaultsStore store(temp.path());
  EXPECT_FALSE(store.dateForKey(QStringLiteral("when")).has_value());
}

TEST(DefaultsStore, ResetDefaultsEmptiesTheFile) {
  TempStore temp;
  DefaultsStore store(temp.path());
  store.setInteger(QStringLiteral("havePrefs"), 100);
  ASSERT_TRUE(store.synchronize());
  store.resetDefaults();
  EXPECT_EQ(store.integerForKey(QStringLiteral("havePrefs")), 0);
  EXPECT_FALSE(temp.onDisk().contains("havePrefs"));
}

TEST(DefaultsStore, UnwritableFileIsReported) {
  TempStore temp;
  // A folder where the file should be cannot be replaced by a file.
  ASSERT_TRUE(QDir().mkpath(temp.path()));
  DefaultsStore store(temp.path());
  store.setInteger(QStringLiteral("k"), 1);
  EXPECT_FALSE(store.synchronize());
}

TEST(DefaultsStore, UserConfigFileIsNamedByOrganisationAndApplication) {
  const auto store = DefaultsStore::inUserConfig(QStringLiteral("Brightloom"), QStringLiteral("Tidewatch"));
  EXPECT_TRUE(store->fileName().endsWith(QStringLiteral("/Brightloom/Tidewatch.ini")))
      << store->fileName().toStdString();
}

}  // namespace
}  // namespace tidewatch::platform
