#pragma once
// The program's icon: the primary one or a named alternate from the bundle's
// Icons folder. On the desktop the running program's windows show it; the
// launcher keeps the installed primary icon.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

namespace tidewatch::platform {

class AlternateIcons : public QObject {
  Q_OBJECT
 public:
  static AlternateIcons& shared();

  // True while a GUI application runs: only its windows can change icon.
  bool supportsAlternateIcons() const;

  // Nothing while the primary icon is shown.
  const std::optional<std::string>& alternateIconName() const { return name_; }

  // Shows the alternate `name` ("AppIcon-1"), or the primary icon for nothing.
  // `completion` runs before this returns, with the error text when the icon
  // could not be changed (the current icon then stays).
  void setAlternateIconName(const std::optional<std::string>& name,
                            const std::function<void(const std::optional<std::string>& error)>& completion = {});

 signals:
  // Every request, whether it succeeds or not; "" asks for the primary icon.
  void alternateIconNameRequested(const QString& name);

 private:
  AlternateIcons() = default;
  std::optional<std::string> name_;
};

}  // namespace tidewatch::platform
