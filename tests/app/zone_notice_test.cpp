// A machine zone file the program refused is said in the window's notice
// line, in words: which file, why, and that times are shown in UTC; at start
// as soon as the window is there, at a refresh that meets it, and gone once a
// refresh reads a good file again.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <cerrno>
#include <filesystem>

#include "app/notice_line.h"
#include "platform/foundation/system_error.h"
#include "platform/services/notices.h"
#include "section_fixture.h"
#include "tests/platform/foundation/process_zone.h"
#include "tests/support/accessible_probe.h"
#include "tests/support/grabs.h"
#include "window_fixture.h"

namespace tidewatch::testing {
namespace {

namespace fs = std::filesystem;
using platform::Notices;

// The board empty before and after, also when the test fails.
struct ClearBoard {
  ClearBoard() { clear(); }
  ~ClearBoard() { clear(); }
  static void clear() {
    for (const auto& notice : Notices::shared().all()) Notices::shared().withdraw(notice.key);
  }
};

QString refusedText(const std::string& path, const std::string& why) {
  return QStringLiteral("Could not use the time zone file %1: %2. Times are shown in UTC.")
      .arg(QString::fromStdString(path), QString::fromStdString(why));
}

struct StartCase {
  const char* name;
  bool folder;         // TZ names a folder; else an identifier with no file
  const char* tz;      // the identifier
  std::string reason;  // as standard error says it
};

// Settled as the program settles at start, before the window is made: the
// window says it by itself, once, until the user closes it.
TEST(ZoneNotice, ARefusedMachineZoneIsSaidInTheWindowUntilClosed) {
  const StartCase cases[] = {
      {"a folder", true, nullptr, platform::systemReason(EISDIR)},
      {"a misspelt identifier", false, "Europe/Londn", platform::systemReason(ENOENT)},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ClearBoard board;
    const QTemporaryDir dir;
    const std::string folder = dir.filePath(QStringLiteral("zone")).toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    const std::string path = c.folder ? folder : platform::zoneFolder() + "/" + c.tz;
    const platform::testing::ProcessTz tz(c.folder ? folder : c.tz);
    ::testing::internal::CaptureStderr();
    const std::optional<platform::ZoneRefusal> refusal = platform::settleMachineZone();
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(refusal, (platform::ZoneRefusal{path, c.reason}));

    platform::DevicePin pin;
    pin.locale("en_US").now(1710158400);
    WindowHarness h;
    h.showSettled();
    NoticeLine& line = *h.window.noticeLine();
    const QString want = refusedText(path, c.reason);
    EXPECT_TRUE(line.isVisible());
    EXPECT_EQ(line.message()->text(), want);
    EXPECT_EQ(heard(line.message()).name, want);
    EXPECT_EQ(Notices::shared().all().size(), 1u) << "said once";
    if (c.folder) {
      const QString grab = grabPath(QStringLiteral("window_zone_notice.png"));
      EXPECT_TRUE(h.window.grab().save(grab)) << grab.toStdString();
    }

    // Closed, it stays closed: the process keeps UTC.
    line.closeButton()->click();
    nextTurn();
    EXPECT_FALSE(line.isVisible());
    EXPECT_FALSE(Notices::shared().newest().has_value());
  }
}

// The window's report calls on the real report, which reads the machine's
// zone again at each refresh.
class ReportingRecorder : public RecordingReport {
 public:
  explicit ReportingRecorder(ContentView& content) : RecordingReport(content), content_(content) {}
  void updateInfo() override {
    RecordingReport::updateInfo();
    consoleLines([this] { content_.updateInfo(); });
  }

 private:
  ContentView& content_;
};

struct RefreshStep {
  const char* name;
  const char* file;  // what TZ's file links to from this step on
  const char* why;   // nullptr: a zone to use
  const char* dateLine;
};

// TZ names a link the user points at another file between refreshes: a
// refusal met at the Refresh command (F5) is said in the window, and a good
// file read at the next one takes it back, whichever came at start.
TEST(ZoneNotice, ARefreshSaysARefusalAndTakesItBack) {
  const ClearBoard board;
  const QTemporaryDir dir;
  const fs::path root = dir.path().toStdString();
  fs::copy_file(fs::path(platform::zoneFolder()) / "Europe/London", root / "London");
  fs::create_directory(root / "Folder");
  ASSERT_EQ(::mkfifo((root / "Fifo").c_str(), 0600), 0);
  const fs::path named = root / "zone";
  const RefreshStep steps[] = {
      {"started on a FIFO", "Fifo", "not a regular file", "Sat 22 Jun 2024 at 12:00"},
      {"London", "London", nullptr, "Sat 22 Jun 2024 at 13:00"},
      {"a folder", "Folder", "Is a directory", "Sat 22 Jun 2024 at 12:00"},
      {"London again", "London", nullptr, "Sat 22 Jun 2024 at 13:00"},
  };
  fs::create_symlink(root / steps[0].file, named);
  const platform::testing::ProcessTz tz(named.string());
  ::testing::internal::CaptureStderr();
  platform::settleMachineZone();
  ::testing::internal::GetCapturedStderr();

  platform::DevicePin pin;
  pin.locale("en_GB").now(1719057600);  // 22 Jun 2024 12:00 UTC
  Screen screen;
  screen.view.theDate = Date(1719057600);
  ReportingRecorder report(screen.view);
  MainWindow window(screen.view, report);
  window.show();
  nextTurn();
  NoticeLine& line = *window.noticeLine();
  for (const RefreshStep& step : steps) {
    SCOPED_TRACE(step.name);
    if (&step != &steps[0]) {
      fs::remove(named);
      fs::create_symlink(root / step.file, named);
      ::testing::internal::CaptureStderr();
      window.refreshCommand()->trigger();
      nextTurn();
      ::testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(textOf(window, "dateLine"), step.dateLine);
    if (step.why == nullptr) {
      EXPECT_FALSE(line.isVisible());
      EXPECT_FALSE(Notices::shared().newest().has_value());
      continue;
    }
    EXPECT_TRUE(line.isVisible());
    EXPECT_EQ(line.message()->text(), refusedText(named.string(), step.why));
    EXPECT_EQ(Notices::shared().all().size(), 1u) << "said once";
  }
}

}  // namespace
}  // namespace tidewatch::testing
