// How much a store of device answers keeps by default: day steps bring new
// instants without end, so what a thread keeps must stop growing after a few
// hundred days, yet hold the questions those days ask again.

#include <gtest/gtest.h>

#include "platform/foundation/device.h"
#include "platform/foundation/device_answers.h"

namespace tidewatch::platform {
namespace {

TEST(DeviceAnswersLimit, TheDefaultStoreKeepsAThousandAnswersAndNoMore) {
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
