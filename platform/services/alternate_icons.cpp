/*
 * Sets the running program's window icon to the primary icon or a named alternate SVG from the
 * bundle's Icons folder, and remembers the chosen name in the one shared instance. Each request is
 * signalled first, then checked, and the completion gets error text or nothing before the call
 * returns.
 */
#include "platform/services/alternate_icons.h"

#include <QGuiApplication>
#include <QIcon>

#include "platform/services/bundle.h"
#include "platform/services/start_gate.h"

namespace tidewatch::platform {
namespace {

const QString primaryIcon = QStringLiteral("AppIcon");

}  // namespace

AlternateIcons& AlternateIcons::shared() {
  // Never destroyed: it may outlive the application object at exit.
  static AlternateIcons* icons = new AlternateIcons();
  return *icons;
}

bool AlternateIcons::supportsAlternateIcons() const {
  // A QCoreApplication, such as the reminders companion's, answers false here.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

void AlternateIcons::setAlternateIconName(
    const std::optional<std::string>& name,
    const std::function<void(const std::optional<std::string>& error)>& completion) {
  const QString wanted = name ? QString::fromStdString(*name) : QString();
  emit alternateIconNameRequested(wanted);
  const auto finish = [&](std::optional<std::string> error) {
    if (completion) completion(error);
  };
  if (!supportsAlternateIcons()) return finish("icons can only change in a GUI application");
  // A slash would let the name reach below the Icons folder, so it is refused before any lookup.
  if (wanted.contains(QLatin1Char('/'))) return finish("no icon named " + *name);
  const std::optional<QString> file =
      Bundle::main().urlForResource(QStringLiteral("Icons/") + (name ? wanted : primaryIcon), QStringLiteral("svg"));
  if (!file) return finish("no icon named " + name.value_or(primaryIcon.toStdString()));
  // The same name asked for again with a window icon already in place draws nothing.
  if (name != name_ || QGuiApplication::windowIcon().isNull()) {
    // Drawing the icon for the window is not worth holding a start up for.
    afterStart(QCoreApplication::instance(), [icon = *file] { QGuiApplication::setWindowIcon(QIcon(icon)); });
  }
  // Kept at once, though the icon is drawn only after start.
  name_ = name;
  finish(std::nullopt);
}

}  // namespace tidewatch::platform
