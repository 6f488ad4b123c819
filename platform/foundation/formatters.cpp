#include "platform/foundation/formatters.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "platform/foundation/device.h"
#include "platform/foundation/device_answers.h"

namespace tidewatch::platform {
namespace {

// The locale with its calendar pinned to Gregorian, so a Buddhist or Japanese
// locale still shows Gregorian years and months.
icu::Locale gregorianLocale() {
  icu::Locale loc = locale();
  UErrorCode status = U_ZERO_ERROR;
  loc.setKeywordValue("calendar", "gregorian", status);
  return loc;
}

struct ZoneKey {
  icu::UnicodeString id;
  std::int32_t rawOffset = 0;
  bool operator<(const ZoneKey& other) const {
    return rawOffset != other.rawOffset ? rawOffset < other.rawOffset : id < other.id;
  }
};

// The formatters themselves, kept per thread by what makes them, as the
// texts are: ICU builds one from the locale's data.
template <typename T, typename Key>
using Formatters = DeviceAnswers<Key, std::shared_ptr<T>, 64>;

// The same instants are formatted again and again: a report prints the
// phases it found and the next day's report finds most of them again, and a
// month's events are shown on every day of it. ICU takes tens of
// microseconds for a date with a zone name, so each text is kept, by its
// format and instant.
template <typename Format>
using Formatted = DeviceAnswers<std::tuple<Format, ZoneKey, double>, std::string, 1024>;

// The zone as a key: its identifier and, since two zones may share an
// identifier yet differ (custom rules), its raw offset.
ZoneKey zoneKey(const icu::TimeZone* tz) {
  ZoneKey key;
  if (tz) {
    tz->getID(key.id);
    key.rawOffset = tz->getRawOffset();
  }
  return key;
}

void adoptCalendar(icu::DateFormat& fmt, const icu::TimeZone* tz) {
  fmt.adoptCalendar(newCalendar(tz).release());
  fmt.setLenient(false);
}

std::shared_ptr<icu::SimpleDateFormat> patternFormatter(std::string_view pattern, const icu::TimeZone* tz) {
  thread_local Formatters<icu::SimpleDateFormat, std::pair<std::string, ZoneKey>> kept;
  return kept.get({std::string(pattern), zoneKey(tz)}, [&] {
    UErrorCode status = U_ZERO_ERROR;
    auto fmt = std::make_unique<icu::SimpleDateFormat>(fromUtf8(pattern), gregorianLocale(), status);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU date pattern: ") + u_errorName(status));
    adoptCalendar(*fmt, tz);
    return fmt;
  });
}

icu::DateFormat::EStyle icuStyle(Style s) {
  switch (s) {
    case Style::none:
      return icu::DateFormat::kNone;
    case Style::brief:
      return icu::DateFormat::kShort;
    case Style::medium:
      return icu::DateFormat::kMedium;
    case Style::detailed:
      return icu::DateFormat::kLong;
    case Style::full:
      return icu::DateFormat::kFull;
  }
  return icu::DateFormat::kNone;
}

}  // namespace

std::string formatDate(double seconds, std::string_view pattern, const icu::TimeZone* tz) {
  thread_local Formatted<std::string> texts;
  return texts.get(
      {std::string(pattern), zoneKey(tz), seconds},
      [&] {
        icu::UnicodeString out;
        patternFormatter(pattern, tz)->format(seconds * 1000.0, out);
        return toUtf8(out);
      },
      !std::isnan(seconds));
}

std::string formatStyled(double seconds, Style date, Style time, const icu::TimeZone* tz) {
  thread_local Formatters<icu::DateFormat, std::pair<std::pair<Style, Style>, ZoneKey>> kept;
  thread_local Formatted<std::pair<Style, Style>> texts;
  const ZoneKey zone = zoneKey(tz);
  return texts.get(
      {{date, time}, zone, seconds},
      [&] {
        const auto fmt = kept.get({{date, time}, zone}, [&] {
          std::unique_ptr<icu::DateFormat> f(
              icu::DateFormat::createDateTimeInstance(icuStyle(date), icuStyle(time), gregorianLocale()));
          if (!f) throw std::runtime_error("ICU date style formatter");
          adoptCalendar(*f, tz);
          return f;
        });
        icu::UnicodeString out;
        fmt->format(seconds * 1000.0, out);
        return toUtf8(out);
      },
      !std::isnan(seconds));
}

std::string formatDecimal(double value) {
  thread_local Formatters<icu::DecimalFormat, int> kept;
  const auto fmt = kept.get(0, [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> nf(icu::NumberFormat::createInstance(gregorianLocale(), UNUM_DECIMAL, status));
    auto* df = dynamic_cast<icu::DecimalFormat*>(nf.get());
    if (U_FAILURE(status) || !df) throw std::runtime_error("ICU decimal formatter");
    nf.release();
    std::unique_ptr<icu::DecimalFormat> owned(df);
    icu::DecimalFormatSymbols symbols(*owned->getDecimalFormatSymbols());
    symbols.setSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, u",");
    symbols.setSymbol(icu::DecimalFormatSymbols::kMonetaryGroupingSeparatorSymbol, u",");
    owned->setDecimalFormatSymbols(symbols);
    owned->setGroupingUsed(true);
    owned->setMaximumFractionDigits(2);
    owned->setMinimumFractionDigits(0);
    owned->setRoundingMode(icu::DecimalFormat::kRoundHalfEven);
    return owned;
  });
  icu::UnicodeString out;
  fmt->format(value, out);
  return toUtf8(out);
}

std::string shortestText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buf[400];
  // Plain digits from 1e-4 up to 2^53 (where doubles stop holding every
  // whole number), exponent form outside.
  const double magnitude = std::fabs(value);
  const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 9007199254740992.0);
  const auto res =
      std::to_chars(buf, buf + sizeof buf, value, plain ? std::chars_format::fixed : std::chars_format::scientific);
  if (!plain) return std::string(buf, res.ptr);
  std::string s(buf, res.ptr);
  if (s.find('.') == std::string::npos) s += ".0";
  return s;
}

}  // namespace tidewatch::platform
