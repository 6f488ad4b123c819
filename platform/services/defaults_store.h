#pragma once
// The user's preferences store: typed keys in an INI file, read the way the
// platform's defaults store reads them. An INI file keeps only text, so every
// read converts: an integer read of "12abc" gives 12, of "abc" or an absent key
// 0; a Boolean read is true for text starting "Y", "T" or a non-zero digit; a
// date read answers only what was written as a date.
//
// The store reads and writes the file itself, in the INI form QSettings reads:
// it never decodes the serialised objects such files may hold ("@Variant(...)"),
// only the one date form it writes itself. A file it cannot read cleanly (a
// damaged line, a serialised object, a size no preferences file reaches)
// gives what could be read, and stays where it is until the first write: that
// keeps it under the first free name of "<file>.corrupt", "<file>.corrupt.1",
// ... (beside the target, when the file is a link, which stays a link) and
// writes the store's whole text in its place in one step, with one line on
// standard error. When no whole text can be written there (a full disk), the
// damaged file stays as it was and the store is then as one that cannot be
// read. A file that exists but cannot be read at all (no permission, a folder
// in its place, an I/O error, a link to a file that is not there, a folder on
// the way that is a link to nothing), or a damaged one that cannot be set
// aside or replaced, is not a fresh store: the store starts empty, says so
// once, and never writes the file while it lives; the next start reads it
// again.

#include <QMap>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

#include "platform/foundation/date.h"

namespace tidewatch::platform {

class DefaultsStore {
 public:
  // The store in the INI file at that path.
  explicit DefaultsStore(const QString& fileName);
  // The store of that organisation and application in the user's config folder.
  static std::unique_ptr<DefaultsStore> inUserConfig(const QString& organisation, const QString& application);

  // Waits for the writes handed to the writing thread.
  ~DefaultsStore();
  DefaultsStore(const DefaultsStore&) = delete;
  DefaultsStore& operator=(const DefaultsStore&) = delete;

  const QString& fileName() const { return fileName_; }

  std::int64_t integerForKey(const QString& key) const;
  bool boolForKey(const QString& key) const;
  double doubleForKey(const QString& key) const;
  // Nothing when the key is absent or holds anything but a date.
  std::optional<Date> dateForKey(const QString& key) const;
  // The stored value: a QString, or a QDateTime for a date; invalid when the
  // key is absent or its value unreadable.
  QVariant objectForKey(const QString& key) const;

  void setInteger(const QString& key, std::int64_t value);
  void setBool(const QString& key, bool value);
  void setDouble(const QString& key, double value);
  void setDate(const QString& key, Date value);
  // Stored as it is; no read but objectForKey() takes text for more than its numbers.
  void setText(const QString& key, const QString& text);

  // Writes the store to disk now, whole or not at all, unless the file already
  // holds that text; false when the file
  // could not be written (a full disk, a read-only folder): the old file stays
  // as it was, standard error says once which file and why, and the text is
  // tried again with the next write and at the end of the program. Always
  // false, writing nothing, while the file could not be read.
  bool synchronize();
  // The same on the stores' writing thread, so the caller never waits on the
  // disk. Later calls win over earlier ones not yet written.
  void synchronizeSoon();
  // Waits until every store's writes have reached the disk, trying once more
  // those that failed. Opening a store and synchronize() do this first, and
  // so does the end of the program.
  static void flushAll();
  // Removes every key of this store, on disk too.
  void resetDefaults();

  // Whether the file could not be read cleanly when the store was opened;
  // once the first write set it aside, where it is kept, and whether as a copy.
  bool wasDamaged() const { return damaged_; }
  const QString& keptAs() const { return keptAs_; }
  bool keptAsCopy() const { return keptAsCopy_; }
  // Whether the file is empty while a damaged copy of it is kept aside: what
  // was lost to the damage is not known, so this is no fresh store.
  bool wasEmptiedByDamage() const { return emptiedByDamage_; }
  // Whether the store holds no key at all.
  bool isEmpty() const { return values_.isEmpty(); }
  // Whether the file exists but could not be read at all; then nothing is written.
  bool readFailed() const { return !readFailure_.isEmpty(); }
  // The system's reason for that ("Permission denied").
  const QString& readFailure() const { return readFailure_; }

  // Beyond this size the file is set aside unread.
  static constexpr qint64 maxFileBytes = 1 << 20;

 private:
  using Value = std::variant<QString, Date>;
  void load();
  // The file is taken as unreadable for the store's life: said with `reason`,
  // in the window with `notice` when given.
  void refuse(const QString& reason, std::optional<QString> notice = std::nullopt);
  // Sets the damaged file aside and writes `text` in its place; false, as
  // refuse(), when either cannot be done.
  bool repair(const QByteArray& text);

  QString fileName_;
  QMap<QString, Value> values_;
  bool damaged_ = false;
  bool repairPending_ = false;
  bool emptiedByDamage_ = false;
  QString keptAs_;
  bool keptAsCopy_ = false;
  QString readFailure_;
};

// The conversions of the reads above, for any stored value.
std::int64_t integerValue(const QVariant& value);
bool boolValue(const QVariant& value);
double doubleValue(const QVariant& value);

}  // namespace tidewatch::platform
