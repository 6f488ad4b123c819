#include "platform/services/notification_centre.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QThread>
#include <QTimer>
#include <QVariantMap>
#include <algorithm>
#include <iostream>
#include <iterator>
#include <utility>

#include "platform/foundation/device.h"
#include "platform/services/app_identity.h"
#include "platform/services/bundle.h"
#include "platform/services/sound_player.h"
#include "platform/services/start_gate.h"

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

// A damaged queue with nothing readable left says nothing about the
// reminders the user wants: the timer stays as it is until the next change of
// the queue decides, rather than be taken away and armed again a moment later.
bool leavesTimer(bool setAside, const std::optional<Date>& next) { return setAside && !next; }

}  // namespace

NotificationCentre::NotificationCentre(QString queuePath, QObject* parent)
    : NotificationCentre(std::move(queuePath), std::chrono::seconds(10), parent) {}

NotificationCentre::NotificationCentre(QString queuePath, std::chrono::milliseconds lockWait, QObject* parent)
    : QObject(parent), queue_(std::move(queuePath), lockWait) {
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
  const bool here = QThread::currentThread() == thread();
  // A write scheduled for the event loop is made below instead.
  if (here) writeScheduled_ = false;
  writer_.waitForDone();
  // What the writing thread handed back, before this write's own answers.
  if (here) QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  writeChanges();
}

void NotificationCentre::setDelegate(NotificationCentreDelegate* delegate) {
  const std::lock_guard hold(delegateMutex_);
  delegate_ = delegate;
}

NotificationCentreDelegate* NotificationCentre::delegate() const {
  const std::lock_guard hold(delegateMutex_);
  return delegate_;
}

PresentationOptions NotificationCentre::presentation(const NotificationRequest& request) {
  // Held while the delegate answers, so it is not taken away in the middle.
  const std::lock_guard hold(delegateMutex_);
  if (delegate_ == nullptr) return presentationBanner | presentationSound;
  return delegate_->userNotificationCenterWillPresent(*this, request);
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
  // A moment after the caller's turn of the event loop: its changes, and those
  // of the turns soon after (days stepped through one after another), share
  // one write, and the write does not run beside the window's layout and
  // paint of the change. Readers and the end of the program see them at once.
  QMetaObject::invokeMethod(
      this,
      [this] {
        QTimer::singleShot(kWriteDelay, this, [this] {
          if (!writeScheduled_) return;
          writeScheduled_ = false;
          writer_.start([this] { writeChanges(); });
        });
      },
      Qt::QueuedConnection);
}

void NotificationCentre::onCentreThread(std::function<void()> work) {
  if (QThread::currentThread() == thread()) {
    work();
  } else {
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
  }
}

void NotificationCentre::writeChanges() {
  std::function<void()> answer;
  {
    const std::lock_guard writing(writeMutex_);
    std::vector<Change> changes = takeChanges();
    if (changes.empty()) return;
    std::optional<Date> next;
    QString why;
    bool setAside = false;
    const bool written = queue_.update(
        [&](std::vector<NotificationRequest>& requests) {
          const bool changed = applyChanges(changes, requests);
          next = earliestTrigger(requests);
          return changed;
        },
        &why, &setAside);
    answer = [this, written, next, told = written && !leavesTimer(setAside, next),
              complete = finishChanges(std::move(changes), written ? std::nullopt : std::optional<QString>(why))] {
      complete();
      if (told) emit queueWritten(next);
      armTimer(!written, next);
    };
  }
  // Outside the lock: what it runs may read the queue again.
  onCentreThread(std::move(answer));
}

std::function<void()> NotificationCentre::finishChanges(std::vector<Change> changes,
                                                        const std::optional<QString>& error) {
  std::vector<Completion> completions;
  for (Change& change : changes) {
    if (change.completion) completions.push_back(std::exchange(change.completion, {}));
  }
  if (error) {
    // Ahead of anything made since, to keep the order of the changes.
    const std::lock_guard hold(changesMutex_);
    changes_.insert(changes_.begin(), std::make_move_iterator(changes.begin()), std::make_move_iterator(changes.end()));
  }
  std::optional<std::string> text;
  if (error) {
    text = "cannot write the reminder queue " + queue_.path().toStdString() + ": " + error->toStdString() +
           "; the change is kept for the next try";
  }
  return [completions = std::move(completions), text] {
    for (const Completion& completion : completions) completion(text);
  };
}

std::optional<int> NotificationCentre::deliverDue() { return deliverPass(); }

void NotificationCentre::deliverDueInBackground() {
  writer_.start([this] { deliverPass(); });
}

// The queue is locked only to read and change it: once to take in the
// program's changes and see what is due, once to take the due reminders out,
// and, for any the server refused, once more to put them back. The server is
// asked in between, so a slow server holds up no other program.
std::optional<int> NotificationCentre::deliverPass() {
  const double when = now();
  const auto isDue = [when](const NotificationRequest& r) {
    const std::optional<Date> fires = r.trigger.nextTriggerDate();
    return fires && fires->timeIntervalSince1970() <= when;
  };
  std::vector<std::pair<QString, std::optional<QString>>> done;  // identifier, sound to play ourselves
  std::optional<Date> next;
  bool retry = false;
  std::optional<int> count;
  std::function<void()> complete;
  bool setAside = false;
  {
    const std::lock_guard writing(writeMutex_);
    std::vector<Change> changes = takeChanges();
    bool anyDue = false;
    QString why;
    bool reachable = queue_.update(
        [&](std::vector<NotificationRequest>& requests) {
          bool changed = applyChanges(changes, requests);
          // Triggers that form no date never fire; they go.
          changed = std::erase_if(requests, [](const auto& r) { return !r.trigger.nextTriggerDate(); }) > 0 || changed;
          anyDue = std::any_of(requests.begin(), requests.end(), isDue);
          next = earliestTrigger(requests);
          return changed;
        },
        &why, &setAside);
    complete = finishChanges(std::move(changes), reachable ? std::nullopt : std::optional<QString>(why));

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (reachable && anyDue) {
      if (const QString missing = serverMissing(bus); !missing.isEmpty()) {
        std::cerr << "Reminders: cannot deliver, " << missing.toStdString() << '\n';
        retry = true;
        anyDue = false;
      }
    }
    std::vector<NotificationRequest> claimed;
    if (reachable && anyDue) {
      reachable = queue_.update([&](std::vector<NotificationRequest>& requests) {
        for (const auto& r : requests) {
          if (isDue(r)) claimed.push_back(r);
        }
        std::erase_if(requests, isDue);
        next = earliestTrigger(requests);
        return !claimed.empty();
      });
      // Not taken out after all (the write failed): left for the next pass.
      if (!reachable) claimed.clear();
      std::stable_sort(claimed.begin(), claimed.end(), [](const auto& a, const auto& b) {
        return *a.trigger.nextTriggerDate() < *b.trigger.nextTriggerDate();
      });
    }
    std::vector<NotificationRequest> refused;
    const bool serverPlays = !claimed.empty() && serverCapabilities(bus).contains(QStringLiteral("sound"));
    for (const NotificationRequest& r : claimed) {
      const PresentationOptions options = presentation(r);
      const std::optional<QString> sound = (options & presentationSound) != 0 ? soundFile(r) : std::optional<QString>{};
      const bool shown = (options & (presentationBanner | presentationList)) != 0;
      if (shown && !notify(bus, r, serverPlays ? sound : std::nullopt)) {
        refused.push_back(r);
        continue;
      }
      done.emplace_back(QString::fromStdString(r.identifier), (shown && serverPlays) ? std::nullopt : sound);
    }
    if (!refused.empty()) {
      retry = true;
      const bool restored = queue_.update([&](std::vector<NotificationRequest>& requests) {
        for (const auto& r : refused) {
          const auto same = [&](const NotificationRequest& q) { return q.identifier == r.identifier; };
          if (std::none_of(requests.begin(), requests.end(), same)) requests.push_back(r);
        }
        next = earliestTrigger(requests);
        return true;
      });
      if (!restored) {
        // Kept here and written with the next pass.
        const std::lock_guard hold(changesMutex_);
        for (auto& r : refused) changes_.insert(changes_.begin(), Change{std::move(r), true, {}});
      }
    }
    if (reachable) count = static_cast<int>(done.size());
    retry = retry || !reachable;
  }
  // Signals, sounds and the timer belong to the centre's thread.
  onCentreThread([this, complete = std::move(complete), done = std::move(done), retry, next,
                  reachable = count.has_value() && !leavesTimer(setAside && done.empty(), next)] {
    complete();
    for (const auto& [identifier, sound] : done) {
      emit delivered(identifier);
      if (sound) playSound(*sound);
    }
    if (reachable) emit queueWritten(next);
    armTimer(retry, next);
  });
  return count;
}

void NotificationCentre::start() {
  started_ = true;
  // What fell due while the program was closed can wait for its window.
  afterStart(this, [this] { deliverDueInBackground(); });
}

void NotificationCentre::armTimer(bool retrySoon, std::optional<Date> next) {
  if (!started_) return;
  if (retrySoon) {
    timer_.start(static_cast<int>(maxSleepSeconds * 1000));
    return;
  }
  if (!next) {
    timer_.stop();
    return;
  }
  timer_.start(static_cast<int>(std::clamp(next->timeIntervalSince1970() - now(), 0.0, maxSleepSeconds) * 1000));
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
