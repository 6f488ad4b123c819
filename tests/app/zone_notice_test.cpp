// A machine zone file the program refused is said in the window's notice
// line, once, in words: which file, why, and that times are shown in UTC.

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/notice_line.h"
#include "app/zone_notice.h"
#include "platform/services/notices.h"
#include "tests/platform/foundation/process_zone.h"
#include "tests/support/accessible_probe.h"
#include "tests/support/grabs.h"
#include "window_fixture.h"

namespace tidewatch::testing {
namespace {

using platform::Notices;

// The board empty before and after, also when the test fails.
struct ClearBoard {
  ClearBoard() { clear(); }
  ~ClearBoard() { clear(); }
  static void clear() {
    for (const auto& notice : Notices::shared().all()) Notices::shared().withdraw(notice.key);
  }
};

TEST(ZoneNotice, ARefusedMachineZoneIsSaidInTheWindowUntilClosed) {
  const ClearBoard board;
  const QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("zone"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const platform::testing::ProcessTz tz(folder.toStdString());
  ::testing::internal::CaptureStderr();
  const std::optional<platform::ZoneRefusal> refusal = platform::settleMachineZone();
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(refusal.has_value());

  // As the program does: told before the window is made.
  tellRefusedZone(*refusal);
  platform::DevicePin pin;
  pin.locale("en_US").now(1710158400);
  WindowHarness h;
  h.showSettled();
  NoticeLine& line = *h.window.noticeLine();
  const QString want = QStringLiteral("Could not use the time zone file ") + folder +
                       QStringLiteral(": Is a directory. Times are shown in UTC.");
  EXPECT_TRUE(line.isVisible());
  EXPECT_EQ(line.message()->text(), want);
  EXPECT_EQ(heard(line.message()).name, want);
  EXPECT_EQ(Notices::shared().all().size(), 1u) << "said once";
  const QString grab = grabPath(QStringLiteral("window_zone_notice.png"));
  EXPECT_TRUE(h.window.grab().save(grab)) << grab.toStdString();

  // Closed, it stays closed: the process keeps UTC.
  line.closeButton()->click();
  nextTurn();
  EXPECT_FALSE(line.isVisible());
  EXPECT_FALSE(Notices::shared().newest().has_value());
}

}  // namespace
}  // namespace tidewatch::testing
