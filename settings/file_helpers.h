#pragma once
// File and disk helpers. Each reads the file system afresh; none keeps state.
// Attributes describe the item at the path itself: a final symbolic link is
// not followed.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/foundation/date.h"

namespace tidewatch {

enum class FileType { regular, directory, symbolicLink, other };

struct FileAttributes {
  FileType type = FileType::other;
  std::uint64_t size = 0;            // bytes
  std::optional<Date> creationDate;  // when the file system records it
  Date modificationDate;
  unsigned permissions = 0;  // POSIX mode bits
};

// Nothing, and the line "FileAttribute error: " with the reason, when the
// item cannot be read.
std::optional<FileAttributes> attributes(const std::filesystem::path& url);
// 0 when there are no attributes.
std::uint64_t fileSize(const std::filesystem::path& url);
// The size as the locale writes file sizes ("1.2 kB"; decimal units).
std::string fileSizeString(const std::filesystem::path& url);
std::optional<Date> creationDate(const std::filesystem::path& url);
std::optional<Date> modifiedDate(const std::filesystem::path& url);

// True only for an existing directory (a link to one counts).
bool isFolder(const std::filesystem::path& url);
// Moves the item; never replaces an existing target. False, and the line
// "error: " with the reason, when the move fails.
bool renameFile(const std::filesystem::path& source, const std::filesystem::path& target);
// Bytes of the volume holding the path, available to the user / in total; 0 on failure.
std::int64_t freeDiskSpace(const std::filesystem::path& url);
std::int64_t totalDiskSpace(const std::filesystem::path& url);
std::filesystem::path userDocumentsFolder();
// The last path component without its extension: report.final.txt -> report.final.
std::string removeFileExt(const std::filesystem::path& url);

}  // namespace tidewatch
