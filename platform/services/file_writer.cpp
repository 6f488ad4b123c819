#include "platform/services/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/foundation/system_error.h"
#include "platform/services/notices.h"

namespace tidewatch::platform {
namespace {

struct Fault {
  QString folder;
  qint64 bytes;
  QString reason;
};

std::mutex faultMutex;
std::optional<Fault> activeFault;
std::optional<std::pair<QString, int>> activeReadFault;
std::optional<std::pair<QString, int>> activeLinkFault;

// link(2), or the test's fault for that file.
int linkFile(const QString& file, const QString& name) {
  {
    const std::lock_guard hold(faultMutex);
    if (activeLinkFault && activeLinkFault->first == QFileInfo(file).absoluteFilePath()) {
      errno = activeLinkFault->second;
      return -1;
    }
  }
  return ::link(QFile::encodeName(file).constData(), QFile::encodeName(name).constData());
}

// Far more set-aside copies than any user keeps; beyond them nothing more is set aside.
constexpr int kMaxAsideNames = 1000;

QString asideName(const QString& file, int n) {
  return n == 0 ? file + QStringLiteral(".corrupt") : file + QStringLiteral(".corrupt.%1").arg(n);
}

// How many bytes a write into `path` may take before the test's fault stops it.
std::optional<Fault> faultFor(const QString& path) {
  const std::lock_guard hold(faultMutex);
  if (!activeFault) return std::nullopt;
  const QString folder = activeFault->folder;
  if (path != folder && !path.startsWith(folder + QLatin1Char('/'))) return std::nullopt;
  return activeFault;
}

// The temporary file beside `file` that a write fills before it takes the
// file's place: "<file>.tidewatch-" and six letters or digits, a name no
// other program makes, so a sweep can tell a killed writer's leftovers.
const QLatin1StringView kTemporaryMark(".tidewatch-");
constexpr int kTemporaryLetters = 6;

// Made with the mode a new file gets (0666 less the umask), never over another file.
int openTemporary(const QByteArray& file, QByteArray& temporary) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = file + QByteArray(kTemporaryMark.data(), kTemporaryMark.size());
    for (int i = 0; i < kTemporaryLetters; ++i) {
      temporary += kLetters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kLetters) - 1)];
    }
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Writes what `produce` hands over to a temporary file beside the file, then
// renames it over the file: every write, the sync and the rename checked, so
// the file is the old one or the whole new one. A link is followed and stays
// a link; an existing file keeps its mode, and one the user made read-only is
// not replaced. `produce` appends the next piece to its argument and answers
// false when it cannot read its source (with `why` set); an empty piece ends
// the file.
bool writeChecked(const QString& path, const std::function<bool(QByteArray&)>& produce, QString& why) {
  const QString file = finalTarget(path);
  // The file that could not be written is named, also behind a link.
  const auto fail = [&](const QString& reason) {
    why = file == path ? reason : reason + QStringLiteral(" (a link to %1)").arg(file);
    return false;
  };
  if (!makeFolderFor(file, why)) return fail(why);
  const QByteArray name = QFile::encodeName(file);
  struct stat existing {};
  const bool exists = ::stat(name.constData(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return fail(systemErrorText(EISDIR));
  if (exists && ::access(name.constData(), W_OK) != 0) return fail(systemErrorText(errno));
  QByteArray temporary;
  const int fd = openTemporary(name, temporary);
  if (fd < 0) return fail(systemErrorText(errno));
  const auto drop = [&](const QString& reason) {
    ::close(fd);
    ::unlink(temporary.constData());
    return fail(reason);
  };
  if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0) return drop(systemErrorText(errno));
  std::optional<Fault> fault = faultFor(path);
  if (!fault) fault = faultFor(file);
  qint64 total = 0;
  for (;;) {
    QByteArray piece;
    if (!produce(piece)) return drop(why);
    if (piece.isEmpty()) break;
    qint64 at = 0;
    while (at < piece.size()) {
      qint64 size = piece.size() - at;
      if (fault && total + size > fault->bytes) size = fault->bytes - total;
      if (size <= 0) return drop(fault->reason);
      // A full disk takes part of a write and refuses the rest.
      const ssize_t written = ::write(fd, piece.constData() + at, static_cast<size_t>(size));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return drop(systemErrorText(written < 0 ? errno : ENOSPC));
      at += written;
      total += written;
    }
  }
  if (::fdatasync(fd) != 0 && errno != EINVAL) return drop(systemErrorText(errno));
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.constData());
    return fail(systemErrorText(error));
  }
  if (::rename(temporary.constData(), name.constData()) != 0) {
    const int error = errno;
    ::unlink(temporary.constData());
    return fail(systemErrorText(error));
  }
  return true;
}

struct Trouble {
  std::mutex mutex;
  std::map<QString, std::string> told;
};

Trouble& trouble() {
  static Trouble* t = new Trouble;  // never destroyed: told from any thread until the end
  return *t;
}

}  // namespace

bool makeFolderFor(const QString& path, QString& why) {
  std::error_code error;
  std::filesystem::create_directories(QFile::encodeName(QFileInfo(path).absolutePath()).toStdString(), error);
  if (!error) return true;
  why = systemErrorText(error.value());
  return false;
}

QString userFolder(QStandardPaths::StandardLocation kind, const QString& rest) {
  return QDir::cleanPath(QStandardPaths::writableLocation(kind) + QLatin1Char('/') + rest);
}

QString systemErrorText(int error) { return QString::fromStdString(systemReason(error)); }

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString& why) {
  bool given = false;
  return writeChecked(
      path,
      [&](QByteArray& piece) {
        if (!given) piece = bytes;
        given = true;
        return true;
      },
      why);
}

bool copyWholeFile(const QString& source, const QString& target, qint64 limit, QString& why) {
  const auto tooLarge = [&why, limit] {
    why = QStringLiteral("larger than %1 bytes").arg(limit);
    return false;
  };
  const int fd = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    why = systemErrorText(errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    why = systemErrorText(errno);
    ::close(fd);
    return false;
  }
  if (info.st_size > limit) {
    ::close(fd);
    return tooLarge();
  }
  constexpr qint64 pieceBytes = 1 << 16;
  qint64 total = 0;
  const bool copied = writeChecked(
      target,
      [&](QByteArray& piece) {
        piece.resize(pieceBytes);
        ssize_t got = 0;
        do {
          got = ::read(fd, piece.data(), static_cast<size_t>(pieceBytes));
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
          why = systemErrorText(errno);
          return false;
        }
        piece.resize(got);
        // It may grow while it is copied.
        total += got;
        return total <= limit || tooLarge();
      },
      why);
  ::close(fd);
  return copied;
}

QString finalTarget(const QString& path) {
  namespace fs = std::filesystem;
  fs::path file(QFile::encodeName(path).toStdString());
  // A loop of links ends here too; reading it then fails with its own reason.
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(file, error))) break;
    const fs::path next = fs::read_symlink(file, error);
    if (error) break;
    file = next.is_absolute() ? next : file.parent_path() / next;
  }
  return QFile::decodeName(file.c_str());
}

SetAside setAside(const QString& path, qint64 copyLimit, QString& keptAs, QString& why) {
  const QString file = finalTarget(path);
  int n = 0;
  for (; n < kMaxAsideNames; ++n) {
    keptAs = asideName(file, n);
    // A second name for the same bytes: no space, no time, and never over an older copy.
    if (linkFile(file, keptAs) == 0) return SetAside::linked;
    if (errno != EEXIST) break;
  }
  QString notLinked =
      n == kMaxAsideNames ? QStringLiteral("every name up to %1 is taken").arg(keptAs) : systemErrorText(errno);
  for (n = 0; n < kMaxAsideNames; ++n) {
    keptAs = asideName(file, n);
    // Taken before the copy, so no other copy is ever written over.
    const int fd = ::open(QFile::encodeName(keptAs).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      why = notLinked + QStringLiteral(", and it cannot be copied: ") + systemErrorText(errno);
      return SetAside::failed;
    }
    ::close(fd);
    if (copyWholeFile(file, keptAs, copyLimit, why)) return SetAside::copied;
    QFile::remove(keptAs);
    break;
  }
  if (n == kMaxAsideNames) why = QStringLiteral("every name up to %1 is taken").arg(keptAs);
  why = notLinked + QStringLiteral(", and it cannot be copied: ") + why;
  return SetAside::failed;
}

bool wasSetAside(const QString& path) { return QFileInfo::exists(asideName(finalTarget(path), 0)); }

void dropAside(const QString& keptAs) { ::unlink(QFile::encodeName(keptAs).constData()); }

bool isTemporaryOf(const QString& file, const QString& candidate) {
  const QString prefix = file + kTemporaryMark;
  if (candidate.size() != prefix.size() + kTemporaryLetters || !candidate.startsWith(prefix)) return false;
  return std::all_of(candidate.cbegin() + prefix.size(), candidate.cend(), [](QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
  });
}

namespace {

// The first link on the way to `path` that leads nowhere (a folder linked to a
// disk not mounted, a checkout not made); nothing when the way simply ends.
std::optional<QString> danglingLinkOn(const QString& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path full = fs::absolute(fs::path(QFile::encodeName(path).toStdString()), error);
  if (error) return std::nullopt;
  fs::path at;
  for (const fs::path& part : full.parent_path()) {
    at /= part;
    const fs::file_status own = fs::symlink_status(at, error);
    if (error || !fs::exists(own)) return std::nullopt;
    if (fs::is_symlink(own) && !fs::exists(fs::status(at, error))) return QFile::decodeName(at.c_str());
  }
  return std::nullopt;
}

}  // namespace

FileRead readWholeFile(const QString& path, qint64 limit, QByteArray& bytes, QString& why) {
  bytes.clear();
  {
    const std::lock_guard hold(faultMutex);
    if (activeReadFault && activeReadFault->first == QFileInfo(path).absoluteFilePath()) {
      why = systemErrorText(activeReadFault->second);
      return FileRead::failed;
    }
  }
  // Non-blocking, so a pipe left at the path cannot hold the program up.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int error = errno;
    const QString target = finalTarget(path);
    if (error == ENOENT && target == path) {
      const std::optional<QString> link = danglingLinkOn(path);
      if (!link) return FileRead::absent;
      why = systemErrorText(error) + QStringLiteral(" (%1 is a link to %2)").arg(*link, finalTarget(*link));
      return FileRead::failed;
    }
    why = systemErrorText(error);
    if (target != path) why += QStringLiteral(" (a link to %1)").arg(target);
    return FileRead::failed;
  }
  const auto failed = [&](QString reason) {
    ::close(fd);
    bytes.clear();
    why = std::move(reason);
    return FileRead::failed;
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) return failed(systemErrorText(errno));
  // A folder opens for reading; only its read says EISDIR.
  if (S_ISDIR(info.st_mode)) return failed(systemErrorText(EISDIR));
  if (!S_ISREG(info.st_mode)) return failed(QStringLiteral("not a regular file"));
  constexpr qint64 pieceBytes = 1 << 16;
  while (bytes.size() < limit) {
    const qint64 at = bytes.size();
    bytes.resize(std::min(at + pieceBytes, limit));
    const ssize_t got = ::read(fd, bytes.data() + at, static_cast<size_t>(bytes.size() - at));
    if (got < 0 && errno == EINTR) {
      bytes.resize(at);
      continue;
    }
    if (got < 0) return failed(systemErrorText(errno));
    bytes.resize(at + got);
    if (got == 0) break;
  }
  ::close(fd);
  return FileRead::read;
}

void tellFileTrouble(const QString& path, const std::string& line, const QString& notice) {
  {
    Trouble& t = trouble();
    const std::lock_guard hold(t.mutex);
    auto [it, fresh] = t.told.try_emplace(path, line);
    if (fresh || it->second != line) std::cerr << line << '\n';
    it->second = line;
  }
  // A notice still standing stays as it is; one the user closed comes back.
  if (!notice.isEmpty()) Notices::shared().post(path, notice);
}

void fileRecovered(const QString& path) {
  {
    Trouble& t = trouble();
    const std::lock_guard hold(t.mutex);
    t.told.erase(path);
  }
  // A damaged file's notice too, which no trouble line stands for.
  Notices::shared().withdraw(path);
}

FileWriteFault::FileWriteFault(const QString& folder, qint64 bytes, QString reason) {
  const std::lock_guard hold(faultMutex);
  activeFault = Fault{QFileInfo(folder).absoluteFilePath(), bytes, std::move(reason)};
}

FileWriteFault::~FileWriteFault() {
  const std::lock_guard hold(faultMutex);
  activeFault.reset();
}

FileLinkFault::FileLinkFault(const QString& path, int error) {
  const std::lock_guard hold(faultMutex);
  activeLinkFault.emplace(QFileInfo(path).absoluteFilePath(), error);
}

FileLinkFault::~FileLinkFault() {
  const std::lock_guard hold(faultMutex);
  activeLinkFault.reset();
}

FileReadFault::FileReadFault(const QString& path, int error) {
  const std::lock_guard hold(faultMutex);
  activeReadFault.emplace(QFileInfo(path).absoluteFilePath(), error);
}

FileReadFault::~FileReadFault() {
  const std::lock_guard hold(faultMutex);
  activeReadFault.reset();
}

}  // namespace tidewatch::platform
