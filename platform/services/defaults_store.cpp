#include "platform/services/defaults_store.h"

#include <QDateTime>
#include <QLocale>
#include <QMetaType>
#include <QStringView>
#include <cmath>
#include <limits>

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

DefaultsStore::DefaultsStore(const QString& fileName) : settings_(fileName, QSettings::IniFormat) {}

std::unique_ptr<DefaultsStore> DefaultsStore::inUserConfig(const QString& organisation, const QString& application) {
  const QSettings located(QSettings::IniFormat, QSettings::UserScope, organisation, application);
  return std::make_unique<DefaultsStore>(located.fileName());
}

std::int64_t DefaultsStore::integerForKey(const QString& key) const { return integerValue(settings_.value(key)); }

bool DefaultsStore::boolForKey(const QString& key) const { return boolValue(settings_.value(key)); }

double DefaultsStore::doubleForKey(const QString& key) const { return doubleValue(settings_.value(key)); }

std::optional<Date> DefaultsStore::dateForKey(const QString& key) const {
  const QVariant value = settings_.value(key);
  if (value.typeId() != QMetaType::QDateTime) return std::nullopt;
  const QDateTime when = value.toDateTime();
  if (!when.isValid()) return std::nullopt;
  return Date(static_cast<double>(when.toMSecsSinceEpoch()) / 1000.0);
}

void DefaultsStore::setInteger(const QString& key, std::int64_t value) {
  settings_.setValue(key, static_cast<qlonglong>(value));
}

void DefaultsStore::setBool(const QString& key, bool value) { settings_.setValue(key, value); }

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
  settings_.setValue(key, text);
}

void DefaultsStore::setDate(const QString& key, Date value) {
  // A QDateTime keeps its type in the file, so a date stays distinguishable from text.
  const double ms = std::round(value.timeIntervalSince1970() * 1000.0);
  settings_.setValue(key, QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), Qt::UTC));
}

bool DefaultsStore::synchronize() {
  settings_.sync();
  return settings_.status() == QSettings::NoError;
}

void DefaultsStore::resetDefaults() {
  settings_.clear();
  settings_.sync();
}

}  // namespace tidewatch::platform
