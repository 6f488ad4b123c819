/*
 * Reads file attributes with statx without following a final link, formats sizes for the locale,
 * moves items without replacing targets and queries volume space, each from a path alone. Size and
 * date queries go through attributes, and folder and space checks go through std::filesystem with
 * error codes. Failures become empty results, zeros or false, and attributes and renameFile also
 * print a console line.
 */
#include "settings/file_helpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLocale>
#include <QStandardPaths>
#include <cerrno>
#include <limits>
#include <system_error>

#include "platform/foundation/console.h"
#include "platform/foundation/device.h"
#include "platform/foundation/system_error.h"

namespace tidewatch {
namespace {

namespace fs = std::filesystem;

using platform::printLine;

std::string reason(int error) { return platform::systemReason(error); }

// Joins seconds and nanoseconds into one fractional second count: 5 s and 500000000 ns give 5.5.
Date instant(const statx_timestamp& t) { return Date(static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9); }

FileType typeOf(unsigned mode) {
  if (S_ISREG(mode)) return FileType::regular;
  if (S_ISDIR(mode)) return FileType::directory;
  if (S_ISLNK(mode)) return FileType::symbolicLink;
  return FileType::other;
}

// Clamps an unsigned byte count to the largest int64, so a huge count never turns negative for Qt
// or callers.
std::int64_t bytes(std::uintmax_t n) {
  return n > static_cast<std::uintmax_t>(std::numeric_limits<std::int64_t>::max())
             ? std::numeric_limits<std::int64_t>::max()
             : static_cast<std::int64_t>(n);
}

// Across file systems a rename cannot work: copy without overwriting, then
// remove the source. A file copy refuses an existing target by itself; the
// check first also keeps a folder from being merged into an existing one.
int moveAcrossVolumes(const fs::path& source, const fs::path& target) {
  std::error_code ec;
  // symlink_status looks at the target itself, so even a dangling link there blocks the move.
  if (fs::exists(fs::symlink_status(target, ec))) return EEXIST;
  fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (ec) return ec.value();
  // The source is removed only after the copy succeeded; if removing fails, its error is returned
  // and the copy stays, so the item then exists in both places.
  fs::remove_all(source, ec);
  return ec ? ec.value() : 0;
}

}  // namespace

std::optional<FileAttributes> attributes(const fs::path& url) {
  struct statx st {};
  // AT_SYMLINK_NOFOLLOW describes a final link itself; STATX_BTIME is only requested, and the
  // returned mask tells whether the file system filled it.
  if (statx(AT_FDCWD, url.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) {
    printLine("FileAttribute error: cannot read \"" + url.string() + "\": " + reason(errno));
    return std::nullopt;
  }
  FileAttributes a;
  a.type = typeOf(st.stx_mode);
  a.size = st.stx_size;
  a.modificationDate = instant(st.stx_mtime);
  if ((st.stx_mask & STATX_BTIME) != 0) a.creationDate = instant(st.stx_btime);
  // Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
  a.permissions = st.stx_mode & 07777;
  return a;
}

std::uint64_t fileSize(const fs::path& url) {
  const auto a = attributes(url);
  // An unreadable item reads as 0 bytes, so fileSizeString shows a zero size for it.
  return a ? a->size : 0;
}

std::string fileSizeString(const fs::path& url) {
  // A QLocale is built from the platform locale's name; formattedDataSize with one decimal and SI
  // units turns 1234 bytes into about 1.2 kB.
  const QLocale locale(QString::fromStdString(platform::locale().getName()));
  return locale.formattedDataSize(bytes(fileSize(url)), 1, QLocale::DataSizeSIFormat).toStdString();
}

std::optional<Date> creationDate(const fs::path& url) {
  const auto a = attributes(url);
  return a ? a->creationDate : std::nullopt;
}

std::optional<Date> modifiedDate(const fs::path& url) {
  const auto a = attributes(url);
  return a ? std::optional<Date>(a->modificationDate) : std::nullopt;
}

bool isFolder(const fs::path& url) {
  std::error_code ec;
  // Unlike attributes, is_directory follows links; the error code keeps a missing path from
  // throwing and gives false.
  return fs::is_directory(url, ec);
}

bool renameFile(const fs::path& source, const fs::path& target) {
  int error = 0;
  // RENAME_NOREPLACE makes the kernel refuse an existing target in the same step as the rename;
  // only EXDEV, a move across file systems, falls back to copying.
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    error = errno;
    if (error == EXDEV) error = moveAcrossVolumes(source, target);
  }
  if (error == 0) return true;
  printLine("error: cannot move \"" + source.string() + "\" to \"" + target.string() + "\": " + reason(error));
  return false;
}

std::int64_t freeDiskSpace(const fs::path& url) {
  std::error_code ec;
  const fs::space_info info = fs::space(url, ec);
  // available is the space an unprivileged process may use, which can be less than the free space.
  return ec ? 0 : bytes(info.available);
}

std::int64_t totalDiskSpace(const fs::path& url) {
  std::error_code ec;
  const fs::space_info info = fs::space(url, ec);
  return ec ? 0 : bytes(info.capacity);
}

fs::path userDocumentsFolder() {
  return fs::path(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString());
}

std::string removeFileExt(const fs::path& url) {
  fs::path p = url;
  // A trailing separator leaves an empty filename, so the parent path supplies the folder name:
  // "a/folder/" gives "folder".
  if (!p.has_filename() && p.has_parent_path()) p = p.parent_path();  // "folder/"
  return p.stem().string();
}

}  // namespace tidewatch
