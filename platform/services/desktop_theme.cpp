/*
 * Reads the desktop's colour scheme from the settings portal, once blocking through
 * desktopColorScheme() and once kept current through DesktopTheme. Both send ReadOne first and
 * fall back to Read when it gets no answer, then pass the reply through schemeOf().
 * DesktopTheme::start() connects and subscribes on a pool thread, then queues the first read back
 * to the object's own thread. Later, SettingChanged signals and read replies both end in store(),
 * which emits changed() only when the scheme differs.
 */
#include "platform/services/desktop_theme.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QMetaType>
#include <QThreadPool>
#include <QVariant>
#include <memory>

namespace tidewatch::platform {
namespace {

// Start-up waits for this; a missing portal answers at once, a hung one must not freeze the window.
constexpr int kTimeoutMs = 500;

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

QDBusMessage settingCall(const QString& method) {
  QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, portalSettings, method);
  call << appearance << colorSchemeKey;
  return call;
}

// ReadOne answers the value in one variant; older portals only have Read,
// which wraps it in a second one.
std::optional<ColorScheme> schemeOf(QVariant value) {
  // At most two wrapper layers are peeled off: Read's reply QDBusVariant(QDBusVariant(1)) unwraps
  // twice to the plain uint 1, which gives dark.
  for (int depth = 0; depth < 2 && value.userType() == qMetaTypeId<QDBusVariant>(); ++depth) {
    value = qvariant_cast<QDBusVariant>(value).variant();
  }
  // Any type other than an unsigned 32-bit integer gives nothing, even when it would convert to a
  // number.
  if (value.typeId() != QMetaType::UInt) return std::nullopt;
  return colorSchemeFromPortal(value.toUInt());
}

std::optional<QVariant> readSetting(const QDBusConnection& bus, const QString& method) {
  // Blocks the calling thread for at most kTimeoutMs.
  const QDBusMessage reply = bus.call(settingCall(method), QDBus::Block, kTimeoutMs);
  // An error reply, a timeout or an empty reply gives nothing, so the caller can try Read instead.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
  return reply.arguments().constFirst();
}

}  // namespace

std::optional<ColorScheme> colorSchemeFromPortal(std::uint32_t value) {
  if (value == 1) return ColorScheme::dark;
  if (value == 2) return ColorScheme::light;
  return std::nullopt;
}

std::optional<ColorScheme> desktopColorScheme(const QDBusConnection& bus) {
  if (!bus.isConnected()) return std::nullopt;
  std::optional<QVariant> value = readSetting(bus, QStringLiteral("ReadOne"));
  if (!value) value = readSetting(bus, QStringLiteral("Read"));
  if (!value) return std::nullopt;
  return schemeOf(*value);
}

DesktopTheme::DesktopTheme(QObject* parent) : QObject(parent), bus_(QStringLiteral("")) {}

DesktopTheme::~DesktopTheme() {
  // The worker's task captures this, so destruction waits for it to finish first.
  if (subscribed_.valid()) subscribed_.wait();
}

DesktopTheme& DesktopTheme::shared() {
  // Never destroyed: the window may ask for it while the program ends.
  static DesktopTheme* theme = new DesktopTheme();
  return *theme;
}

void DesktopTheme::start(std::function<QDBusConnection()> bus) {
  // Only the first call does anything; a later call with a different bus is ignored.
  if (started_) return;
  started_ = true;
  // The read goes out once the subscription is in place, so no change falls
  // between the two; its answer comes back to this thread.
  auto subscribe = std::make_shared<std::packaged_task<void()>>([this, bus = std::move(bus)] {
    QDBusConnection connection = bus();
    if (connection.isConnected()) {
      connection.connect(portalService, portalPath, portalSettings, QStringLiteral("SettingChanged"), this,
                         SLOT(settingChanged(QDBusMessage)));
    }
    // Queued, so bus_ is set and the read goes out on the thread that owns this object, not on the
    // pool thread.
    QMetaObject::invokeMethod(
        this,
        [this, connection] {
          bus_ = connection;
          if (bus_.isConnected()) read(QStringLiteral("ReadOne"));
        },
        Qt::QueuedConnection);
  });
  // The future is taken before the task is handed to the pool, so the destructor always has
  // something to wait on.
  subscribed_ = subscribe->get_future();
  // The shared pointer lets the copied pool job hold the move-only packaged task.
  QThreadPool::globalInstance()->start([subscribe] { (*subscribe)(); });
}

void DesktopTheme::read(const QString& method) {
  // The watcher is a child of this object and is freed with deleteLater once its call finishes.
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(settingCall(method), kTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    const QDBusMessage reply = w->reply();
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
      store(reply.arguments().constFirst());
    } else if (method == QStringLiteral("ReadOne")) {
      read(QStringLiteral("Read"));
    }
  });
}

void DesktopTheme::settingChanged(const QDBusMessage& message) {
  const QList<QVariant> args = message.arguments();
  // Changes to other groups or keys, or signals with fewer than three arguments, are ignored.
  if (args.size() < 3 || args[0].toString() != appearance || args[1].toString() != colorSchemeKey) return;
  store(args[2]);
}

void DesktopTheme::store(const QVariant& value) {
  const std::optional<ColorScheme> scheme = schemeOf(value);
  // Repeating the same value emits nothing; a value of 0 after dark sets nothing and does emit.
  if (scheme == scheme_) return;
  scheme_ = scheme;
  emit changed();
}

}  // namespace tidewatch::platform
