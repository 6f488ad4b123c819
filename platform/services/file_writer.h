#pragma once
// The one way the program writes a file (preferences, reminder queue, timer
// units, the copies of damaged files): the new content goes to a temporary
// file beside the old one ("<file>.tidewatch-" and six letters or digits),
// and only a complete one replaces it. Each write, the sync and the rename
// are checked, with the system's reason kept (QSaveFile in Qt 6.4 renames a
// short file over the old one after a buffered write failed, and keeps no
// reason when it cannot start). On any failure the temporary file is removed
// and the old file stays byte for byte.

#include <QByteArray>
#include <QStandardPaths>
#include <QString>
#include <string>

namespace tidewatch::platform {

// Makes `bytes` the whole content of `path`, creating its folder when missing.
// False when it could not; `why` then holds the system's reason ("No space
// left on device"), and for a link " (a link to <the file>)".
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString& why);

// Makes `target` a copy of `source`, read a piece at a time; as above. Fails,
// writing nothing, when `source` holds more than `limit` bytes.
bool copyWholeFile(const QString& source, const QString& target, qint64 limit, QString& why);

// How a damaged file was kept before anything is written in its place.
enum class SetAside { linked, copied, failed };

// Keeps the damaged file `path` under a second name, the first free of
// "<file>.corrupt", "<file>.corrupt.1", ... beside it, never over an older
// copy: a hard link, which takes no space and no time whatever the file's
// size. The file itself stays where it is until a whole new one replaces it,
// so no start ever finds it gone. A link is followed: its final target is
// kept beside the target, and the link stays. Only where no link can be made
// (a file system without them, a file mounted on its own) is it copied, when
// it holds at most `copyLimit` bytes; otherwise nothing is kept, with the
// reason in `why`. `keptAs` gets the name used.
SetAside setAside(const QString& path, qint64 copyLimit, QString& keptAs, QString& why);

// Removes the name setAside() made, when nothing could be written in the
// file's place: the damaged file is then still where it was.
void dropAside(const QString& keptAs);

// Whether a damaged `path` was ever kept aside under the first such name.
bool wasSetAside(const QString& path);

// Whether `candidate` is a temporary file a write of `file` makes.
bool isTemporaryOf(const QString& file, const QString& candidate);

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
// is no such file where its folder really is (a link to a missing file, or a
// folder on the way that is a link to nothing, is not absent: what it stood
// for is somewhere out of reach); anything else that stops the read (no permission, a folder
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

// For tests: while one lives, setAside() cannot link `path` under another
// name and fails with the errno `error`, as on a file system without hard
// links, so it copies.
class FileLinkFault {
 public:
  FileLinkFault(const QString& path, int error);
  ~FileLinkFault();
  FileLinkFault(const FileLinkFault&) = delete;
  FileLinkFault& operator=(const FileLinkFault&) = delete;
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
