#include "platform/services/device_module.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QThread>
#include <optional>

#include "platform/services/location_manager.h"
#include "platform/services/start_gate.h"

namespace tidewatch::platform {
namespace {

// Loading waits for a start under way to be done, then answers on the main
// thread; a context that went away meanwhile hears nothing. With no start
// under way it loads at once.
TEST(DeviceModule, LoadsOnlyOnceTheStartIsDoneAndAnswersOnTheMainThread) {
  startBegins();
  std::optional<bool> heard;
  Qt::HANDLE heardOn = nullptr;
  QObject context;
  loadDeviceModuleInBackground(&context, [&](bool loaded) {
    heard = loaded;
    heardOn = QThread::currentThreadId();
  });
  bool goneHeard = false;
  {
    QObject gone;
    loadDeviceModuleInBackground(&gone, [&](bool) { goneHeard = true; });
  }
  // A location manager asks meanwhile; its requests wait with it.
  LocationManager manager;
  manager.requestWhenInUseAuthorization();
  manager.startUpdatingLocation();
  QTest::qWait(100);
  EXPECT_FALSE(heard);
  EXPECT_EQ(manager.authorizationStatus(), AuthorizationStatus::notDetermined);

  startDone();
  ASSERT_TRUE(QTest::qWaitFor([&] { return heard.has_value(); }, 10000));
  EXPECT_TRUE(*heard) << "the module is built beside the tests";
  EXPECT_EQ(heardOn, QThread::currentThreadId());
  QTest::qWait(50);
  EXPECT_FALSE(goneHeard);

  std::optional<bool> later;
  loadDeviceModuleInBackground(&context, [&](bool loaded) { later = loaded; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return later.has_value(); }, 10000));
  EXPECT_TRUE(*later);
}

// What the module makes: a sound for any file (it says when it cannot play),
// and a compass only where the machine has one.
TEST(DeviceModule, MakesSoundsAndACompassWhereThereIsOne) {
  std::unique_ptr<SoundBackend> sound = makeSoundBackend(QStringLiteral("/no/such/sound.wav"));
  ASSERT_NE(sound, nullptr);
  EXPECT_FALSE(sound->isPlaying());
  if (compassAvailable()) {
    EXPECT_NE(makeCompassBackend(), nullptr);
  }
}

}  // namespace
}  // namespace tidewatch::platform
