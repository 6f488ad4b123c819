#include "platform/foundation/device_answers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/foundation/device.h"

namespace tidewatch::platform {
namespace {

// A store whose work counts how often it ran and answers the key with the
// count, so a kept answer shows as an old count.
template <typename Key, std::size_t Limit = 4096>
class CountedAnswers {
 public:
  int get(const Key& key, bool known = true) {
    return answers_.get(
        key, [this] { return ++runs_; }, known);
  }
  int runs() const { return runs_; }

 private:
  DeviceAnswers<Key, int, Limit> answers_;
  int runs_ = 0;
};

TEST(DeviceAnswers, EachKeyKeepsItsOwnAnswer) {
  DevicePin pin;
  pin.zone("UTC").locale("en_US").now(1706140800);
  CountedAnswers<std::pair<std::string, double>> store;
  EXPECT_EQ(store.get({"HH:mm", 0}), 1);
  EXPECT_EQ(store.get({"HH:mm", 60}), 2);
  EXPECT_EQ(store.get({"EEE", 0}), 3);
  EXPECT_EQ(store.get({"HH:mm", 0}), 1);
  EXPECT_EQ(store.get({"HH:mm", 60}), 2);
  EXPECT_EQ(store.get({"EEE", 0}), 3);
  EXPECT_EQ(store.runs(), 3);
}

// Once `Limit` answers are kept the next question forgets them all, so a
// thread asking endless new questions holds at most `Limit` answers.
TEST(DeviceAnswers, ForgetsEverythingWhenFull) {
  DevicePin pin;
  pin.zone("UTC").locale("en_US").now(1706140800);
  CountedAnswers<int, 3> store;
  const struct {
    int key;
    int answer;  // the run that answered it
  } steps[] = {
      {1, 1}, {2, 2}, {1, 1}, {3, 3},  // three kept: full
      {1, 4},                          // forgotten, asked again
      {2, 5}, {1, 4},                  // two kept again
      {3, 6},                          // full
      {2, 7},                          // forgotten
  };
  for (const auto& s : steps) EXPECT_EQ(store.get(s.key), s.answer) << "key " << s.key;
}

TEST(DeviceAnswers, ForgetsEverythingWhenTheDeviceChanges) {
  DevicePin pin;
  pin.zone("UTC").locale("en_US").now(1706140800);
  CountedAnswers<int> store;
  const std::function<void()> changes[] = {
      [&] { pin.zone("Asia/Tokyo"); }, [&] { pin.locale("de_DE"); }, [&] { pin.now(1706140801); },
      [] { DevicePin untouched; },  // a pin let go restores what it found: a change too
  };
  for (const auto& change : changes) {
    const int kept = store.get(1);
    EXPECT_EQ(store.get(1), kept) << "kept while the device stays";
    change();
    EXPECT_EQ(store.get(1), kept + 1) << "worked out again";
  }
}

// A question no order can hold (an instant that is not a number) is worked
// out every time, and its answer never stands in for a known key's.
TEST(DeviceAnswers, AnUnknownKeyIsNeverKept) {
  DevicePin pin;
  pin.zone("UTC").locale("en_US").now(1706140800);
  CountedAnswers<double> store;
  EXPECT_EQ(store.get(5, false), 1);
  EXPECT_EQ(store.get(5, false), 2);
  EXPECT_EQ(store.get(5), 3);
  EXPECT_EQ(store.get(5, false), 4);
  EXPECT_EQ(store.get(5), 3);
}

// What a store keeps by default: day steps bring new instants without end,
// so a thread's stores must stop growing after a few hundred days, yet hold
// the questions those days ask again.
TEST(DeviceAnswers, TheDefaultStoreKeepsAThousandAnswersAndNoMore) {
  DevicePin pin;
  pin.zone("UTC").locale("en_US").now(1706140800);
  DeviceAnswers<double, int> store;
  int runs = 0;
  const auto ask = [&](double instant) { return store.get(instant, [&] { return ++runs; }); };
  for (int day = 0; day < 1023; ++day) ask(86400.0 * day);
  EXPECT_EQ(ask(0), 1) << "the first of 1,023 answers is still kept";
  ask(86400.0 * 1023);  // the 1,024th: the store is full
  EXPECT_EQ(runs, 1024);
  EXPECT_EQ(ask(0), 1025) << "a full store forgets what it kept before it keeps more";
}

}  // namespace
}  // namespace tidewatch::platform
