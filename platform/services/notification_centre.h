#pragma once
// The program's notification centre: reminders wait in the shared queue file
// until their calendar trigger comes, then go to the desktop's notification
// server (org.freedesktop.Notifications on the session bus). While the program
// runs the centre delivers them itself; while it is closed the companion
// (tidewatch-reminders, run by a systemd user timer) does.

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
  // Asked for every reminder that falls due while the program runs.
  virtual PresentationOptions userNotificationCenterWillPresent(NotificationCentre& centre,
                                                                const NotificationRequest& request) = 0;
};

class NotificationCentre : public QObject {
  Q_OBJECT
 public:
  explicit NotificationCentre(QString queuePath = NotificationQueue::defaultPath(), QObject* parent = nullptr);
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

  // Queues a reminder; one with the same identifier is replaced. A reminder
  // whose trigger has already passed is accepted but never fires. `completion`
  // runs before add returns, with the error text when the queue could not be
  // written.
  void add(const NotificationRequest& request,
           const std::function<void(const std::optional<std::string>& error)>& completion = {});
  void removeAllPendingNotificationRequests();
  std::vector<NotificationRequest> pendingNotificationRequests() const;

  // Not owned; nothing means every reminder is shown with banner and sound.
  void setDelegate(NotificationCentreDelegate* delegate) { delegate_ = delegate; }
  NotificationCentreDelegate* delegate() const { return delegate_; }

  // Delivers, once, every queued reminder that is due and removes it from the
  // queue. A reminder the server refuses stays queued for the next pass.
  // Answers how many were delivered.
  int deliverDue();

  // Delivers what fell due while the program was closed, then keeps
  // delivering while the event loop runs.
  void start();

  // Whether sounds played by the centre itself are still playing.
  bool isPlayingSound() const { return !players_.empty(); }

  const NotificationQueue& queue() const { return queue_; }

 signals:
  // A reminder went to the notification server.
  void delivered(const QString& identifier);
  // The server cannot play sounds, so the centre played this file itself.
  void soundPlayed(const QString& path);
  // The last sound the centre played has ended.
  void soundsFinished();

 private:
  void armTimer(bool retrySoon);
  void playSound(const QString& path);

  NotificationQueue queue_;
  NotificationCentreDelegate* delegate_ = nullptr;
  QTimer timer_;
  bool started_ = false;
  std::vector<std::unique_ptr<SoundPlayer>> players_;
};

}  // namespace tidewatch::platform
