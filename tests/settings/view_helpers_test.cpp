/*
 * Drives the view helpers through real widget, application and screen signals and counts how often
 * each callback runs. The foreground hook must skip start-up and run only on a return from hidden
 * or minimised. The background hook runs on leaving the active state, and the rotation hook ends
 * with its view. The hosting-window lookup reports once, on a later event turn, and reports no
 * window when its finder is discarded.
 */
#include "settings/view_helpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSysInfo>
#include <QVBoxLayout>
#include <vector>

namespace tidewatch {
namespace {

TEST(OnAppCameToForeground, RunsOnReturnFromHiddenOrMinimisedOnly) {
  QWidget window;
  auto* child = new QLineEdit(&window);
  int runs = 0;
  // Attached before the window is ever shown, so the first show below must not count.
  onAppCameToForeground(child, [&] { ++runs; });
  window.show();
  EXPECT_EQ(runs, 0) << "the first show is start-up";
  child->setFocus();
  child->clearFocus();
  EXPECT_EQ(runs, 0) << "focus changes are no return";
  window.hide();
  window.show();
  EXPECT_EQ(runs, 1);
  // Minimising and then restoring is a return, just as hiding and showing is.
  window.showMinimized();
  window.showNormal();
  EXPECT_EQ(runs, 2);
  window.show();
  EXPECT_EQ(runs, 2) << "showing a shown window is no return";
}

// Here the first show has already happened when the hook is attached, so it cannot be skipped by
// counting shows from attachment.
TEST(OnAppCameToForeground, AttachedAfterTheFirstShowStillSkipsIt) {
  QWidget window;
  window.show();
  int runs = 0;
  onAppCameToForeground(&window, [&] { ++runs; });
  EXPECT_EQ(runs, 0);
  window.showMinimized();
  window.showNormal();
  EXPECT_EQ(runs, 1);
}

TEST(OnAppWentToBackground, RunsWhenTheApplicationStopsBeingActive) {
  QWidget view;
  int runs = 0;
  onAppWentToBackground(&view, [&] { ++runs; });
  // Emitting the application's signal directly feeds the hook state changes without any real
  // platform change.
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_EQ(runs, 0);
  emit qApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_EQ(runs, 1);
  // Only a move out of the active state counts, so hidden after inactive leaves the count at one.
  emit qApp->applicationStateChanged(Qt::ApplicationHidden);
  EXPECT_EQ(runs, 1) << "already inactive";
}

TEST(OnRotate, PassesTheScreenOrientationOfEachChange) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  std::vector<Qt::ScreenOrientation> seen;
  {
    // The block ends the view's life before the third emit, so only the two changes inside it may
    // reach `seen`.
    QWidget view;
    onRotate(&view, [&](Qt::ScreenOrientation o) { seen.push_back(o); });
    emit screen->orientationChanged(Qt::InvertedLandscapeOrientation);
    emit screen->orientationChanged(Qt::PortraitOrientation);
  }
  emit screen->orientationChanged(Qt::PortraitOrientation);  // the view is gone: no call
  // The action reads the screen at that moment rather than the signal's argument.
  EXPECT_EQ(seen, std::vector<Qt::ScreenOrientation>(2, screen->orientation()));
}

TEST(WithHostingWindow, ReportsTheWindowOnALaterTurn) {
  QWidget window;
  window.show();
  int calls = 0;
  QWindow* reported = nullptr;
  withHostingWindow(&window, [&](QWindow* w) {
    ++calls;
    reported = w;
  });
  EXPECT_EQ(calls, 0) << "deferred";
  // The callback waits for the event loop, so it runs only once events are processed.
  QCoreApplication::processEvents();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(reported, window.windowHandle());
  ASSERT_NE(reported, nullptr);
  // A further turn of the loop checks that the lookup does not report again.
  QCoreApplication::processEvents();
  EXPECT_EQ(calls, 1) << "once";
}

TEST(WithHostingWindow, ADiscardedFinderReportsNoWindow) {
  QWidget window;
  window.show();
  int calls = 0;
  QWindow* reported = window.windowHandle();  // anything but nullptr
  // The finder is destroyed before any event turn, yet its callback is still expected to run once
  // on the next turn, with no window.
  delete new HostingWindowFinder(
      [&](QWindow* w) {
        ++calls;
        reported = w;
      },
      &window);
  QCoreApplication::processEvents();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(reported, nullptr);
}

TEST(HideKeyboard, TheFocusedFieldGivesUpTheFocus) {
  QWidget window;
  auto* field = new QLineEdit(&window);
  window.show();
  // Focus shows in QApplication::focusWidget only within the active window, so the window is made
  // active before the field takes focus.
  QApplication::setActiveWindow(&window);
  field->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), field);
  hideKeyboard();
  EXPECT_FALSE(field->hasFocus());
  hideKeyboard();  // nothing focused: nothing to do
}

TEST(UIDevice, ADesktopIsNeitherTabletNorPhone) {
  // The operating system says what the device is: Qt names the mobile ones "ios" and "android".
  const QString os = QSysInfo::productType();
  const bool mobile = os == "ios" || os == "android";
  // On either mobile system exactly one idiom holds, given the next check; a desktop reports
  // neither.
  EXPECT_EQ(UIDevice::isIPad() || UIDevice::isIPhone(), mobile) << os.toStdString();
  EXPECT_FALSE(UIDevice::isIPad() && UIDevice::isIPhone()) << "one idiom at a time";
}

}  // namespace
}  // namespace tidewatch
