/*
 * Tests the file helpers on a scratch folder. It covers size, size text, dates and attributes of a
 * file, including a missing file and a symbolic link, and isFolder. It checks that renameFile
 * refuses to replace an existing target both within one file system and across two. It also covers
 * disk space on a real and a missing path, removeFileExt, and userDocumentsFolder as read from
 * xdg-user-dirs under a scratch HOME.
 */
#include "settings/file_helpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <optional>

#include "platform/foundation/device.h"

namespace tidewatch {
namespace {

namespace fs = std::filesystem;

class FileHelpers : public ::testing::Test {
 protected:
  // Fixes the time zone and locale for each test, so the formatted text compared below does not
  // depend on the machine.
  FileHelpers() { pin.zone("UTC").locale("en_US"); }

  fs::path make(const std::string& name, std::size_t bytes) const {
    const fs::path p = root / name;
    // The temporary stream is closed at the end of the statement, so the file is complete once
    // make returns.
    std::ofstream(p) << std::string(bytes, 'x');
    return p;
  }
  static std::string contents(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  platform::DevicePin pin;
  QTemporaryDir dir;
  // Initialised from dir, which works because dir is declared before root.
  fs::path root = dir.path().toStdString();
};

TEST_F(FileHelpers, SizesAndDatesOfAFile) {
  const fs::path file = make("notes.txt", 1500);
  fs::last_write_time(file,
                      fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1706140800))));
  EXPECT_EQ(fileSize(file), 1500u);
  EXPECT_EQ(fileSizeString(file), "1.5 kB");
  EXPECT_EQ(modifiedDate(file), Date(1706140800));
  EXPECT_EQ(attributes(file)->type, FileType::regular);
}

TEST_F(FileHelpers, AMissingFileHasNoAttributes) {
  const fs::path missing = root / "missing.txt";
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(fileSize(missing), 0u);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  // The reason is the C library's text, in the user's language.
  const std::string head = "FileAttribute error: cannot read \"" + missing.string() + "\": ";
  // Only the prefix is compared, because the reason after it is the C library's text.
  EXPECT_EQ(printed.substr(0, head.size()), head);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(fileSizeString(missing), "0 bytes");
  EXPECT_EQ(creationDate(missing), std::nullopt);
  EXPECT_EQ(modifiedDate(missing), std::nullopt);
  ::testing::internal::GetCapturedStdout();
}

TEST_F(FileHelpers, AttributesDescribeALinkNotItsTarget) {
  const fs::path target = make("big.bin", 4096);
  const fs::path link = root / "link";
  fs::create_symlink(target, link);
  const auto a = attributes(link);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->type, FileType::symbolicLink);
  // For a symbolic link, the size is the length of the target path text, not the 4096 bytes of the
  // target.
  EXPECT_EQ(a->size, target.string().size());  // a link's size is its text
}

TEST_F(FileHelpers, IsFolder) {
  const fs::path file = make("plain.txt", 1);
  fs::create_directory(root / "sub");
  const struct {
    fs::path path;
    bool want;
  } cases[] = {{file, false}, {root / "nothing", false}, {root / "sub", true}};
  for (const auto& c : cases) EXPECT_EQ(isFolder(c.path), c.want) << c.path;
}

TEST_F(FileHelpers, RenameNeverReplacesAnExistingFile) {
  const fs::path a = make("a.txt", 3);
  const fs::path b = make("b.txt", 5);
  ::testing::internal::CaptureStdout();
  // The existing target makes the move fail with a message, leaving both files as they were.
  EXPECT_FALSE(renameFile(a, b));
  const std::string printed = ::testing::internal::GetCapturedStdout();
  const std::string head = "error: cannot move \"" + a.string() + "\" to \"" + b.string() + "\": ";
  EXPECT_EQ(printed.substr(0, head.size()), head);
  EXPECT_EQ(contents(a), "xxx");
  EXPECT_EQ(contents(b), "xxxxx");

  EXPECT_TRUE(renameFile(a, root / "c.txt"));
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(contents(root / "c.txt"), "xxx");

  ::testing::internal::CaptureStdout();
  // A missing source fails too, with the same "error: " prefix.
  EXPECT_FALSE(renameFile(root / "gone.txt", root / "d.txt"));
  EXPECT_EQ(::testing::internal::GetCapturedStdout().substr(0, 7), "error: ");
}

// Across file systems a move is a copy and a removal: it must refuse an
// existing target just the same, and never merge a folder into another.
TEST_F(FileHelpers, AMoveAcrossFileSystemsNeverReplacesEither) {
  QTemporaryDir otherDir(QStringLiteral("/dev/shm/tidewatch-XXXXXX"));
  if (!otherDir.isValid()) GTEST_SKIP() << "no /dev/shm";
  const fs::path there = otherDir.path().toStdString();
  struct stat here {
  }, away{};
  ASSERT_EQ(stat(root.c_str(), &here), 0);
  ASSERT_EQ(stat(there.c_str(), &away), 0);
  // The test needs a second device, which is confirmed here by comparing st_dev.
  if (here.st_dev == away.st_dev) GTEST_SKIP() << "/dev/shm is on the same file system";

  const fs::path a = make("a.txt", 3);
  EXPECT_TRUE(renameFile(a, there / "a.txt"));
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(contents(there / "a.txt"), "xxx");

  const fs::path b = make("b.txt", 5);
  ::testing::internal::CaptureStdout();
  // Across file systems too, an existing target is refused and both files keep their contents.
  EXPECT_FALSE(renameFile(b, there / "a.txt"));
  EXPECT_EQ(::testing::internal::GetCapturedStdout().substr(0, 7), "error: ");
  EXPECT_EQ(contents(b), "xxxxx");
  EXPECT_EQ(contents(there / "a.txt"), "xxx");

  fs::create_directory(root / "box");
  make("box/inner.txt", 2);
  fs::create_directory(there / "box");
  ::testing::internal::CaptureStdout();
  // An existing folder at the target is refused rather than merged, so inner.txt stays at its
  // source.
  EXPECT_FALSE(renameFile(root / "box", there / "box"));
  ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(fs::exists(root / "box" / "inner.txt"));
  EXPECT_FALSE(fs::exists(there / "box" / "inner.txt"));

  // To a new name, the whole folder moves, with its contents.
  EXPECT_TRUE(renameFile(root / "box", there / "moved"));
  EXPECT_FALSE(fs::exists(root / "box"));
  EXPECT_EQ(contents(there / "moved" / "inner.txt"), "xx");
}

TEST_F(FileHelpers, DiskSpace) {
  EXPECT_GT(totalDiskSpace(root), 0);
  EXPECT_GE(totalDiskSpace(root), freeDiskSpace(root));
  // A path that does not exist gives 0 for both queries.
  EXPECT_EQ(freeDiskSpace(root / "no" / "such" / "folder"), 0);
  EXPECT_EQ(totalDiskSpace(root / "no" / "such" / "folder"), 0);
}

TEST(RemoveFileExt, KeepsTheBareName) {
  const struct {
    const char* path;
    const char* want;
  } cases[] = {{"/tmp/report.final.txt", "report.final"},
               {"/tmp/README", "README"},
               {"notes.md", "notes"},
               {"/tmp/folder/", "folder"}};
  for (const auto& c : cases) EXPECT_EQ(removeFileExt(c.path), c.want) << c.path;
}

TEST(UserDocumentsFolder, IsAnAbsolutePath) { EXPECT_TRUE(userDocumentsFolder().is_absolute()); }

// HOME and the user's config folder point at a scratch home while it lives.
class ScratchHome {
 public:
  ScratchHome() {
    // Saves each variable's value, or that it was unset, before the constructor changes it.
    for (auto& [name, value] : saved_)
      value = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    qputenv("HOME", home_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home_.path() + "/.config").toUtf8());
    fs::create_directories(path() / ".config");
  }
  ~ScratchHome() {
    // Puts each saved value back, or unsets a variable that was unset before.
    for (const auto& [name, value] : saved_) value ? qputenv(name, *value) : qunsetenv(name);
  }
  fs::path path() const { return home_.path().toStdString(); }
  void writeUserDirs(const std::string& documents) const {
    // Writes a user-dirs.dirs with a desktop entry and the given documents entry, replacing any
    // earlier one.
    std::ofstream(path() / ".config" / "user-dirs.dirs")
        << "# written by a test\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"" << documents << "\"\n";
  }

 private:
  QTemporaryDir home_;
  std::pair<const char*, std::optional<QByteArray>> saved_[2] = {{"HOME", {}}, {"XDG_CONFIG_HOME", {}}};
};

// The folder the user's xdg-user-dirs name for documents, else ~/Documents;
// never the home folder itself.
TEST(UserDocumentsFolder, IsTheFolderTheUserNamedForDocuments) {
  const ScratchHome home;
  EXPECT_EQ(userDocumentsFolder(), home.path() / "Documents") << "no user-dirs.dirs";
  // "$HOME" in the entry expands to the scratch home.
  home.writeUserDirs("$HOME/Papers");
  EXPECT_EQ(userDocumentsFolder(), home.path() / "Papers");
  const fs::path elsewhere = home.path() / "elsewhere" / "Docs";
  // An absolute path outside the home is used as written.
  home.writeUserDirs(elsewhere.string());
  EXPECT_EQ(userDocumentsFolder(), elsewhere);
}

}  // namespace
}  // namespace tidewatch
