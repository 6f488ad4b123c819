/*
 * Turns numbers into text and text into numbers through an ICU NumberFormat for the device locale,
 * made anew on each call. Output keeps up to ten fraction digits. Parsing accepts only text that
 * the format consumes entirely after trimming. When the format cannot be created, formatting gives
 * an empty string and parsing gives nothing.
 */
#include "screens/form_number.h"

#include <unicode/fmtable.h>
#include <unicode/numfmt.h>
#include <unicode/parsepos.h>

#include <memory>

#include "platform/foundation/device.h"

namespace tidewatch {
namespace {

std::unique_ptr<icu::NumberFormat> fieldFormat() {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(platform::locale(), status));
  if (U_FAILURE(status)) return nullptr;
  // Ten fraction digits at most: a third shows as ten threes after the separator.
  format->setMaximumFractionDigits(10);
  return format;
}

icu::UnicodeString toIcu(const QString& text) {
  // The QString's UTF-16 code units go across as they are, with the count taken from the QString
  // rather than from a terminator.
  return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int32_t>(text.size()));
}

}  // namespace

QString formatFieldNumber(double value) {
  const auto format = fieldFormat();
  if (!format) return {};
  icu::UnicodeString out;
  format->format(value, out);
  return QString::fromUtf16(out.getBuffer(), out.length());
}

std::optional<double> parseFieldNumber(const QString& text) {
  const QString trimmed = text.trimmed();
  const auto format = fieldFormat();
  if (trimmed.isEmpty() || !format) return std::nullopt;
  const icu::UnicodeString source = toIcu(trimmed);
  icu::Formattable result;
  icu::ParsePosition position(0);
  format->parse(source, result, position);
  // A number followed by anything else ("4x", "1.2.3") is not a number.
  if (position.getErrorIndex() >= 0 || position.getIndex() != source.length()) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  // getDouble also converts whole-number results the parser stored as integers; any other kind
  // sets a failure status.
  const double value = result.getDouble(status);
  if (U_FAILURE(status)) return std::nullopt;
  return value;
}

}  // namespace tidewatch
