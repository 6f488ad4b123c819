#include "platform/services/notification_queue.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <cmath>
#include <iostream>
#include <limits>

#include "platform/services/reminder_timer.h"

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

// The entries of a queue in the layout save() writes (QJsonDocument's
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

enum class Loaded { whole, damaged, unreadable };

// `requests`: what could be read of the queue; `damaged` when some of the file
// was not a request; `unreadable` when the file cannot be opened.
Loaded load(const QString& path, std::vector<NotificationRequest>& requests) {
  requests.clear();
  QFile file(path);
  if (!file.exists()) return Loaded::whole;
  if (!file.open(QIODevice::ReadOnly)) return Loaded::unreadable;
  const QByteArray text = file.readAll();
  std::vector<QByteArray> entries;
  const bool complete = splitEntries(text, entries);
  if (parseEntries(entries, requests) == 0 && complete) return Loaded::whole;
  // Damage that breaks the brackets or quotes can swallow the entries after
  // it; the line layout may still find them.
  std::vector<NotificationRequest> byLines;
  parseEntries(entriesByLines(text), byLines);
  if (byLines.size() > requests.size()) requests = std::move(byLines);
  return Loaded::damaged;
}

bool save(const QString& path, const std::vector<NotificationRequest>& requests) {
  QJsonArray list;
  for (const auto& r : requests) list.append(toJson(r));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(QJsonDocument(QJsonObject{{"requests", list}}).toJson());
  return file.commit();
}

}  // namespace

NotificationQueue::NotificationQueue(QString path, std::chrono::milliseconds lockWait)
    : path_(std::move(path)), lockWait_(lockWait) {}

QString NotificationQueue::defaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/tidewatch/pending-reminders.json");
}

bool NotificationQueue::update(const std::function<bool(std::vector<NotificationRequest>&)>& change) const {
  if (!QDir().mkpath(QFileInfo(path_).absolutePath())) {
    std::cerr << "Reminders: cannot create the folder of " << path_.toStdString() << '\n';
    return false;
  }
  QLockFile lock(path_ + QStringLiteral(".lock"));
  // A lock file whose owner is gone (its lock on the file died with it) is
  // taken over once it is this old, also when the owner was killed before it
  // wrote its name into it. A live owner keeps its lock however old it is.
  lock.setStaleLockTime(staleLockMs);
  if (!lock.tryLock(static_cast<int>(lockWait_.count()))) {
    std::cerr << "Reminders: " << path_.toStdString() << " is locked by another program\n";
    return false;
  }
  std::vector<NotificationRequest> requests;
  const Loaded loaded = load(path_, requests);
  if (loaded == Loaded::unreadable) {
    std::cerr << "Reminders: cannot read " << path_.toStdString() << '\n';
    return false;
  }
  const bool whole = loaded == Loaded::whole;
  if (!whole) {
    // Kept beside it before anything is written over it.
    const QString aside = path_ + QStringLiteral(".corrupt");
    QFile::remove(aside);
    if (!QFile::copy(path_, aside)) {
      std::cerr << "Reminders: " << path_.toStdString() << " is damaged and cannot be copied to " << aside.toStdString()
                << "; it is left as it is\n";
      return false;
    }
    std::cerr << "Reminders: " << path_.toStdString() << " was damaged; " << requests.size()
              << " reminders could be read and the file has been replaced (a copy is kept as " << aside.toStdString()
              << ")\n";
  }
  if (!change(requests) && whole) return true;
  if (!save(path_, requests)) {
    std::cerr << "Reminders: cannot write " << path_.toStdString() << '\n';
    return false;
  }
  queueWritten(path_, requests);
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
