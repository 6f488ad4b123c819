#pragma once
// The one way the program writes a file (preferences, reminder queue, timer
// units, the copies of damaged files): the new content goes to a temporary
// file beside the old one, and only a complete one replaces it. Each write,
// the flush and the sync are checked before QSaveFile::commit(), which in
// Qt 6.4 renames a short file over the old one after a buffered write failed
// (a full disk). On any failure the temporary file is dropped and the old
// file stays byte for byte.

#include <QByteArray>
#include <QStandardPaths>
#include <QString>
#include <string>

namespace tidewatch::platform {

// Makes `bytes` the whole content of `path`, creating its folder when missing.
// False when it could not; `why` then holds the system's reason ("No space
// left on device").
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString& why);

// Makes `target` a copy of `source`, read a piece at a time; as above. Fails,
// writing nothing, when `source` holds more than `limit` bytes.
bool copyWholeFile(const QString& source, const QString& target, qint64 limit, QString& why);

// How a damaged file was moved out of the way.
enum class SetAside { renamed, copied, failed };

// Moves the damaged file `path` out of the way under the first free name of
// "<file>.corrupt", "<file>.corrupt.1", ... beside it, never over an older
// copy: a rename, which takes no space and no time whatever the file's size.
// A link is followed: its final target is set aside beside the target, and
// the link stays. Only a file that cannot be renamed (one mounted on its own)
// is copied instead, when it holds at most `copyLimit` bytes; otherwise it
// stays where it is, with the reason in `why`. `keptAs` gets the name used.
SetAside setAside(const QString& path, qint64 copyLimit, QString& keptAs, QString& why);

// Renames `keptAs` back to where setAside() took it from, when no new file
// could be written in its place; never over a file that has appeared there.
// False, with the reason in `why`, when it stays where it is.
bool putBack(const QString& keptAs, const QString& path, QString& why);

// The file a path finally names: the target of a link (of a link ...), which
// need not exist; the path itself otherwise.
QString finalTarget(const QString& path);

// Creates the folder `path` goes in, when missing; false with `why` set when
// it cannot.
bool makeFolderFor(const QString& path, QString& why);

// `rest` in the user's folder of that kind, as QStandardPaths finds it (the
// XDG variable, else below HOME, else below "/"), with no doubled "/".
QString userFolder(QStandardPaths::StandardLocation kind, const QString& rest);

// The system's text for an errno value ("Read-only file system").
QString systemErrorText(int error);

// What reading a whole file found.
enum class FileRead { read, absent, failed };

// Reads at most `limit` bytes of `path` into `bytes`. Absent only when there
// is no such file (a link to a missing file is not absent: what it stood for
// is somewhere out of reach); anything else that stops the read (no permission, a folder
// where the file should be, an I/O error) fails with the system's reason in
// `why`.
FileRead readWholeFile(const QString& path, qint64 limit, QByteArray& bytes, QString& why);

// One line on standard error per spell of trouble with a file: `line` is
// written unless it is the line last written for `path`. `notice`, when given,
// goes to the window's notice line under `path` every time, so a notice the
// user closed shows again when the trouble happens again. fileRecovered() (a
// good read or write of the file) ends the spell and takes away every notice
// about the file. Any thread.
void tellFileTrouble(const QString& path, const std::string& line, const QString& notice = {});
void fileRecovered(const QString& path);

// For tests: while one lives, every write into `folder` (or below it) stops
// after `bytes` bytes with `reason`, as a full disk stops it.
class FileWriteFault {
 public:
  FileWriteFault(const QString& folder, qint64 bytes, QString reason = QStringLiteral("No space left on device"));
  ~FileWriteFault();
  FileWriteFault(const FileWriteFault&) = delete;
  FileWriteFault& operator=(const FileWriteFault&) = delete;
};

// For tests: while one lives, putBack() to `path` fails with the errno `error`.
class FileRenameFault {
 public:
  FileRenameFault(const QString& path, int error);
  ~FileRenameFault();
  FileRenameFault(const FileRenameFault&) = delete;
  FileRenameFault& operator=(const FileRenameFault&) = delete;
};

// For tests: while one lives, reading `path` fails with the errno `error`,
// as a file the user may not read does even for root.
class FileReadFault {
 public:
  FileReadFault(const QString& path, int error);
  ~FileReadFault();
  FileReadFault(const FileReadFault&) = delete;
  FileReadFault& operator=(const FileReadFault&) = delete;
};

}  // namespace tidewatch::platform
