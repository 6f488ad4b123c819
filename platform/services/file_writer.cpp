#include "platform/services/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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
std::optional<std::pair<QString, int>> activeRenameFault;

// Far more set-aside copies than any user keeps; beyond them nothing more is set aside.
constexpr int kMaxAsideNames = 1000;

QString asideName(const QString& file, int n) {
  return n == 0 ? file + QStringLiteral(".corrupt") : file + QStringLiteral(".corrupt.%1").arg(n);
}

// Renames without replacing: false with errno EEXIST when `to` is taken.
bool renameNoReplace(const QByteArray& from, const QByteArray& to) {
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without that flag: a hard link is made only under a free name.
  if (::link(from.constData(), to.constData()) != 0) return false;
  ::unlink(from.constData());
  return true;
}

// How many bytes a write into `path` may take before the test's fault stops it.
std::optional<Fault> faultFor(const QString& path) {
  const std::lock_guard hold(faultMutex);
  if (!activeFault) return std::nullopt;
  const QString folder = activeFault->folder;
  if (path != folder && !path.startsWith(folder + QLatin1Char('/'))) return std::nullopt;
  return activeFault;
}

// QSaveFile keeps no reason when it cannot start the temporary file, so the
// same question is put to the system directly.
QString whyNotStarted(const QString& path, const QSaveFile& file) {
  if (QFileInfo(path).isDir()) return systemErrorText(EISDIR);
  // QSaveFile refuses an existing file it may not write with a text of its
  // own; the system says why ("Read-only file system" on a read-only mount).
  const QByteArray name = QFile::encodeName(path);
  if (::access(name.constData(), F_OK) == 0 && ::access(name.constData(), W_OK) != 0) return systemErrorText(errno);
  QByteArray probe = QFile::encodeName(QFileInfo(path).absolutePath() + QStringLiteral("/.tidewatch-XXXXXX"));
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return systemErrorText(errno);
  ::close(fd);
  ::unlink(probe.constData());
  return file.errorString();
}

// Writes what `produce` hands over through a QSaveFile, every step checked.
// `produce` appends the next piece to its argument and answers false when
// it cannot read its source (with `why` set); an empty piece ends the file.
bool writeChecked(const QString& path, const std::function<bool(QByteArray&)>& produce, QString& why) {
  if (!makeFolderFor(path, why)) return false;
  QSaveFile file(path);
  // Unbuffered: each write reaches the system at once and comes back with its
  // own error, instead of in a flush that keeps no reason.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    why = whyNotStarted(path, file);
    return false;
  }
  const std::optional<Fault> fault = faultFor(path);
  qint64 total = 0;
  const auto fail = [&](QString reason) {
    why = std::move(reason);
    file.cancelWriting();
    file.commit();  // removes the temporary file; the old one stays
    return false;
  };
  for (;;) {
    QByteArray piece;
    if (!produce(piece)) return fail(why);
    if (piece.isEmpty()) break;
    qint64 at = 0;
    while (at < piece.size()) {
      qint64 size = piece.size() - at;
      if (fault && total + size > fault->bytes) size = fault->bytes - total;
      // A full disk takes part of a write and refuses the rest.
      const qint64 written = size > 0 ? file.write(piece.constData() + at, size) : 0;
      if (written <= 0) return fail(fault && total >= fault->bytes ? fault->reason : file.errorString());
      at += written;
      total += written;
    }
  }
  if (!file.flush()) return fail(file.errorString());
  if (::fdatasync(file.handle()) != 0 && errno != EINVAL) return fail(systemErrorText(errno));
  if (!file.commit()) {
    why = file.errorString();
    return false;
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
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    why = in.errorString();
    return false;
  }
  if (in.size() > limit) return tooLarge();
  constexpr qint64 pieceBytes = 1 << 16;
  qint64 total = 0;
  return writeChecked(
      target,
      [&](QByteArray& piece) {
        piece = in.read(pieceBytes);
        if (in.error() != QFileDevice::NoError) {
          why = in.errorString();
          return false;
        }
        // It may grow while it is copied.
        total += piece.size();
        return total <= limit || tooLarge();
      },
      why);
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
  const QByteArray from = QFile::encodeName(file);
  int n = 0;
  for (; n < kMaxAsideNames; ++n) {
    keptAs = asideName(file, n);
    if (renameNoReplace(from, QFile::encodeName(keptAs))) return SetAside::renamed;
    if (errno != EEXIST) break;
  }
  QString notRenamed =
      n == kMaxAsideNames ? QStringLiteral("every name up to %1 is taken").arg(keptAs) : systemErrorText(errno);
  for (n = 0; n < kMaxAsideNames; ++n) {
    keptAs = asideName(file, n);
    // Taken before the copy, so no other copy is ever written over.
    const int fd = ::open(QFile::encodeName(keptAs).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      why = notRenamed + QStringLiteral(", and it cannot be copied: ") + systemErrorText(errno);
      return SetAside::failed;
    }
    ::close(fd);
    if (copyWholeFile(file, keptAs, copyLimit, why)) return SetAside::copied;
    QFile::remove(keptAs);
    break;
  }
  if (n == kMaxAsideNames) why = QStringLiteral("every name up to %1 is taken").arg(keptAs);
  why = notRenamed + QStringLiteral(", and it cannot be copied: ") + why;
  return SetAside::failed;
}

bool putBack(const QString& keptAs, const QString& path, QString& why) {
  const QString file = finalTarget(path);
  {
    const std::lock_guard hold(faultMutex);
    if (activeRenameFault && activeRenameFault->first == QFileInfo(file).absoluteFilePath()) {
      why = systemErrorText(activeRenameFault->second);
      return false;
    }
  }
  if (renameNoReplace(QFile::encodeName(keptAs), QFile::encodeName(file))) return true;
  why = systemErrorText(errno);
  return false;
}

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
    if (error == ENOENT && target == path) return FileRead::absent;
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

FileRenameFault::FileRenameFault(const QString& path, int error) {
  const std::lock_guard hold(faultMutex);
  activeRenameFault.emplace(QFileInfo(path).absoluteFilePath(), error);
}

FileRenameFault::~FileRenameFault() {
  const std::lock_guard hold(faultMutex);
  activeRenameFault.reset();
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
