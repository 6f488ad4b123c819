#include "platform/services/notification_centre.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QVariantMap>
#include <algorithm>
#include <iostream>
#include <iterator>
#include <utility>

#include "platform/foundation/device.h"
#include "platform/services/app_identity.h"
#include "platform/services/bundle.h"
#include "platform/services/reminder_timer.h"
#include "platform/services/sound_player.h"

namespace tidewatch::platform {
namespace {

const QString serverName = QStringLiteral("org.freedesktop.Notifications");
const QString serverPath = QStringLiteral("/org/freedesktop/Notifications");
constexpr int callTimeoutMs = 5000;
// The longest the centre sleeps between looks at the queue, so a suspend or a
// clock change delays a reminder by a minute at most.
constexpr double maxSleepSeconds = 60;

// Empty when a server owns the name or can be started for it; else why not.
QString serverMissing(QDBusConnection bus) {
  if (!bus.isConnected()) return QStringLiteral("there is no session bus");
  QDBusConnectionInterface* bus_interface = bus.interface();
  if (bus_interface == nullptr) return QStringLiteral("the session bus does not answer");
  if (bus_interface->isServiceRegistered(serverName)) return {};
  const QDBusReply<QStringList> activatable = bus_interface->call(QStringLiteral("ListActivatableNames"));
  if (activatable.isValid() && activatable.value().contains(serverName)) return {};
  return QStringLiteral("no notification server on the session bus");
}

QDBusMessage serverCall(const QString& method) {
  return QDBusMessage::createMethodCall(serverName, serverPath, serverName, method);
}

QStringList serverCapabilities(QDBusConnection bus) {
  const QDBusReply<QStringList> reply =
      bus.call(serverCall(QStringLiteral("GetCapabilities")), QDBus::Block, callTimeoutMs);
  return reply.isValid() ? reply.value() : QStringList{};
}

std::optional<QString> soundFile(const NotificationRequest& r) {
  if (r.content.sound.empty()) return std::nullopt;
  return Bundle::main().urlForResource(QString::fromStdString(r.content.sound));
}

// Summary: the title; body: the subtitle over the body.
bool notify(QDBusConnection bus, const NotificationRequest& r, const std::optional<QString>& sound) {
  QString body = QString::fromStdString(r.content.body);
  if (!r.content.subtitle.empty()) {
    const QString subtitle = QString::fromStdString(r.content.subtitle);
    body = body.isEmpty() ? subtitle : subtitle + QLatin1Char('\n') + body;
  }
  QVariantMap hints{{QStringLiteral("desktop-entry"), QString::fromLatin1(desktopId)}};
  if (sound) hints.insert(QStringLiteral("sound-file"), *sound);
  QDBusMessage call = serverCall(QStringLiteral("Notify"));
  call << QString::fromLatin1(applicationName) << 0u << QString::fromLatin1(desktopId)
       << QString::fromStdString(r.content.title) << body << QStringList{} << hints << -1;
  const QDBusMessage reply = bus.call(call, QDBus::Block, callTimeoutMs);
  if (reply.type() == QDBusMessage::ReplyMessage) return true;
  std::cerr << "Reminders: the notification server refused " << r.identifier << ": "
            << reply.errorMessage().toStdString() << '\n';
  return false;
}

}  // namespace

NotificationCentre::NotificationCentre(QString queuePath, QObject* parent)
    : QObject(parent), queue_(std::move(queuePath)) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { deliverDueInBackground(); });
  writer_.setMaxThreadCount(1);
}

NotificationCentre::~NotificationCentre() { waitForWrites(); }

NotificationCentre& NotificationCentre::current() {
  // Never destroyed: it may outlive the application object at exit. What the
  // last turn of the event loop changed is written before the program ends.
  static NotificationCentre* centre = [] {
    auto* made = new NotificationCentre();
    if (QCoreApplication* app = QCoreApplication::instance()) {
      connect(app, &QCoreApplication::aboutToQuit, made, &NotificationCentre::waitForWrites);
    }
    return made;
  }();
  return *centre;
}

void NotificationCentre::requestAuthorization(AuthorizationOptions, AuthorizationAnswer completion) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    // Answered later all the same, as the bus would.
    QMetaObject::invokeMethod(
        this, [completion] { completion(false, "there is no session bus"); }, Qt::QueuedConnection);
    return;
  }
  const auto busCall = [](const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                          QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), method);
  };
  // Owned now, else startable on demand.
  auto* owned = new QDBusPendingCallWatcher(bus.asyncCall(busCall(QStringLiteral("NameHasOwner")) << serverName), this);
  connect(owned, &QDBusPendingCallWatcher::finished, this,
          [this, bus, busCall, completion](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            const QDBusPendingReply<bool> hasOwner = *w;
            if (hasOwner.isError()) {
              completion(false, hasOwner.error().message().toStdString());
              return;
            }
            if (hasOwner.value()) {
              completion(true, std::nullopt);
              return;
            }
            auto* startable =
                new QDBusPendingCallWatcher(bus.asyncCall(busCall(QStringLiteral("ListActivatableNames"))), this);
            connect(startable, &QDBusPendingCallWatcher::finished, this, [completion](QDBusPendingCallWatcher* s) {
              s->deleteLater();
              const QDBusPendingReply<QStringList> names = *s;
              if (names.isError()) {
                completion(false, names.error().message().toStdString());
              } else if (names.value().contains(serverName)) {
                completion(true, std::nullopt);
              } else {
                completion(false, "no notification server on the session bus");
              }
            });
          });
}

void NotificationCentre::add(const NotificationRequest& request, const Completion& completion) {
  const std::optional<Date> fires = request.trigger.nextTriggerDate();
  const bool future = fires && fires->timeIntervalSince1970() > now();
  {
    const std::lock_guard hold(changesMutex_);
    changes_.push_back({request, future, completion});
  }
  scheduleWrite();
}

void NotificationCentre::removeAllPendingNotificationRequests() {
  {
    const std::lock_guard hold(changesMutex_);
    changes_.push_back({std::nullopt, false, {}});
  }
  scheduleWrite();
}

std::vector<NotificationRequest> NotificationCentre::pendingNotificationRequests() const {
  const std::lock_guard writing(writeMutex_);
  std::vector<NotificationRequest> requests = queue_.read();
  const std::lock_guard hold(changesMutex_);
  applyChanges(changes_, requests);
  return requests;
}

void NotificationCentre::waitForWrites() {
  writer_.waitForDone();
  writeChanges();
}

bool NotificationCentre::applyChanges(const std::vector<Change>& changes, std::vector<NotificationRequest>& requests) {
  bool changed = false;
  for (const Change& change : changes) {
    if (!change.request) {
      changed = changed || !requests.empty();
      requests.clear();
      continue;
    }
    const auto same = [&](const NotificationRequest& r) { return r.identifier == change.request->identifier; };
    changed = std::erase_if(requests, same) > 0 || changed;
    if (change.future) {
      requests.push_back(*change.request);
      changed = true;
    }
  }
  return changed;
}

std::vector<NotificationCentre::Change> NotificationCentre::takeChanges() {
  const std::lock_guard hold(changesMutex_);
  return std::exchange(changes_, {});
}

void NotificationCentre::scheduleWrite() {
  if (writeScheduled_) return;
  writeScheduled_ = true;
  // After the caller's turn of the event loop, so that its changes share one write.
  QMetaObject::invokeMethod(
      this,
      [this] {
        writeScheduled_ = false;
        writer_.start([this] { writeChanges(); });
      },
      Qt::QueuedConnection);
}

void NotificationCentre::writeChanges() {
  const std::lock_guard writing(writeMutex_);
  std::vector<Change> changes = takeChanges();
  if (changes.empty()) return;
  std::vector<CalendarTrigger> queued;
  const bool written = queue_.update([&](std::vector<NotificationRequest>& requests) {
    const bool changed = applyChanges(changes, requests);
    for (const auto& r : requests) queued.push_back(r.trigger);
    return changed;
  });
  finishChanges(std::move(changes), written, std::move(queued));
}

void NotificationCentre::finishChanges(std::vector<Change> changes, bool written, std::vector<CalendarTrigger> queued) {
  std::vector<Completion> completions;
  for (Change& change : changes) {
    if (change.completion) completions.push_back(std::exchange(change.completion, {}));
  }
  if (!written) {
    // Ahead of anything made since, to keep the order of the changes.
    const std::lock_guard hold(changesMutex_);
    changes_.insert(changes_.begin(), std::make_move_iterator(changes.begin()), std::make_move_iterator(changes.end()));
  }
  std::optional<std::string> error;
  if (!written) {
    error = "cannot write the reminder queue " + queue_.path().toStdString() + "; the change is kept for the next try";
  }
  QMetaObject::invokeMethod(
      this,
      [this, completions = std::move(completions), error, queued = std::move(queued)] {
        for (const Completion& completion : completions) completion(error);
        armTimer(error.has_value(), queued);
      },
      Qt::QueuedConnection);
}

int NotificationCentre::deliverDue() { return deliverPass(false); }

void NotificationCentre::deliverDueInBackground() {
  writer_.start([this] { deliverPass(true); });
}

int NotificationCentre::deliverPass(bool onWorker) {
  const double when = now();
  bool failed = false;
  std::vector<std::pair<QString, std::optional<QString>>> done;  // identifier, sound to play ourselves
  const std::lock_guard writing(writeMutex_);
  std::vector<Change> changes = takeChanges();
  std::vector<CalendarTrigger> queued;
  const bool written = queue_.update([&](std::vector<NotificationRequest>& requests) {
    const bool changed = applyChanges(changes, requests);
    // Triggers that form no date never fire; drop them with the delivered ones.
    std::vector<std::pair<double, std::size_t>> due;
    std::vector<bool> drop(requests.size(), false);
    for (std::size_t i = 0; i < requests.size(); ++i) {
      const std::optional<Date> fires = requests[i].trigger.nextTriggerDate();
      if (!fires) {
        drop[i] = true;
      } else if (fires->timeIntervalSince1970() <= when) {
        due.emplace_back(fires->timeIntervalSince1970(), i);
      }
    }
    std::stable_sort(due.begin(), due.end());
    if (!due.empty()) {
      QDBusConnection bus = QDBusConnection::sessionBus();
      const QString missing = serverMissing(bus);
      if (!missing.isEmpty()) {
        std::cerr << "Reminders: cannot deliver, " << missing.toStdString() << '\n';
        failed = true;
        due.clear();
      }
      const bool serverPlays = !due.empty() && serverCapabilities(bus).contains(QStringLiteral("sound"));
      for (const auto& [fires, i] : due) {
        const NotificationRequest& r = requests[i];
        const PresentationOptions options = delegate_ != nullptr
                                                ? delegate_->userNotificationCenterWillPresent(*this, r)
                                                : presentationBanner | presentationSound;
        const std::optional<QString> sound =
            (options & presentationSound) != 0 ? soundFile(r) : std::optional<QString>{};
        const bool shown = (options & (presentationBanner | presentationList)) != 0;
        if (shown && !notify(bus, r, serverPlays ? sound : std::nullopt)) {
          failed = true;
          continue;
        }
        drop[i] = true;
        done.emplace_back(QString::fromStdString(r.identifier), (shown && serverPlays) ? std::nullopt : sound);
      }
    }
    std::size_t i = 0;
    const auto before = requests.size();
    std::erase_if(requests, [&](const NotificationRequest&) { return drop[i++]; });
    for (const auto& r : requests) queued.push_back(r.trigger);
    return changed || requests.size() != before;
  });
  if (!changes.empty()) {
    finishChanges(std::move(changes), written, {});
  }
  // Signals, sounds and the timer belong to the centre's thread.
  auto finish = [this, done, retry = failed || !written, queued] {
    for (const auto& [identifier, sound] : done) {
      emit delivered(identifier);
      if (sound) playSound(*sound);
    }
    armTimer(retry, queued);
  };
  if (onWorker) {
    QMetaObject::invokeMethod(this, finish, Qt::QueuedConnection);
  } else {
    finish();
  }
  return static_cast<int>(done.size());
}

void NotificationCentre::start() {
  started_ = true;
  deliverDueInBackground();
  // The user's timer units may name a companion that is gone since they were written.
  writer_.start([this] { queueOpened(queue_.path(), pendingNotificationRequests()); });
}

// `queued`: the triggers in the queue file as last written.
void NotificationCentre::armTimer(bool retrySoon, const std::vector<CalendarTrigger>& queued) {
  if (!started_) return;
  if (retrySoon) {
    timer_.start(static_cast<int>(maxSleepSeconds * 1000));
    return;
  }
  std::optional<double> next;
  for (const auto& trigger : queued) {
    if (const auto fires = trigger.nextTriggerDate()) {
      next = std::min(next.value_or(fires->timeIntervalSince1970()), fires->timeIntervalSince1970());
    }
  }
  if (!next) {
    timer_.stop();
    return;
  }
  timer_.start(static_cast<int>(std::clamp(*next - now(), 0.0, maxSleepSeconds) * 1000));
}

void NotificationCentre::playSound(const QString& path) {
  std::string error;
  std::unique_ptr<SoundPlayer> player = SoundPlayer::load(path, &error);
  if (!player) {
    std::cerr << "Reminders: cannot play " << path.toStdString() << ": " << error << '\n';
    return;
  }
  SoundPlayer* raw = player.get();
  connect(raw, &SoundPlayer::finished, this, [this, raw] {
    // Not from inside the player's own signal: let it return first.
    QMetaObject::invokeMethod(
        this,
        [this, raw] {
          std::erase_if(players_, [raw](const auto& p) { return p.get() == raw; });
          if (players_.empty()) emit soundsFinished();
        },
        Qt::QueuedConnection);
  });
  players_.push_back(std::move(player));
  emit soundPlayed(path);
  raw->play();
}

}  // namespace tidewatch::platform
