/*
 * Formats instants and numbers as display text, and reads numbers back out of fixed-layout date
 * texts. Pattern-based and styled output comes from the platform formatter. dateDescription writes
 * a UTC text by hand and caches it per thread. Padding and the number readers count graphemes from
 * ICU's character break iterator, so a character built from several code points counts once.
 */
#include "lunar/date_texts.h"

#include <unicode/brkiter.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "lunar/calendar_day.h"
#include "platform/foundation/device.h"
#include "platform/foundation/device_answers.h"

namespace tidewatch {
namespace {

// The instant under `pattern`, or "Unknown". Reading the text back and
// formatting again (the texts' first definition) gives this same text: the
// second pattern shows nothing the first dropped. Parsing would build ICU's
// number parser on the first frame for nothing.
std::string shown(std::optional<Date> date, std::string_view pattern) {
  // An absent date gives the literal Unknown rather than an empty text.
  if (!date) return "Unknown";
  return platform::formatDate(date->timeIntervalSince1970(), pattern);
}

constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kDaysOfTheWeek = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 7> kDaysOfTheWeekShort = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string named(std::int64_t index, std::int64_t count, const char* const* names, bool shortName) {
  // The index is 1-based. Anything outside 1 to count-1 takes the last name, so month 0, 12 or 13
  // all give December and weekday 7 gives Saturday.
  const std::string name = (index >= 1 && index < count) ? names[index - 1] : names[count - 1];
  // The short form is the first three bytes, which for these ASCII names are three letters.
  return shortName ? name.substr(0, 3) : name;
}

// User-perceived characters of a UTF-8 text.
std::vector<std::string> graphemes(std::string_view text) {
  const icu::UnicodeString u = platform::fromUtf8(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(platform::locale(), status));
  std::vector<std::string> out;
  if (U_FAILURE(status) || !it) {
    // Without break rules the text is split into code points, so the output still covers every
    // character.
    for (std::int32_t i = 0; i < u.length();) {  // code points, when ICU has no break rules
      const std::int32_t next = u.moveIndex32(i, 1);
      out.push_back(platform::toUtf8(u.tempSubStringBetween(i, next)));
      i = next;
    }
    return out;
  }
  it->setText(u);
  // Each boundary pair [start, end) is one grapheme; the loop ends when next() returns DONE after
  // the last boundary.
  for (std::int32_t start = it->first(), end = it->next(); end != icu::BreakIterator::DONE;
       start = end, end = it->next()) {
    out.push_back(platform::toUtf8(u.tempSubStringBetween(start, end)));
  }
  return out;
}

std::string joined(const std::vector<std::string>& parts, std::size_t from, std::size_t to) {
  std::string s;
  for (std::size_t i = from; i < to; ++i) s += parts[i];
  return s;
}

std::string repeated(std::string_view s, std::int64_t times) {
  std::string out;
  for (std::int64_t i = 0; i < times; ++i) out += s;
  return out;
}

// Characters first..last (0-based, both included) read as a base-10 integer.
std::int64_t numberAt(std::string_view text, std::size_t first, std::size_t last) {
  const std::vector<std::string> chars = graphemes(text);
  // Texts of fewer than ten graphemes give -1, since the last field read ends at index 9.
  if (chars.size() <= 9) return -1;
  std::string digits = joined(chars, first, last + 1);
  // A single leading plus is dropped, because from_chars does not accept it; for example, +12
  // reads as 12.
  if (!digits.empty() && digits.front() == '+') digits.erase(0, 1);
  std::int64_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto res = std::from_chars(digits.data(), end, value);
  // A leftover character, an empty span or a failed parse gives -1.
  if (res.ec != std::errc() || res.ptr != end || digits.empty()) return -1;
  return value;
}

}  // namespace

std::string dateStr(std::optional<Date> date) { return shown(date, "EEE dd MMM yyyy"); }
std::string timeStr(std::optional<Date> date) { return shown(date, "HH:mm:ss"); }
std::string timeNoSecStr(std::optional<Date> date) { return shown(date, "HH:mm"); }

std::string dateNoTimeStr(Date date) { return dateStr(date); }

std::string timeNoDateStr(Date date) {
  // Gives no date part and the detailed time style.
  return platform::formatStyled(date.timeIntervalSince1970(), platform::Style::none, platform::Style::detailed);
}

std::string dateTimeStr(Date date) { return dateStr(date) + " at " + timeStr(date); }

std::string longDate(Date date) { return platform::formatDate(date.timeIntervalSince1970(), dfDateLong); }
std::string shortDate(Date date) { return platform::formatDate(date.timeIntervalSince1970(), dfDateShort); }
std::string longTime(Date date) { return platform::formatDate(date.timeIntervalSince1970(), dfTimeLong); }
std::string shortTime(Date date) { return platform::formatDate(date.timeIntervalSince1970(), dfTimeShort); }

std::string monthName(std::int64_t month, bool shortName) {
  return named(month, kMonths.size(), kMonths.data(), shortName);
}

std::string dayofWeekName(std::int64_t day, bool shortName) {
  return named(day, kDaysOfTheWeek.size(), kDaysOfTheWeek.data(), shortName);
}

// getDOW starts at 1 = Sunday, hence the minus one. at() throws if the calendar's failure value of
// 0 reaches it.
std::string dayofTheWeek(Date date) { return kDaysOfTheWeek.at(static_cast<std::size_t>(getDOW(date) - 1)); }
std::string dayofTheWeekShort(Date date) { return kDaysOfTheWeekShort.at(static_cast<std::size_t>(getDOW(date) - 1)); }

// Formats the current instant whatever the arguments: yy gives two digits, yyyy four.
std::string yearStr(std::int64_t /*unused*/, bool shortYear) {
  return platform::formatDate(platform::now(), shortYear ? "yy" : "yyyy");
}

namespace {

std::string describedInUtc(Date date) {
  // Written by hand: a locale's own digits must not reach this machine-style text.
  static const std::shared_ptr<const icu::TimeZone> utc = platform::zoneNamed("UTC");
  // One per thread: a Gregorian calendar's fields in UTC do not change with
  // the device's zone or locale.
  thread_local const std::unique_ptr<icu::Calendar> cal = platform::newCalendar(utc.get());
  UErrorCode status = U_ZERO_ERROR;
  // ICU takes milliseconds.
  cal->setTime(date.timeIntervalSince1970() * 1000.0, status);
  const int year = cal->get(UCAL_EXTENDED_YEAR, status);
  const int month = cal->get(UCAL_MONTH, status) + 1;
  const int day = cal->get(UCAL_DATE, status);
  const int hour = cal->get(UCAL_HOUR_OF_DAY, status);
  const int minute = cal->get(UCAL_MINUTE, status);
  const int second = cal->get(UCAL_SECOND, status);
  // Any failed read gives an empty text.
  if (U_FAILURE(status)) return {};
  char buf[64];
  // The zero-padded fields fix the year at positions 0-3, the month at 5-6 and the day at 8-9 for
  // four-digit years, which are the positions the DDMMYY readers below use.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d +0000", year, month, day, hour, minute, second);
  return buf;
}

}  // namespace

std::string dateDescription(Date date) {
  // The reminders log the same period bounds on every refresh.
  thread_local platform::DeviceAnswers<double, std::string, 256> texts;
  // A NaN instant skips the cache, since its key could never be found again.
  const double seconds = date.timeIntervalSince1970();
  return texts.get(
      seconds, [&] { return describedInUtc(date); }, !std::isnan(seconds));
}

std::string dateStrDDMMYYY(std::optional<Date> date) { return date ? dateDescription(*date) : "2023-03-26"; }

// Each reader takes a span of the layout dateDescription writes and returns -1 when that span is
// not a whole number.
std::int64_t getYearFromDDMMYY(std::string_view text) { return numberAt(text, 0, 3); }
std::int64_t getMonthFromDDMMYY(std::string_view text) { return numberAt(text, 5, 6); }
std::int64_t getDayFromDDMMYY(std::string_view text) { return numberAt(text, 8, 9); }

std::string padRight(std::string_view text, std::int64_t width, std::string_view withStr, bool truncate) {
  const std::vector<std::string> chars = graphemes(text);
  const auto n = static_cast<std::int64_t>(chars.size());
  // The filler goes before the text; for example, text 7 with width 3 and filler 0 gives 007.
  // withStr is repeated whole, so a filler of several graphemes passes the width.
  if (n < width) return repeated(withStr, width - n) + std::string(text);
  if (truncate)
    return joined(chars, chars.size() - static_cast<std::size_t>(std::max<std::int64_t>(width, 0)), chars.size());
  return std::string(text);
}

std::string padLeft(std::string_view text, std::int64_t width, std::string_view withStr, bool truncate) {
  const std::vector<std::string> chars = graphemes(text);
  const auto n = static_cast<std::int64_t>(chars.size());
  // The filler goes after the text; truncation keeps the first width graphemes.
  if (n < width) return std::string(text) + repeated(withStr, width - n);
  if (truncate) return joined(chars, 0, static_cast<std::size_t>(std::max<std::int64_t>(width, 0)));
  return std::string(text);
}

double roundTo(double value, std::int64_t places) {
  const double p = std::pow(10.0, static_cast<double>(places));
  // Scales, rounds half away from zero and scales back: 1.25 to 1 place gives 12.5, then 13, then
  // 1.3. With -2 places, 1234 gives 12.34, then 12, then 1200.
  return std::round(value * p) / p;
}

// Same as roundTo with 2 and 3 places, with fixed factors in place of pow.
double roundTo2f(double value) { return std::round(value * 100.0) / 100.0; }
double roundTo3f(double value) { return std::round(value * 1000.0) / 1000.0; }

}  // namespace tidewatch
