#pragma once
// The program's notification centre: reminders wait in the shared queue file
// until their calendar trigger comes, then go to the desktop's notification
// server (org.freedesktop.Notifications on the session bus). While the program
// runs the centre delivers them itself; while it is closed the companion
// (tidewatch-reminders, run by a systemd user timer) does.

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/services/notification_queue.h"
#include "platform/services/notification_request.h"

namespace tidewatch::platform {

class NotificationCentre;
class SoundPlayer;

// What a caller wants its reminders to do.
using AuthorizationOptions = unsigned;
inline constexpr AuthorizationOptions authorizationBadge = 1;
inline constexpr AuthorizationOptions authorizationSound = 2;
inline constexpr AuthorizationOptions authorizationAlert = 4;

class NotificationCentreDelegate {
 public:
  virtual ~NotificationCentreDelegate() = default;
  // Asked for every reminder that falls due while the program runs, on the
  // thread that delivers it (not always the centre's).
  virtual PresentationOptions userNotificationCenterWillPresent(NotificationCentre& centre,
                                                                const NotificationRequest& request) = 0;
};

class NotificationCentre : public QObject {
  Q_OBJECT
 public:
  explicit NotificationCentre(QString queuePath = NotificationQueue::defaultPath(), QObject* parent = nullptr);
  // `lockWait`: how long a pass waits for another program's hold on the queue.
  NotificationCentre(QString queuePath, std::chrono::milliseconds lockWait, QObject* parent = nullptr);
  ~NotificationCentre() override;

  // The program's centre on the default queue, made on first use (main thread).
  static NotificationCentre& current();

  // Asks, without blocking, whether reminders may be shown: granted when a
  // notification server owns, or can be started for, its name on the session
  // bus. `completion` runs later on this object's thread, with why not when
  // refused. The desktop shows every reminder alike, so the options only say
  // what the caller wants.
  using AuthorizationAnswer = std::function<void(bool granted, const std::optional<std::string>& error)>;
  void requestAuthorization(AuthorizationOptions options, AuthorizationAnswer completion);

  using Completion = std::function<void(const std::optional<std::string>& error)>;

  // Queues a reminder; one with the same identifier is replaced. A reminder
  // whose trigger has already passed is accepted but never fires. Neither
  // call touches the disk: every change made in one turn of the event loop
  // goes to the queue file in one write, on another thread. `completion` runs
  // afterwards on the centre's thread, with the error text when the file could
  // not be written; such a change is kept and written with the next pass.
  void add(const NotificationRequest& request, const Completion& completion = {});
  void removeAllPendingNotificationRequests();
  // The queue with the changes not yet written; reads the file.
  std::vector<NotificationRequest> pendingNotificationRequests() const;
  // Writes the changes not yet written, waiting for the disk and for a pass
  // under way: for tools, tests and the end of the program. Called on the
  // centre's thread, it also runs what those writes answer (completions,
  // queueWritten) before it returns; from another thread they run later.
  void waitForWrites();

  // Not owned; nothing means every reminder is shown with banner and sound.
  // Set from any thread; a pass that is asking the old delegate finishes first.
  void setDelegate(NotificationCentreDelegate* delegate);
  NotificationCentreDelegate* delegate() const;

  // Writes the changes not yet written, then delivers, once, every queued
  // reminder that is due and removes it from the queue. A reminder the server
  // refuses stays queued for the next pass. Answers how many were delivered;
  // nothing when the queue could not be read or changed (held by another
  // program, a full disk), and what is due stays queued.
  std::optional<int> deliverDue();

  // Delivers what fell due while the program was closed, then keeps
  // delivering while the event loop runs. These passes run on the writing
  // thread (disk and notification server), the delegate is asked there too;
  // `delivered`, sounds and the next wake-up follow on the centre's thread.
  // waitForWrites() also waits for a pass under way. A due reminder is taken
  // out of the queue before it is shown, so another program delivering from
  // the same queue never shows it again; one the server refuses goes back.
  void start();

  // Whether sounds played by the centre itself are still playing.
  bool isPlayingSound() const { return !players_.empty(); }

  const NotificationQueue& queue() const { return queue_; }

 signals:
  // The queue file now holds what the centre last wrote or found in it;
  // `next` is its earliest trigger. Emitted on the centre's thread after each
  // write, and after each delivery pass that needed none.
  void queueWritten(std::optional<Date> next);
  // A reminder went to the notification server.
  void delivered(const QString& identifier);
  // The server cannot play sounds, so the centre played this file itself.
  void soundPlayed(const QString& path);
  // The last sound the centre played has ended.
  void soundsFinished();

 private:
  // One add (or, without a request, one removal of everything) not yet written.
  struct Change {
    std::optional<NotificationRequest> request;
    bool future = false;  // whether the request can still fire; decided when it was made
    Completion completion;
  };
  static bool applyChanges(const std::vector<Change>& changes, std::vector<NotificationRequest>& requests);
  std::vector<Change> takeChanges();
  // One delivery pass, on any thread; holds writeMutex_.
  std::optional<int> deliverPass();
  void deliverDueInBackground();
  void scheduleWrite();
  // Any thread; holds writeMutex_.
  void writeChanges();
  // Keeps what was not written for the next pass; answers what runs the
  // completions, on the centre's thread.
  std::function<void()> finishChanges(std::vector<Change> changes, const std::optional<QString>& error);
  // At once on the centre's thread, else queued to it.
  void onCentreThread(std::function<void()> work);
  // `next`: the earliest trigger of the queue as last read or written.
  void armTimer(bool retrySoon, std::optional<Date> next);
  PresentationOptions presentation(const NotificationRequest& request);
  void playSound(const QString& path);

  NotificationQueue queue_;
  mutable std::mutex changesMutex_;
  std::vector<Change> changes_;
  // One writer of the queue file at a time within the program; readers wait for it.
  mutable std::mutex writeMutex_;
  bool writeScheduled_ = false;
  static constexpr std::chrono::milliseconds kWriteDelay{250};
  QThreadPool writer_;
  mutable std::mutex delegateMutex_;
  NotificationCentreDelegate* delegate_ = nullptr;
  QTimer timer_;
  bool started_ = false;
  std::vector<std::unique_ptr<SoundPlayer>> players_;
};

}  // namespace tidewatch::platform
