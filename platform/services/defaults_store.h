#pragma once
// The user's preferences store: typed keys in an INI file, read the way the
// platform's defaults store reads them. An INI file keeps only text, so every
// read converts: an integer read of "12abc" gives 12, of "abc" or an absent key
// 0; a Boolean read is true for text starting "Y", "T" or a non-zero digit; a
// date read answers only what was written as a date.

#include <QSettings>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/foundation/date.h"

namespace tidewatch::platform {

class DefaultsStore {
 public:
  // The store in the INI file at that path.
  explicit DefaultsStore(const QString& fileName);
  // The store of that organisation and application in the user's config folder.
  static std::unique_ptr<DefaultsStore> inUserConfig(const QString& organisation, const QString& application);

  DefaultsStore(const DefaultsStore&) = delete;
  DefaultsStore& operator=(const DefaultsStore&) = delete;

  QString fileName() const { return settings_.fileName(); }

  std::int64_t integerForKey(const QString& key) const;
  bool boolForKey(const QString& key) const;
  double doubleForKey(const QString& key) const;
  // Nothing when the key is absent or holds anything but a date.
  std::optional<Date> dateForKey(const QString& key) const;
  // The raw stored value; invalid when absent.
  QVariant objectForKey(const QString& key) const { return settings_.value(key); }

  void setInteger(const QString& key, std::int64_t value);
  void setBool(const QString& key, bool value);
  void setDouble(const QString& key, double value);
  void setDate(const QString& key, Date value);

  // Writes pending changes to disk now; false when the file could not be written.
  bool synchronize();
  // Removes every key of this store, on disk too.
  void resetDefaults();

 private:
  QSettings settings_;
};

// The conversions of the reads above, for any stored value.
std::int64_t integerValue(const QVariant& value);
bool boolValue(const QVariant& value);
double doubleValue(const QVariant& value);

}  // namespace tidewatch::platform
