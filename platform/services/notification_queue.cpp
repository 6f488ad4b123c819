#include "platform/services/notification_queue.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "platform/services/file_writer.h"
#include "platform/services/notices.h"

namespace tidewatch::platform {
namespace {

QJsonObject toJson(const NotificationRequest& r) {
  const CalendarTrigger& t = r.trigger;
  return QJsonObject{
      {"identifier", QString::fromStdString(r.identifier)},
      {"title", QString::fromStdString(r.content.title)},
      {"subtitle", QString::fromStdString(r.content.subtitle)},
      {"body", QString::fromStdString(r.content.body)},
      {"sound", QString::fromStdString(r.content.sound)},
      {"trigger", QJsonObject{{"year", t.year},
                              {"month", t.month},
                              {"day", t.day},
                              {"hour", t.hour},
                              {"minute", t.minute},
                              {"second", t.second}}},
  };
}

bool readText(const QJsonObject& o, const char* key, std::string& out) {
  const QJsonValue v = o.value(QLatin1String(key));
  if (!v.isString()) return false;
  out = v.toString().toStdString();
  return true;
}

bool readInt(const QJsonObject& o, const char* key, int& out) {
  const QJsonValue v = o.value(QLatin1String(key));
  if (!v.isDouble()) return false;
  const double d = v.toDouble();
  if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) || d != std::trunc(d)) {
    return false;
  }
  out = static_cast<int>(d);
  return true;
}

bool fromJson(const QJsonValue& value, NotificationRequest& r) {
  if (!value.isObject()) return false;
  const QJsonObject o = value.toObject();
  const QJsonValue trigger = o.value(QLatin1String("trigger"));
  if (!trigger.isObject()) return false;
  const QJsonObject t = trigger.toObject();
  CalendarTrigger& c = r.trigger;
  return readText(o, "identifier", r.identifier) && readText(o, "title", r.content.title) &&
         readText(o, "subtitle", r.content.subtitle) && readText(o, "body", r.content.body) &&
         readText(o, "sound", r.content.sound) && readInt(t, "year", c.year) && readInt(t, "month", c.month) &&
         readInt(t, "day", c.day) && readInt(t, "hour", c.hour) && readInt(t, "minute", c.minute) &&
         readInt(t, "second", c.second);
}

qsizetype skipSpaces(const QByteArray& text, qsizetype i) {
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
  return i;
}

// The end of the JSON string opening at i, after its closing quote; -1 when it never closes.
qsizetype skipString(const QByteArray& text, qsizetype i) {
  for (++i; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return i + 1;
    }
  }
  return -1;
}

// The end of the JSON value starting at i, found by its brackets and quotes
// alone; -1 when the text ends first or the brackets do not match. Nesting
// costs no stack, however deep.
qsizetype skipValue(const QByteArray& text, qsizetype i) {
  i = skipSpaces(text, i);
  if (i >= text.size()) return -1;
  if (text[i] == '"') return skipString(text, i);
  if (text[i] != '{' && text[i] != '[') {
    const qsizetype start = i;
    while (i < text.size() && !QByteArrayView(",]} \t\r\n").contains(text[i])) ++i;
    return i > start ? i : -1;
  }
  std::vector<char> open;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      i = skipString(text, i);
      if (i < 0) return -1;
      --i;
    } else if (c == '{' || c == '[') {
      open.push_back(c == '{' ? '}' : ']');
    } else if (c == '}' || c == ']') {
      if (open.empty() || open.back() != c) return -1;
      open.pop_back();
      if (open.empty()) return i + 1;
    }
  }
  return -1;
}

// The texts of the entries of the top-level "requests" array, each one whole
// JSON value, so that one bad entry costs only itself. False when the text
// holds no such array or breaks off; `entries` then holds those before the break.
bool splitEntries(const QByteArray& text, std::vector<QByteArray>& entries) {
  qsizetype i = skipSpaces(text, 0);
  if (i >= text.size() || text[i] != '{') return false;
  i = skipSpaces(text, i + 1);
  bool found = false;
  while (i < text.size() && text[i] != '}') {
    if (text[i] != '"') return false;
    const qsizetype keyEnd = skipString(text, i);
    if (keyEnd < 0) return false;
    const bool isList = !found && text.sliced(i, keyEnd - i) == "\"requests\"";
    i = skipSpaces(text, keyEnd);
    if (i >= text.size() || text[i] != ':') return false;
    i = skipSpaces(text, i + 1);
    if (isList) {
      if (i >= text.size() || text[i] != '[') return false;
      found = true;
      i = skipSpaces(text, i + 1);
      while (i < text.size() && text[i] != ']') {
        const qsizetype end = skipValue(text, i);
        if (end < 0) return false;
        entries.push_back(text.sliced(i, end - i));
        i = skipSpaces(text, end);
        if (i < text.size() && text[i] == ',') i = skipSpaces(text, i + 1);
      }
      if (i >= text.size()) return false;
      ++i;
    } else {
      i = skipValue(text, i);
      if (i < 0) return false;
    }
    i = skipSpaces(text, i);
    if (i < text.size() && text[i] == ',') i = skipSpaces(text, i + 1);
  }
  return found && i < text.size();
}

// The entries of a queue in the layout queueText() writes (QJsonDocument's
// indented form: each entry opens and closes on a line of its own, eight
// spaces in), found line by line, so that a broken quote or bracket costs
// only the entry it is in.
std::vector<QByteArray> entriesByLines(const QByteArray& text) {
  const QByteArray open = QByteArray(8, ' ') + '{';
  const QByteArray close = QByteArray(8, ' ') + '}';
  std::vector<QByteArray> entries;
  qsizetype start = -1;
  for (qsizetype at = 0; at < text.size();) {
    qsizetype end = text.indexOf('\n', at);
    if (end < 0) end = text.size();
    const QByteArrayView line(text.constData() + at, end - at);
    if (line == open) {
      start = at;  // also when the entry before never closed
    } else if (start >= 0 && (line == close || line == close + ',')) {
      entries.push_back(text.sliced(start, at + close.size() - start));
      start = -1;
    }
    at = end + 1;
  }
  return entries;
}

// The requests of those entries; answers how many entries were not requests.
std::size_t parseEntries(const std::vector<QByteArray>& entries, std::vector<NotificationRequest>& requests) {
  std::size_t bad = 0;
  for (const QByteArray& entry : entries) {
    // One at a time: a number out of range or nesting too deep spoils only its own entry.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson('[' + entry + ']', &error);
    NotificationRequest r;
    if (error.error == QJsonParseError::NoError && fromJson(doc.array().at(0), r)) {
      requests.push_back(std::move(r));
    } else {
      ++bad;
    }
  }
  return bad;
}

// The requests of a queue that is one whole JSON document of the form queueText()
// writes, with nothing but requests in its list; nothing otherwise.
std::optional<std::vector<NotificationRequest>> wholeQueue(const QByteArray& text) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  const QJsonValue list = doc.object().value(QLatin1String("requests"));
  if (!list.isArray()) return std::nullopt;
  std::vector<NotificationRequest> requests;
  for (const QJsonValue& entry : list.toArray()) {
    NotificationRequest r;
    if (!fromJson(entry, r)) return std::nullopt;
    requests.push_back(std::move(r));
  }
  return requests;
}

enum class Loaded { whole, damaged, unreadable };

// `requests`: what could be read of the queue; `damaged` when the file was
// not read cleanly (anything but one whole document of requests, stray bytes
// after it or a trailing comma too); `unreadable` when it cannot be read, with
// the reason in `why`.
Loaded load(const QString& path, std::vector<NotificationRequest>& requests, QString& why) {
  requests.clear();
  QByteArray text;
  // No more than a queue can hold: a huge file is damage, and no start waits on its size.
  switch (readWholeFile(path, NotificationQueue::maxFileBytes + 1, text, why)) {
    case FileRead::absent:
      return Loaded::whole;
    case FileRead::failed:
      return Loaded::unreadable;
    case FileRead::read:
      break;
  }
  if (text.size() > NotificationQueue::maxFileBytes) {
    // What the start of it holds may still be whole entries.
    parseEntries(entriesByLines(text), requests);
    return Loaded::damaged;
  }
  if (auto whole = wholeQueue(text)) {
    requests = std::move(*whole);
    return Loaded::whole;
  }
  std::vector<QByteArray> entries;
  splitEntries(text, entries);
  parseEntries(entries, requests);
  // Damage that breaks the brackets or quotes can swallow the entries after
  // it; the line layout may still find them.
  std::vector<NotificationRequest> byLines;
  parseEntries(entriesByLines(text), byLines);
  if (byLines.size() > requests.size()) requests = std::move(byLines);
  // A document written twice over itself holds each request twice: once is enough.
  std::set<std::string> seen;
  std::erase_if(requests, [&seen](const NotificationRequest& r) { return !seen.insert(r.identifier).second; });
  return Loaded::damaged;
}

QByteArray queueText(const std::vector<NotificationRequest>& requests) {
  QJsonArray list;
  for (const auto& r : requests) list.append(toJson(r));
  return QJsonDocument(QJsonObject{{"requests", list}}).toJson();
}

// When this program last let go of a queue lock.
std::atomic<std::chrono::steady_clock::rep> lastRelease{0};

// An exclusive lock on "<queue>.lock", held by the kernel for as long as the
// descriptor is open, so it ends with its owner however that ends. The holder
// removes the file as it lets go; whoever locked that file meanwhile sees it
// is gone and starts again on a new one. Waiters look often; a program that
// just let go waits a little longer before it takes the lock again, so the
// others get their turn.
class QueueLock {
 public:
  enum class Result { held, busy, failed };

  ~QueueLock() {
    if (fd_ < 0) return;
    ::unlink(name_.constData());
    ::close(fd_);
    lastRelease = std::chrono::steady_clock::now().time_since_epoch().count();
  }

  // Waits up to `wait` for another holder to let go; `why` says why not when failed.
  Result take(const QString& path, std::chrono::milliseconds wait, QString& why) {
    using Clock = std::chrono::steady_clock;
    name_ = QFile::encodeName(path);
    const auto deadline = Clock::now() + wait;
    const Clock::time_point released{Clock::duration(lastRelease.load())};
    if (const auto since = Clock::now() - released; since < courtesy) std::this_thread::sleep_for(courtesy - since);
    auto pause = std::chrono::microseconds(50);
    for (;;) {
      fd_ = ::open(name_.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
      if (fd_ < 0) {
        why = systemErrorText(errno);
        return Result::failed;
      }
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        // Held, unless the holder before removed the file meanwhile.
        struct stat held {};
        struct stat named {};
        if (::fstat(fd_, &held) == 0 && ::stat(name_.constData(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev) {
          return Result::held;
        }
      } else if (errno != EWOULDBLOCK) {
        why = systemErrorText(errno);
        ::close(fd_);
        fd_ = -1;
        return Result::failed;
      }
      ::close(fd_);
      fd_ = -1;
      if (Clock::now() >= deadline) return Result::busy;
      // Holders keep it for one read, merge and write: short pauses, growing a little.
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, maxPause);
    }
  }

 private:
  static constexpr std::chrono::microseconds maxPause{500};
  static constexpr std::chrono::microseconds courtesy{2 * maxPause};

  QByteArray name_;
  int fd_ = -1;
};

// The temporary files a writer of the queue makes beside it are left behind
// only by a writer killed mid-write. Every writer holds the queue lock while
// its file exists, so under the lock such a file is stale. Only the names the
// writer makes are looked at: a user's copy beside the queue stays.
void removeStaleTemporaries(const QString& path) {
  const QFileInfo queue(path);
  for (const QFileInfo& entry : queue.absoluteDir().entryInfoList({queue.fileName() + QStringLiteral(".*")},
                                                                  QDir::Files | QDir::Hidden | QDir::System)) {
    if (!entry.isSymLink() && isTemporaryOf(queue.absoluteFilePath(), entry.absoluteFilePath())) {
      QFile::remove(entry.filePath());
    }
  }
}

}  // namespace

NotificationQueue::NotificationQueue(QString path, std::chrono::milliseconds lockWait)
    : path_(std::move(path)), lockWait_(lockWait) {}

QString NotificationQueue::defaultPath() {
  return userFolder(QStandardPaths::GenericDataLocation, QStringLiteral("tidewatch/pending-reminders.json"));
}

bool NotificationQueue::update(const std::function<bool(std::vector<NotificationRequest>&)>& change, QString* whyNot,
                               bool* setAsideNow) const {
  if (setAsideNow != nullptr) *setAsideNow = false;
  const std::string file = path_.toStdString();
  const auto fail = [&](const std::string& line, const QString& why, const QString& notice) {
    tellFileTrouble(path_, "Reminders: " + line, notice);
    if (whyNot != nullptr) *whyNot = why;
    return false;
  };
  const auto notSaved = [](const QString& why) { return QStringLiteral("Could not save the reminders: %1.").arg(why); };
  QString why;
  // The lock file goes there too.
  if (!makeFolderFor(path_, why)) {
    return fail("cannot create the folder of " + file + ": " + why.toStdString(), why, notSaved(why));
  }
  QueueLock lock;
  switch (lock.take(path_ + QStringLiteral(".lock"), lockWait_, why)) {
    case QueueLock::Result::held:
      break;
    case QueueLock::Result::busy:
      why = QStringLiteral("locked by another program");
      return fail(file + " is locked by another program", why, notSaved(why));
    case QueueLock::Result::failed:
      return fail("cannot lock " + file + ".lock: " + why.toStdString(), why, notSaved(why));
  }
  removeStaleTemporaries(path_);
  std::vector<NotificationRequest> requests;
  const Loaded loaded = load(path_, requests, why);
  if (loaded == Loaded::unreadable) {
    return fail("cannot read " + file + ": " + why.toStdString(), why,
                QStringLiteral("Could not read the reminders: %1.").arg(why));
  }
  const bool whole = loaded == Loaded::whole;
  if (setAsideNow != nullptr) *setAsideNow = !whole;
  const std::size_t readable = requests.size();
  QString aside;
  // Kept under another name before anything is written in its place.
  const SetAside moved = whole ? SetAside::failed : setAside(path_, maxFileBytes, aside, why);
  if (!whole && moved == SetAside::failed) {
    return fail(file + " is damaged and cannot be set aside as " + aside.toStdString() + ": " + why.toStdString() +
                    "; it is left as it is",
                why,
                QStringLiteral("The reminders file is damaged and could not be set aside as %1: %2.").arg(aside, why));
  }
  if (!change(requests) && whole) {
    fileRecovered(path_);
    return true;
  }
  if (!writeWholeFile(path_, queueText(requests), why)) {
    // The damaged file is still in its place, rather than no queue at all.
    if (!whole) dropAside(aside);
    return fail("cannot write " + file + ": " + why.toStdString() + "; the change is kept for the next try", why,
                notSaved(why));
  }
  fileRecovered(path_);
  if (!whole) {
    const bool copied = moved == SetAside::copied;
    const std::string count = readable == 1 ? "1 reminder" : std::to_string(readable) + " reminders";
    std::cerr << "Reminders: " << file << " was damaged; " << count << " could be read and the file has been replaced ("
              << (copied ? "a copy is" : "it is") << " kept as " << aside.toStdString() << ")\n";
    const QString kept = readable == 0   ? QStringLiteral("none of its reminders could be read")
                         : readable == 1 ? QStringLiteral("the 1 reminder that could be read is kept")
                                         : QStringLiteral("the %1 reminders that could be read are kept").arg(readable);
    // Nothing is left for the user to do: it stands behind what is.
    Notices::shared().post(path_,
                           (copied ? QStringLiteral("The reminders file was damaged; a copy is kept as %1, and %2.")
                                   : QStringLiteral("The reminders file was damaged and is kept as %1; %2."))
                               .arg(aside, kept),
                           NoticeKind::toKnow);
  }
  return true;
}

std::vector<NotificationRequest> NotificationQueue::read() const {
  std::vector<NotificationRequest> out;
  update([&out](std::vector<NotificationRequest>& requests) {
    out = requests;
    return false;
  });
  return out;
}

}  // namespace tidewatch::platform
