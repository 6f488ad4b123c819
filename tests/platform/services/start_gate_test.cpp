#include "platform/services/start_gate.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/services/alternate_icons.h"

namespace tidewatch::platform {
namespace {

// Work asked for during a start runs when it is done, in order; work whose
// context went away does not run; with no start under way work runs at once.
TEST(StartGate, HoldsWorkUntilTheStartIsDone) {
  std::vector<std::string> ran;
  QObject context;
  afterStart(&context, [&] { ran.push_back("no start"); });
  EXPECT_EQ(ran, std::vector<std::string>{"no start"});

  ran.clear();
  startBegins();
  afterStart(&context, [&] { ran.push_back("first"); });
  {
    QObject gone;
    afterStart(&gone, [&] { ran.push_back("gone"); });
  }
  afterStart(&context, [&] { ran.push_back("second"); });
  EXPECT_TRUE(ran.empty());
  startDone();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  startDone();
  EXPECT_EQ(ran.size(), 2u);
}

// A start that never says it is done is done after a second: after a timer
// of half a second started just before it, however late a busy machine runs
// either.
TEST(StartGate, AStartEndsAfterASecondAtTheLatest) {
  std::vector<std::string> ran;
  QObject context;
  QTimer::singleShot(500, &context, [&] { ran.push_back("half a second"); });
  startBegins();
  afterStart(&context, [&] { ran.push_back("the held work"); });
  EXPECT_TRUE(QTest::qWaitFor([&] { return ran.size() == 2; }, 10000));
  EXPECT_EQ(ran, (std::vector<std::string>{"half a second", "the held work"}));
}

// The window's icon changes once the start is done; the name is the new one at once.
TEST(StartGate, TheWindowIconWaitsForTheStart) {
  AlternateIcons& icons = AlternateIcons::shared();
  icons.setAlternateIconName(std::nullopt);
  const qint64 before = QGuiApplication::windowIcon().cacheKey();
  startBegins();
  icons.setAlternateIconName(std::string("AppIcon-1"));
  EXPECT_EQ(icons.alternateIconName(), std::optional<std::string>("AppIcon-1"));
  EXPECT_EQ(QGuiApplication::windowIcon().cacheKey(), before);
  startDone();
  EXPECT_NE(QGuiApplication::windowIcon().cacheKey(), before);
  icons.setAlternateIconName(std::nullopt);
}

}  // namespace
}  // namespace tidewatch::platform
