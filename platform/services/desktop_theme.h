#pragma once
// The desktop's light or dark preference, read from the freedesktop settings
// portal (org.freedesktop.appearance color-scheme).

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <cstdint>
#include <functional>
#include <future>
#include <optional>

namespace tidewatch::platform {

enum class ColorScheme { light, dark };

// The portal's value: 1 prefers dark, 2 prefers light; 0 (no preference) and
// unknown values give nothing.
std::optional<ColorScheme> colorSchemeFromPortal(std::uint32_t value);

// Nothing when the bus is not connected, no portal answers, or the desktop has
// no preference. Blocks for at most a short timeout.
std::optional<ColorScheme> desktopColorScheme(const QDBusConnection& bus = QDBusConnection::sessionBus());

// The desktop's preference kept current without blocking: read once, answered
// later, then followed through the portal's SettingChanged signal.
class DesktopTheme : public QObject {
  Q_OBJECT
 public:
  explicit DesktopTheme(QObject* parent = nullptr);
  ~DesktopTheme() override;

  // The program's one instance, made on first use (main thread).
  static DesktopTheme& shared();

  // Subscribes to changes and sends the read, on the connection `bus` makes;
  // the first call only. Making the connection and subscribing both wait for
  // the bus, so they are done on a worker thread: `bus` runs there.
  void start(std::function<QDBusConnection()> bus = [] { return QDBusConnection::sessionBus(); });

  // Nothing until the portal has answered, or while the desktop has no preference.
  std::optional<ColorScheme> scheme() const { return scheme_; }

 signals:
  // The preference changed (also from nothing to a scheme on the first answer).
  void changed();

 public slots:
  // The portal's SettingChanged(group, key, value) signal; QtDBus delivers only to public slots.
  void settingChanged(const QDBusMessage& message);

 private:
  void read(const QString& method);
  void store(const QVariant& value);

  QDBusConnection bus_;
  bool started_ = false;
  std::future<void> subscribed_;  // the worker's part of start()
  std::optional<ColorScheme> scheme_;
};

}  // namespace tidewatch::platform
