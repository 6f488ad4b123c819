/*
 * Tests that AppDelegate makes itself the notification centre's delegate at launch. For a reminder
 * presented while the program runs, it checks that the identifier is printed and that banner and
 * sound are asked for. The centre keeps its reminders in a JSON file inside a temporary folder, so
 * nothing outlives the test.
 */
#include "settings/notification_presentation.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace tidewatch {
namespace {

TEST(AppDelegate, PresentsRemindersAsBannerWithSoundAndPrintsTheIdentifier) {
  QTemporaryDir dir;
  platform::NotificationCentre centre(dir.filePath("reminders.json"));
  AppDelegate delegate;
  // The launch hook reports success and registers this delegate with the centre it is given.
  EXPECT_TRUE(delegate.applicationWillFinishLaunching(centre));
  EXPECT_EQ(centre.delegate(), &delegate);

  platform::NotificationRequest request;
  request.identifier = "0F8FAD5B-D9CB-469F-A165-70867728950E";
  ::testing::internal::CaptureStdout();
  const platform::PresentationOptions options = delegate.userNotificationCenterWillPresent(centre, request);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Notification received with identifier 0F8FAD5B-D9CB-469F-A165-70867728950E\n");
  // The result is a bit set, so the expected value is the OR of the banner and sound bits only.
  EXPECT_EQ(options, 16u | 2u);  // banner and sound; no badge, no list
}

}  // namespace
}  // namespace tidewatch
