#include "platform/services/defaults_store.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QMetaType>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringView>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <map>
#include <mutex>
#include <optional>

#include "platform/services/file_writer.h"

namespace tidewatch::platform {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

qsizetype skipSpaces(QStringView text) {
  qsizetype i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  return i;
}

// Leading decimal integer; saturates instead of overflowing, like the platform's text reads.
std::int64_t integerFromText(QStringView text) {
  qsizetype i = skipSpaces(text);
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  std::int64_t result = 0;
  for (; i < text.size() && isAsciiDigit(text[i]); ++i) {
    const int digit = text[i].unicode() - u'0';
    // Accumulate towards the sign so the minimum fits as well.
    if (negative) {
      if (result < (kMin + digit) / 10) return kMin;
      result = result * 10 - digit;
    } else {
      if (result > (kMax - digit) / 10) return kMax;
      result = result * 10 + digit;
    }
  }
  return result;
}

// Leading decimal number (or inf/nan, as this store writes non-finite values).
double doubleFromText(QStringView text) {
  const qsizetype start = skipSpaces(text);
  qsizetype i = start;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  const QStringView rest = text.mid(i);
  const bool negative = i > start && text[start] == u'-';
  for (const auto* word : {u"infinity", u"inf"}) {
    if (rest.startsWith(QStringView(word), Qt::CaseInsensitive)) {
      return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
  }
  if (rest.startsWith(u"nan", Qt::CaseInsensitive)) return std::numeric_limits<double>::quiet_NaN();

  qsizetype digits = 0;
  for (; i < text.size() && isAsciiDigit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == u'.') {
    ++i;
    for (; i < text.size() && isAsciiDigit(text[i]); ++i) ++digits;
  }
  if (digits == 0) return 0.0;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    qsizetype j = i + 1;
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) ++j;
    if (j < text.size() && isAsciiDigit(text[j])) {
      while (j < text.size() && isAsciiDigit(text[j])) ++j;
      i = j;
    }
  }
  // The C locale: the user's locale must not change what a stored "0.5" means.
  // Overflow gives an infinity, underflow 0.
  return QLocale::c().toDouble(text.mid(start, i - start));
}

// Skips blanks, a sign and leading zeros; true when a Y, T or non-zero digit follows.
bool boolFromText(QStringView text) {
  qsizetype i = skipSpaces(text);
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  while (i < text.size() && text[i] == u'0') ++i;
  if (i == text.size()) return false;
  const char16_t c = text[i].unicode();
  return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

std::int64_t integerFromDouble(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is exactly representable; anything at or beyond it would overflow the cast.
  if (value >= 9223372036854775808.0) return kMax;
  if (value <= -9223372036854775808.0) return kMin;
  return static_cast<std::int64_t>(value);
}

bool isSignedInteger(int typeId) {
  return typeId == QMetaType::Int || typeId == QMetaType::LongLong || typeId == QMetaType::Long ||
         typeId == QMetaType::Short || typeId == QMetaType::Char || typeId == QMetaType::SChar;
}

bool isUnsignedInteger(int typeId) {
  return typeId == QMetaType::UInt || typeId == QMetaType::ULongLong || typeId == QMetaType::ULong ||
         typeId == QMetaType::UShort || typeId == QMetaType::UChar;
}

bool isFloating(int typeId) { return typeId == QMetaType::Double || typeId == QMetaType::Float; }

// The INI form, as QSettings writes it: a "[General]" line, then one
// "key=value" line per key; keys escape what is not a letter, digit, "_", "-"
// or "." as %XX or %UXXXX; values escape control characters, quotes and
// backslashes, quote a value holding ";", "," or "=" or an outer space, and
// double a leading "@". A leading "@Word(...)" is a serialised object.

// The control characters written as a letter after "\\".
constexpr std::pair<char16_t, const char*> kLetterEscapes[] = {
    {u'\a', "\\a"}, {u'\b', "\\b"}, {u'\f', "\\f"}, {u'\n', "\\n"}, {u'\r', "\\r"}, {u'\t', "\\t"}, {u'\v', "\\v"}};

int hexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

bool isKeyChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' ||
         c == u'.';
}

// `clean` turns false for anything this store would never have written.
QString unescapedKey(QStringView raw, bool& clean) {
  QString key;
  for (qsizetype i = 0; i < raw.size(); ++i) {
    const char16_t c = raw[i].unicode();
    if (c == u'%') {
      const bool wide = i + 1 < raw.size() && raw[i + 1] == u'U';
      const qsizetype start = wide ? i + 2 : i + 1;
      const qsizetype digits = wide ? 4 : 2;
      int value = 0;
      bool ok = start + digits <= raw.size();
      for (qsizetype j = start; ok && j < start + digits; ++j) {
        const int d = hexDigit(raw[j].unicode());
        ok = d >= 0;
        value = value * 16 + d;
      }
      if (ok) {
        key += QChar(static_cast<char16_t>(value));
        i = start + digits - 1;
        continue;
      }
      clean = false;
    } else if (c == u'\\') {
      key += u'/';
      continue;
    } else if (!isKeyChar(c)) {
      clean = false;
    }
    key += QChar(c);
  }
  return key;
}

// The text of one value; nothing when the line holds no single value: a list
// (an unquoted ","), which reads as unreadable, or a damaged value (an
// unterminated quote, a trailing "\" that would continue the line, a bad escape).
std::optional<QString> unescapedValue(QStringView raw, bool& clean) {
  QString text;
  bool inQuotes = false;
  for (qsizetype i = 0; i < raw.size(); ++i) {
    char16_t c = raw[i].unicode();
    if (c == u'"') {
      inQuotes = !inQuotes;
      continue;
    }
    if (c == u',' && !inQuotes) return std::nullopt;
    if (c != u'\\') {
      text += QChar(c);
      continue;
    }
    if (++i == raw.size()) {
      // A "\" that would join the next line to this value.
      clean = false;
      return std::nullopt;
    }
    c = raw[i].unicode();
    if (const auto* letter = std::find_if(std::begin(kLetterEscapes), std::end(kLetterEscapes),
                                          [c](const auto& e) { return e.second[1] == c; });
        letter != std::end(kLetterEscapes)) {
      text += QChar(letter->first);
      continue;
    }
    const int base = c == u'x' ? 16 : (c >= u'0' && c <= u'7') ? 8 : 0;
    if (base == 0) {
      text += QChar(c);  // \" \\ \' \?
      continue;
    }
    // As many digits as follow: the writer escapes a hex digit after such an escape.
    const qsizetype first = base == 16 ? i + 1 : i;
    qsizetype j = first;
    std::uint32_t value = 0;
    for (; j < raw.size() && value <= 0xFFFF; ++j) {
      const int digit = hexDigit(raw[j].unicode());
      if (digit < 0 || digit >= base) break;
      value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    }
    if (j == first || value > 0xFFFF) {
      clean = false;
      return std::nullopt;
    }
    text += QChar(static_cast<char16_t>(value));
    i = j - 1;
  }
  if (inQuotes) {
    clean = false;
    return std::nullopt;
  }
  return text;
}

// The serialised QDateTime this store writes (QDataStream 5.6 of a QVariant):
// type 16, not null, Julian day (int64), milliseconds of the day (uint32),
// time spec UTC; all big-endian, 18 bytes.
constexpr int kDateTimeType = 16;
constexpr int kDateTimeBytes = 18;
constexpr std::int64_t kUnixEpochJulianDay = 2440588;
constexpr std::int64_t kMsPerDay = 86400000;

std::optional<Date> decodedDate(QStringView bytes) {
  if (bytes.size() != kDateTimeBytes) return std::nullopt;
  std::uint8_t b[kDateTimeBytes];
  for (int i = 0; i < kDateTimeBytes; ++i) {
    if (bytes[i].unicode() > 0xFF) return std::nullopt;
    b[i] = static_cast<std::uint8_t>(bytes[i].unicode());
  }
  const auto big = [&b](int at, int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | b[at + i];
    return v;
  };
  if (big(0, 4) != kDateTimeType || b[4] != 0 || b[17] != 1) return std::nullopt;
  const auto day = static_cast<std::int64_t>(big(5, 8));
  const auto ms = static_cast<std::int64_t>(big(13, 4));
  // Beyond about a million years the day no longer fits a date.
  if (ms >= kMsPerDay || day < -400000000 || day > 400000000) return std::nullopt;
  return Date(static_cast<double>(day - kUnixEpochJulianDay) * 86400.0 + static_cast<double>(ms) / 1000.0);
}

const QLatin1StringView kDatePrefix("@DateTime(");

QString encodedDate(Date value) {
  // Within the day range decodedDate() accepts; a NaN instant is kept as 1970.
  const double total = std::round(value.timeIntervalSince1970() * 1000.0);
  const double limit = 3e8 * static_cast<double>(kMsPerDay);
  const auto ms = static_cast<std::int64_t>(std::isnan(total) ? 0.0 : std::clamp(total, -limit, limit));
  std::int64_t day = ms / kMsPerDay;
  std::int64_t ofDay = ms % kMsPerDay;
  if (ofDay < 0) {
    ofDay += kMsPerDay;
    --day;
  }
  day += kUnixEpochJulianDay;
  QString bytes;
  const auto put = [&bytes](std::uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i) bytes += QChar(static_cast<char16_t>((v >> (8 * i)) & 0xFF));
  };
  put(kDateTimeType, 4);
  put(0, 1);
  put(static_cast<std::uint64_t>(day), 8);
  put(static_cast<std::uint64_t>(ofDay), 4);
  put(1, 1);
  return kDatePrefix + bytes + u')';
}

// A value's text as the store holds it; nothing for a serialised object,
// which is never decoded, except the date form above.
std::optional<std::variant<QString, Date>> storedValue(const QString& text, bool& clean) {
  if (!text.startsWith(u'@')) return text;
  if (text.startsWith(u"@@")) return text.mid(1);
  if (text.startsWith(kDatePrefix) && text.endsWith(u')')) {
    if (auto date = decodedDate(QStringView(text).mid(kDatePrefix.size(), text.size() - kDatePrefix.size() - 1))) {
      return *date;
    }
  }
  clean = false;
  return std::nullopt;
}

void parseIni(const QByteArray& data, QMap<QString, std::variant<QString, Date>>& values, bool& clean) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(data);
  if (utf8.hasError()) clean = false;
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  for (QStringView line : QStringView(text).split(u'\n')) {
    line = line.trimmed();
    if (line.isEmpty() || line.front() == u';' || line.front() == u'#') continue;
    if (line.front() == u'[') {
      // Keys after a damaged header are still this store's keys.
      if (line != u"[General]") clean = false;
      continue;
    }
    const qsizetype equals = line.indexOf(u'=');
    if (equals <= 0) {
      clean = false;
      continue;
    }
    const QString key = unescapedKey(line.left(equals).trimmed(), clean);
    std::optional<QString> value = unescapedValue(line.mid(equals + 1).trimmed(), clean);
    std::optional<std::variant<QString, Date>> stored;
    if (value) stored = storedValue(*value, clean);
    if (stored) {
      values.insert(key, *stored);
    } else {
      values.remove(key);
    }
  }
}

QByteArray escapedKey(const QString& key) {
  QByteArray out;
  for (const QChar ch : key) {
    const char16_t c = ch.unicode();
    if (c == u'/') {
      out += '\\';
    } else if (isKeyChar(c)) {
      out += static_cast<char>(c);
    } else if (c <= 0xFF) {
      out += '%' + QByteArray::number(c, 16).rightJustified(2, '0').toUpper();
    } else {
      out += "%U" + QByteArray::number(c, 16).rightJustified(4, '0').toUpper();
    }
  }
  return out;
}

// `bytes`: the text is a serialised object, one byte per character, written escaped rather than as UTF-8.
QByteArray escapedValue(const QString& text, bool bytes) {
  QByteArray out;
  QString plain;  // written as UTF-8 a run at a time, so surrogate pairs stay whole
  const auto escape = [&](const QByteArray& escaped) {
    out += plain.toUtf8() + escaped;
    plain.clear();
  };
  bool needsQuotes = false;
  bool escapeNextIfHex = false;  // a reader takes every hex digit after "\x" or "\0" into the escape
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c == u';' || c == u',' || c == u'=') needsQuotes = true;
    const bool hexAfterEscape = escapeNextIfHex && hexDigit(c) >= 0;
    escapeNextIfHex = false;
    const auto letter =
        std::find_if(std::begin(kLetterEscapes), std::end(kLetterEscapes), [c](const auto& e) { return e.first == c; });
    if (c == u'"' || c == u'\\') {
      escape(QByteArray(1, '\\') + static_cast<char>(c));
    } else if (c == u'\0') {
      escape("\\0");
      escapeNextIfHex = true;
    } else if (letter != std::end(kLetterEscapes)) {
      escape(letter->second);
    } else if (hexAfterEscape || c <= 0x1F || (c >= 0x7F && bytes)) {
      escape("\\x" + QByteArray::number(c, 16));
      escapeNextIfHex = true;
    } else {
      plain += ch;
    }
  }
  out += plain.toUtf8();
  if (needsQuotes || out.startsWith(' ') || out.endsWith(' ')) out = '"' + out + '"';
  return out;
}

QByteArray iniText(const QMap<QString, std::variant<QString, Date>>& values) {
  if (values.isEmpty()) return {};
  QByteArray out("[General]\n");
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    out += escapedKey(it.key()) + '=';
    if (const auto* text = std::get_if<QString>(&it.value())) {
      out += escapedValue(text->startsWith(u'@') ? u'@' + *text : *text, false);
    } else {
      out += escapedValue(encodedDate(std::get<Date>(it.value())), true);
    }
    out += '\n';
  }
  return out;
}

}  // namespace

std::int64_t integerValue(const QVariant& value) {
  const int type = value.typeId();
  if (type == QMetaType::Bool) return value.toBool() ? 1 : 0;
  if (isSignedInteger(type)) return value.toLongLong();
  if (isUnsignedInteger(type)) {
    const qulonglong u = value.toULongLong();
    return u > static_cast<qulonglong>(kMax) ? kMax : static_cast<std::int64_t>(u);
  }
  if (isFloating(type)) return integerFromDouble(value.toDouble());
  if (type == QMetaType::QString) return integerFromText(value.toString());
  return 0;
}

bool boolValue(const QVariant& value) {
  const int type = value.typeId();
  if (type == QMetaType::Bool) return value.toBool();
  if (isSignedInteger(type) || isUnsignedInteger(type)) return value.toULongLong() != 0;
  if (isFloating(type)) return value.toDouble() != 0.0;
  if (type == QMetaType::QString) return boolFromText(value.toString());
  return false;
}

double doubleValue(const QVariant& value) {
  const int type = value.typeId();
  if (type == QMetaType::Bool) return value.toBool() ? 1.0 : 0.0;
  if (isSignedInteger(type)) return static_cast<double>(value.toLongLong());
  if (isUnsignedInteger(type)) return static_cast<double>(value.toULongLong());
  if (isFloating(type)) return value.toDouble();
  if (type == QMetaType::QString) return doubleFromText(value.toString());
  return 0.0;
}

namespace {

// Writes one store's text; false, told once on standard error, when it cannot.
bool writeStore(const QString& fileName, const QByteArray& text) {
  QString why;
  if (writeWholeFile(fileName, text, why)) {
    fileRecovered(fileName);
    return true;
  }
  tellFileTrouble(fileName,
                  "Preferences: cannot write " + fileName.toStdString() + ": " + why.toStdString() +
                      "; the preferences are kept and written at the next try",
                  QStringLiteral("Could not save the preferences: %1.").arg(why));
  return false;
}

// The latest text of each file not yet written, and the one thread that writes
// them, in order. Never destroyed: stores may be written until the program ends.
struct PendingWrites {
  std::mutex mutex;
  std::map<QString, QByteArray> texts;
  // Texts that could not be written (a full disk), tried again with the next
  // writes and at the end of the program, unless a newer one replaced them.
  std::map<QString, QByteArray> failed;
  // The text each file was last read or written with: the same text is not
  // written again, so a start's save changes nothing on disk.
  std::map<QString, QByteArray> onDisk;
  QThreadPool pool;
};

PendingWrites& pendingWrites() {
  static PendingWrites* pending = [] {
    auto* made = new PendingWrites;
    made->pool.setMaxThreadCount(1);
    std::atexit([] { DefaultsStore::flushAll(); });
    return made;
  }();
  return *pending;
}

// Under the mutex: the failed texts join the ones to write.
void retryFailed(PendingWrites& pending) {
  pending.texts.merge(pending.failed);  // a newer text of the same file stays
  pending.failed.clear();
}

void writePending() {
  PendingWrites& pending = pendingWrites();
  for (;;) {
    QString fileName;
    QByteArray text;
    {
      const std::lock_guard hold(pending.mutex);
      if (pending.texts.empty()) return;
      auto next = pending.texts.begin();
      fileName = next->first;
      text = std::move(next->second);
      pending.texts.erase(next);
    }
    const bool written = writeStore(fileName, text);
    const std::lock_guard hold(pending.mutex);
    if (written) {
      pending.onDisk[fileName] = std::move(text);
    } else if (!pending.texts.contains(fileName)) {
      pending.failed[fileName] = std::move(text);
    }
  }
}

// Nothing: what the file holds is not known.
void rememberOnDisk(const QString& fileName, const std::optional<QByteArray>& text) {
  PendingWrites& pending = pendingWrites();
  const std::lock_guard hold(pending.mutex);
  if (text) {
    pending.onDisk[fileName] = *text;
  } else {
    pending.onDisk.erase(fileName);
  }
}

// Under the mutex: whether `text` is already the file's, with nothing else on its way.
bool alreadyOnDisk(PendingWrites& pending, const QString& fileName, const QByteArray& text) {
  const auto it = pending.onDisk.find(fileName);
  return it != pending.onDisk.end() && it->second == text && !pending.texts.contains(fileName) &&
         !pending.failed.contains(fileName);
}

}  // namespace

DefaultsStore::DefaultsStore(const QString& fileName) : fileName_(fileName) {
  // A write of this file still on its way must not be read around.
  flushAll();
  load();
}

std::unique_ptr<DefaultsStore> DefaultsStore::inUserConfig(const QString& organisation, const QString& application) {
  // Where QSettings keeps a user-scope INI file; QSettings itself would read the file.
  return std::make_unique<DefaultsStore>(
      userFolder(QStandardPaths::GenericConfigLocation, organisation + u'/' + application + QStringLiteral(".ini")));
}

void DefaultsStore::load() {
  rememberOnDisk(fileName_, std::nullopt);
  QByteArray data;
  QString why;
  // Read no more than a preferences file can hold: a huge one is not read at all.
  switch (readWholeFile(fileName_, maxFileBytes + 1, data, why)) {
    case FileRead::absent:
      return;
    case FileRead::failed:
      refuse(why);
      return;
    case FileRead::read:
      break;
  }
  bool clean = data.size() <= maxFileBytes;
  if (clean) parseIni(data, values_, clean);
  if (clean) {
    rememberOnDisk(fileName_, data);
    // What an earlier release left when a damaged file's replacement did not fit on the disk.
    emptiedByDamage_ = values_.isEmpty() && wasSetAside(fileName_);
    return;
  }
  // Left where it is until the whole text that replaces it is known: the
  // first write sets it aside and writes that text in one step.
  damaged_ = true;
  repairPending_ = true;
}

void DefaultsStore::refuse(const QString& reason, std::optional<QString> notice) {
  // Not a fresh install: what it holds is unknown, so nothing may replace it.
  values_.clear();
  readFailure_ = reason;
  tellFileTrouble(
      fileName_,
      "Preferences: cannot read " + fileName_.toStdString() + ": " + reason.toStdString() +
          "; running on the defaults, and nothing is saved until it can be read",
      notice.value_or(QStringLiteral("Could not read the preferences in %1: %2. Running on defaults; nothing is saved.")
                          .arg(fileName_, reason)));
}

bool DefaultsStore::repair(const QByteArray& text) {
  repairPending_ = false;
  QString aside;
  QString why;
  const SetAside kept = setAside(fileName_, maxFileBytes, aside, why);
  if (kept == SetAside::failed) {
    refuse(QStringLiteral("damaged, and it cannot be set aside as %1: %2").arg(aside, why));
    return false;
  }
  if (!writeWholeFile(fileName_, text, why)) {
    // The damaged file never left its place; only its second name goes.
    dropAside(aside);
    refuse(QStringLiteral("damaged, and no new file can be written in its place: %1").arg(why),
           QStringLiteral("The preferences file %1 is damaged, and no new file could be written in its place: %2. It "
                          "is left as it was, reminders already made still come, and nothing is saved until a later "
                          "start can replace it.")
               .arg(fileName_, why));
    return false;
  }
  rememberOnDisk(fileName_, text);
  fileRecovered(fileName_);
  keptAs_ = aside;
  keptAsCopy_ = kept == SetAside::copied;
  std::cerr << "Preferences: " << fileName_.toStdString() << " could not be read cleanly; "
            << (keptAsCopy_ ? "a copy is kept as " : "it is kept as ") << aside.toStdString() << '\n';
  return true;
}

QVariant DefaultsStore::objectForKey(const QString& key) const {
  const auto it = values_.constFind(key);
  if (it == values_.cend()) return {};
  if (const auto* text = std::get_if<QString>(&*it)) return *text;
  const double ms = std::round(std::get<Date>(*it).timeIntervalSince1970() * 1000.0);
  return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), Qt::UTC);
}

std::int64_t DefaultsStore::integerForKey(const QString& key) const { return integerValue(objectForKey(key)); }

bool DefaultsStore::boolForKey(const QString& key) const { return boolValue(objectForKey(key)); }

double DefaultsStore::doubleForKey(const QString& key) const { return doubleValue(objectForKey(key)); }

std::optional<Date> DefaultsStore::dateForKey(const QString& key) const {
  const auto it = values_.constFind(key);
  if (it == values_.cend()) return std::nullopt;
  if (const auto* date = std::get_if<Date>(&*it)) return *date;
  return std::nullopt;
}

void DefaultsStore::setInteger(const QString& key, std::int64_t value) { values_.insert(key, QString::number(value)); }

void DefaultsStore::setBool(const QString& key, bool value) {
  values_.insert(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void DefaultsStore::setDouble(const QString& key, double value) {
  // As text, shortest form that reads back to the same double; "inf"/"nan" read back too.
  QString text;
  if (std::isnan(value)) {
    text = QStringLiteral("nan");
  } else if (std::isinf(value)) {
    text = value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
  } else {
    text = QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
  }
  values_.insert(key, text);
}

void DefaultsStore::setText(const QString& key, const QString& text) { values_.insert(key, text); }

// Kept to the millisecond, as a date (not text) in the file.
void DefaultsStore::setDate(const QString& key, Date value) {
  values_.insert(key, Date(std::round(value.timeIntervalSince1970() * 1000.0) / 1000.0));
}

bool DefaultsStore::synchronize() {
  if (readFailed()) return false;
  // An older text still waiting must not land after this one.
  flushAll();
  QByteArray text = iniText(values_);
  if (repairPending_) return repair(text);
  PendingWrites& pending = pendingWrites();
  {
    const std::lock_guard hold(pending.mutex);
    if (alreadyOnDisk(pending, fileName_, text)) return true;
  }
  if (writeStore(fileName_, text)) {
    const std::lock_guard hold(pending.mutex);
    pending.failed.erase(fileName_);
    pending.onDisk[fileName_] = std::move(text);
    return true;
  }
  const std::lock_guard hold(pending.mutex);
  pending.failed[fileName_] = std::move(text);
  return false;
}

// Whoever removes the file's folder next (a test, an uninstall) must not meet
// a write still on its way.
DefaultsStore::~DefaultsStore() {
  flushAll();
  // That was the last try for a text that still could not be written.
  PendingWrites& pending = pendingWrites();
  const std::lock_guard hold(pending.mutex);
  pending.failed.erase(fileName_);
}

void DefaultsStore::synchronizeSoon() {
  if (readFailed()) return;
  // Setting a damaged file aside decides what the store is: not left to a later moment.
  if (repairPending_) {
    synchronize();
    return;
  }
  PendingWrites& pending = pendingWrites();
  bool idle = false;
  QByteArray text = iniText(values_);
  {
    const std::lock_guard hold(pending.mutex);
    if (alreadyOnDisk(pending, fileName_, text)) return;
    idle = pending.texts.empty();
    pending.texts[fileName_] = std::move(text);
    pending.failed.erase(fileName_);
    retryFailed(pending);
  }
  if (idle) pending.pool.start(writePending);
}

void DefaultsStore::flushAll() {
  PendingWrites& pending = pendingWrites();
  pending.pool.waitForDone();
  {
    const std::lock_guard hold(pending.mutex);
    if (pending.failed.empty()) return;
    retryFailed(pending);
  }
  // Once more on the writing thread, so no older text can overtake a newer one.
  pending.pool.start(writePending);
  pending.pool.waitForDone();
}

void DefaultsStore::resetDefaults() {
  values_.clear();
  synchronize();
}

}  // namespace tidewatch::platform
