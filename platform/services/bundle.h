#pragma once
// The program's read-only resources (sounds, icons): a folder laid out like the
// installed share/tidewatch, looked up by resource name ("/Sounds/howl1.wav").

#include <QString>
#include <optional>

namespace tidewatch::platform {

class Bundle {
 public:
  explicit Bundle(QString root);

  // The running executable's share/tidewatch (see InstallLayout); one that
  // finds nothing without an application object.
  static const Bundle& main();

  const QString& root() const { return root_; }

  // The absolute path of the resource `name` with the extension `ext` ("" when
  // the name carries it); nothing when there is no such file. Names may not
  // leave the bundle. An empty root finds nothing.
  std::optional<QString> urlForResource(const QString& name, const QString& ext = {}) const;

 private:
  QString root_;
};

}  // namespace tidewatch::platform
