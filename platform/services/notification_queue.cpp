#include "platform/services/notification_queue.h"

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

constexpr int lockTimeoutMs = 10000;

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

// False when the file exists but is not a whole queue; `requests` then holds
// what could be read of it.
bool load(const QString& path, std::vector<NotificationRequest>& requests) {
  requests.clear();
  QFile file(path);
  if (!file.exists()) return true;
  if (!file.open(QIODevice::ReadOnly)) return false;
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return false;
  const QJsonValue list = doc.object().value(QLatin1String("requests"));
  if (!list.isArray()) return false;
  bool whole = true;
  for (const QJsonValue& v : list.toArray()) {
    NotificationRequest r;
    if (fromJson(v, r)) {
      requests.push_back(std::move(r));
    } else {
      whole = false;
    }
  }
  return whole;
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

NotificationQueue::NotificationQueue(QString path) : path_(std::move(path)) {}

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
  if (!lock.tryLock(lockTimeoutMs)) {
    std::cerr << "Reminders: " << path_.toStdString() << " is locked by another program\n";
    return false;
  }
  std::vector<NotificationRequest> requests;
  const bool whole = load(path_, requests);
  if (!whole) std::cerr << "Reminders: " << path_.toStdString() << " was damaged and has been replaced\n";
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
