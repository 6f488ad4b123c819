#include "platform/foundation/system_zones.h"

#include "platform/foundation/device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unicode/basictz.h>
#include <unicode/dtrule.h>
#include <unicode/locid.h>
#include <unicode/rbtz.h>
#include <unicode/tzrule.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

#include "platform/foundation/system_error.h"

namespace tidewatch::platform {
namespace zonefile {

namespace fs = std::filesystem;

constexpr std::int64_t kDay = 86400;

// One period of a zone as ICU sees it: the total offset split into a raw
// part and a daylight part. ICU calls a time daylight exactly when the
// daylight part is not 0, so the split is made to carry the file's flag.
struct Period {
  std::string name;
  std::int32_t raw = 0, dst = 0;  // seconds
  auto operator<=>(const Period&) const = default;
};

struct Change {
  std::int64_t at;  // seconds since 1970, UTC
  Period to;
};

// A daylight period needs a daylight part: where the file's daylight offset
// equals its standard one, an hour is taken from the raw part.
Period daylight(std::string name, std::int32_t offset, std::int32_t standard) {
  const std::int32_t dst = offset - standard;
  if (dst == 0) return {std::move(name), offset - 3600, 3600};
  return {std::move(name), standard, dst};
}

Period standard(std::string name, std::int32_t offset) { return {std::move(name), offset, 0}; }

// --- POSIX TZ rules ---------------------------------------------------------

// The day of a rule: Jn (1-365, 29 February never counted), n (0-365) or
// Mm.w.d (day d of week w of month m, week 5 the last).
struct RuleDay {
  char kind = 'M';
  int month = 0, week = 0, weekday = 0, number = 0;
};

struct PosixRule {
  std::string stdName, dstName;
  std::int32_t stdOffset = 0, dstOffset = 0;  // seconds east of UTC
  bool hasDst = false;
  bool datesGiven = false;  // else the default rules apply
  RuleDay start, end;
  std::int32_t startTime = 7200, endTime = 7200;  // local seconds, may pass a day either way
};

class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}
  bool done() const { return i_ == s_.size(); }
  char peek() const { return done() ? '\0' : s_[i_]; }
  bool take(char c) {
    if (peek() != c) return false;
    ++i_;
    return true;
  }

  std::optional<std::string> name() {
    if (take('<')) {
      const std::size_t close = s_.find('>', i_);
      if (close == std::string_view::npos || close == i_) return std::nullopt;
      std::string n(s_.substr(i_, close - i_));
      i_ = close + 1;
      return n;
    }
    const std::size_t from = i_;
    while (!done() && ((peek() >= 'A' && peek() <= 'Z') || (peek() >= 'a' && peek() <= 'z'))) ++i_;
    if (i_ - from < 3) return std::nullopt;
    return std::string(s_.substr(from, i_ - from));
  }

  // [+-]hh[:mm[:ss]] in seconds, hours up to maxHours.
  std::optional<std::int32_t> clock(int maxHours) {
    int sign = 1;
    if (take('-')) {
      sign = -1;
    } else {
      take('+');
    }
    std::int32_t parts[3] = {0, 0, 0};
    for (int p = 0; p < 3; ++p) {
      if (p > 0 && !take(':')) break;
      const auto n = number();
      if (!n || (p > 0 && *n > 59)) return std::nullopt;
      parts[p] = *n;
    }
    if (parts[0] > maxHours) return std::nullopt;
    return sign * (parts[0] * 3600 + parts[1] * 60 + parts[2]);
  }

  std::optional<RuleDay> day() {
    RuleDay d;
    if (take('J')) {
      d.kind = 'J';
      const auto n = number();
      if (!n || *n < 1 || *n > 365) return std::nullopt;
      d.number = *n;
    } else if (take('M')) {
      const auto m = number();
      if (!m || *m < 1 || *m > 12 || !take('.')) return std::nullopt;
      const auto w = number();
      if (!w || *w < 1 || *w > 5 || !take('.')) return std::nullopt;
      const auto wd = number();
      if (!wd || *wd > 6) return std::nullopt;
      d.month = *m;
      d.week = *w;
      d.weekday = *wd;
    } else {
      d.kind = 'n';
      const auto n = number();
      if (!n || *n > 365) return std::nullopt;
      d.number = *n;
    }
    return d;
  }

 private:
  std::optional<std::int32_t> number() {
    const std::size_t from = i_;
    std::int32_t n = 0;
    while (!done() && peek() >= '0' && peek() <= '9' && i_ - from < 4) n = n * 10 + (s_[i_++] - '0');
    if (i_ == from) return std::nullopt;
    return n;
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

std::optional<PosixRule> parsePosix(std::string_view text) {
  Reader r(text);
  PosixRule rule;
  auto stdName = r.name();
  if (!stdName) return std::nullopt;
  rule.stdName = *stdName;
  const auto stdWest = r.clock(24);  // POSIX offsets count west of UTC
  if (!stdWest) return std::nullopt;
  rule.stdOffset = -*stdWest;
  if (r.done()) return rule;
  auto dstName = r.name();
  if (!dstName) return std::nullopt;
  rule.hasDst = true;
  rule.dstName = *dstName;
  rule.dstOffset = rule.stdOffset + 3600;
  if (!r.done() && r.peek() != ',') {
    const auto dstWest = r.clock(24);
    if (!dstWest) return std::nullopt;
    rule.dstOffset = -*dstWest;
  }
  if (r.done()) {
    // No dates: the United States' rules since 2007, unless the posixrules
    // file gives others (see zoneFromPosixRule).
    rule.start = {'M', 3, 2, 0, 0};
    rule.end = {'M', 11, 1, 0, 0};
    return rule;
  }
  rule.datesGiven = true;
  // ",day[/time]" for the start of daylight time, then for its end.
  const auto change = [&r](RuleDay& day, std::int32_t& time) {
    if (!r.take(',')) return false;
    const auto d = r.day();
    if (!d) return false;
    day = *d;
    if (r.take('/')) {
      const auto t = r.clock(167);
      if (!t) return false;
      time = *t;
    }
    return true;
  };
  if (!change(rule.start, rule.startTime) || !change(rule.end, rule.endTime) || !r.done()) return std::nullopt;
  return rule;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool leap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int monthLength(std::int64_t y, int m) {
  static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : kLengths[m - 1];
}

std::int64_t civilYear(std::int64_t seconds) {
  std::int64_t days = seconds / kDay - (seconds % kDay < 0);
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t doe = days - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  return yoe + era * 400 + (mp >= 10);
}

// Days since 1970 of a rule's day in a year.
std::int64_t ruleDay(const RuleDay& r, std::int64_t year) {
  const std::int64_t jan1 = daysFromCivil(year, 1, 1);
  if (r.kind == 'J') return jan1 + r.number - 1 + (leap(year) && r.number >= 60);
  if (r.kind == 'n') return jan1 + r.number;
  const std::int64_t first = daysFromCivil(year, r.month, 1);
  const std::int64_t firstWeekday = ((first + 4) % 7 + 7) % 7;  // 1970-01-01 was a Thursday; Sunday is 0
  std::int64_t day = first + (r.weekday - firstWeekday + 7) % 7 + (r.week - 1) * 7;
  if (day >= first + monthLength(year, r.month)) day -= 7;
  return day;
}

// The rule's day and time as an ICU wall-time rule, where ICU can say it:
// ICU takes times within a day only, so whole days of the time move into the
// day (the C library adds the time to the day, whatever its size).
std::unique_ptr<icu::DateTimeRule> icuRule(const RuleDay& r, std::int32_t time) {
  const std::int32_t shift = static_cast<std::int32_t>(std::floor(time / double(kDay)));
  const std::int32_t millis = (time - shift * static_cast<std::int32_t>(kDay)) * 1000;
  constexpr auto wall = icu::DateTimeRule::WALL_TIME;
  if (r.kind != 'M') {
    // A fixed day only for J days and days before any 29 February, unshifted.
    if (shift != 0 || (r.kind == 'n' && r.number >= 59)) return nullptr;
    const std::int64_t doy = r.kind == 'J' ? r.number - 1 : r.number;  // 0-based, in a common year
    int month = 1;
    std::int64_t day = doy;
    while (day >= monthLength(1970, month)) day -= monthLength(1970, month++);
    return std::make_unique<icu::DateTimeRule>(month - 1, static_cast<int32_t>(day + 1), millis, wall);
  }
  const int weekday = ((r.weekday + shift) % 7 + 7) % 7 + 1;  // ICU: Sunday is 1
  if (r.week <= 4) {
    const int dom = (r.week - 1) * 7 + 1 + shift;
    if (dom < 1 || dom > 28) return nullptr;
    return std::make_unique<icu::DateTimeRule>(r.month - 1, dom, weekday, true, millis, wall);
  }
  // The last weekday of the month, moved by whole days.
  if (shift == 0) return std::make_unique<icu::DateTimeRule>(r.month - 1, -1, weekday, millis, wall);
  if (shift < 0 && r.month != 2 && -shift < 28)
    return std::make_unique<icu::DateTimeRule>(r.month - 1, monthLength(1970, r.month) + shift, weekday, false, millis,
                                               wall);
  if (shift > 0 && r.month != 12 && shift <= 28)
    return std::make_unique<icu::DateTimeRule>(r.month, shift, weekday, false, millis, wall);
  return nullptr;
}

// --- building ICU zones ----------------------------------------------------

// A RuleBasedTimeZone built once, with its changes in a table for the
// offsets of instants, which ICU's calendars ask for most.
struct SharedRules {
  std::unique_ptr<icu::RuleBasedTimeZone> zone;
  std::int32_t initialRaw = 0, initialDst = 0;                 // ms
  std::vector<UDate> starts;                                   // ms, ascending
  std::vector<std::pair<std::int32_t, std::int32_t>> offsets;  // raw and daylight ms from each start
  bool ruleAfter = false;                                      // annual rules follow the last start
};

// An ICU zone over shared rules. ICU copies a zone into every calendar and
// formatter, and a copy of a RuleBasedTimeZone works all its transitions out
// again, hundreds of microseconds for a zone with a long history.
class SharedRulesZone final : public icu::BasicTimeZone {
 public:
  SharedRulesZone(const icu::UnicodeString& id, std::shared_ptr<const SharedRules> rules)
      : BasicTimeZone(id), rules_(std::move(rules)) {}
  SharedRulesZone(const SharedRulesZone&) = default;

  SharedRulesZone* clone() const override { return new SharedRulesZone(*this); }
  bool operator==(const TimeZone& that) const override {
    const auto* other = dynamic_cast<const SharedRulesZone*>(&that);
    // Called by name: C++20 also finds the reversed comparison, which is as good a match.
    return other != nullptr && TimeZone::operator==(that) &&
           (other->rules_ == rules_ || other->rules_->zone->operator==(*rules_->zone));
  }

  // ICU dereferences null when asked for the offset of a NaN or infinite
  // instant in a zone with annual rules: such an instant has no offset.
  void getOffset(UDate date, UBool local, std::int32_t& raw, std::int32_t& dst, UErrorCode& status) const override {
    if (U_FAILURE(status)) return;
    if (!std::isfinite(date)) {
      status = U_ILLEGAL_ARGUMENT_ERROR;
      return;
    }
    const SharedRules& r = *rules_;
    const auto next = std::upper_bound(r.starts.begin(), r.starts.end(), date);
    // Wall times and the years of the annual rules are ICU's to work out.
    if (local || (r.ruleAfter && next == r.starts.end())) {
      r.zone->getOffset(date, local, raw, dst, status);
      return;
    }
    if (next == r.starts.begin()) {
      raw = r.initialRaw;
      dst = r.initialDst;
      return;
    }
    std::tie(raw, dst) = r.offsets[static_cast<std::size_t>(next - r.starts.begin() - 1)];
  }
  std::int32_t getOffset(std::uint8_t era, std::int32_t year, std::int32_t month, std::int32_t day,
                         std::uint8_t dayOfWeek, std::int32_t millis, UErrorCode& status) const override {
    return rules_->zone->getOffset(era, year, month, day, dayOfWeek, millis, status);
  }
  std::int32_t getOffset(std::uint8_t era, std::int32_t year, std::int32_t month, std::int32_t day,
                         std::uint8_t dayOfWeek, std::int32_t millis, std::int32_t monthLength,
                         UErrorCode& status) const override {
    return rules_->zone->getOffset(era, year, month, day, dayOfWeek, millis, monthLength, status);
  }
  void getOffsetFromLocal(UDate date, UTimeZoneLocalOption nonExisting, UTimeZoneLocalOption duplicated,
                          std::int32_t& raw, std::int32_t& dst, UErrorCode& status) const override {
    if (U_SUCCESS(status) && !std::isfinite(date)) status = U_ILLEGAL_ARGUMENT_ERROR;
    if (U_FAILURE(status)) return;
    rules_->zone->getOffsetFromLocal(date, nonExisting, duplicated, raw, dst, status);
  }
  void setRawOffset(std::int32_t) override {}  // the rules are the system's: not changed here
  std::int32_t getRawOffset() const override { return rules_->zone->getRawOffset(); }
  UBool useDaylightTime() const override { return rules_->zone->useDaylightTime(); }
  UBool inDaylightTime(UDate date, UErrorCode& status) const override {
    std::int32_t raw = 0, dst = 0;
    getOffset(date, false, raw, dst, status);
    return U_SUCCESS(status) && dst != 0;
  }
  UBool hasSameRules(const TimeZone& other) const override {
    const auto* same = dynamic_cast<const SharedRulesZone*>(&other);
    return rules_->zone->hasSameRules(same != nullptr ? *same->rules_->zone : other);
  }
  UBool getNextTransition(UDate base, UBool inclusive, icu::TimeZoneTransition& result) const override {
    return std::isfinite(base) && rules_->zone->getNextTransition(base, inclusive, result);
  }
  UBool getPreviousTransition(UDate base, UBool inclusive, icu::TimeZoneTransition& result) const override {
    return std::isfinite(base) && rules_->zone->getPreviousTransition(base, inclusive, result);
  }
  std::int32_t countTransitionRules(UErrorCode& status) const override {
    return rules_->zone->countTransitionRules(status);
  }
  void getTimeZoneRules(const icu::InitialTimeZoneRule*& initial, const icu::TimeZoneRule* trsrules[],
                        std::int32_t& trscount, UErrorCode& status) const override {
    rules_->zone->getTimeZoneRules(initial, trsrules, trscount, status);
  }
  static UClassID getStaticClassID() {
    static char id = 0;
    return &id;
  }
  UClassID getDynamicClassID() const override { return getStaticClassID(); }

 private:
  std::shared_ptr<const SharedRules> rules_;
};

// Rules ICU cannot say as annual rules are written out as changes up to this year.
constexpr std::int64_t kLastWrittenYear = 2200;

struct Zone {
  Period initial;
  std::vector<Change> changes;  // in time order
  std::optional<PosixRule> rule;
};

// The changes a daylight rule makes after `after`, written out year by year.
void writeOut(const PosixRule& rule, std::int64_t after, std::vector<Change>& changes) {
  const Period std = standard(rule.stdName, rule.stdOffset);
  const Period dst = daylight(rule.dstName, rule.dstOffset, rule.stdOffset);
  std::vector<Change> more;
  for (std::int64_t y = std::max<std::int64_t>(civilYear(after) - 1, 1900); y <= kLastWrittenYear; ++y) {
    const std::int64_t on = ruleDay(rule.start, y) * kDay + rule.startTime - rule.stdOffset;
    const std::int64_t off = ruleDay(rule.end, y) * kDay + rule.endTime - rule.dstOffset;
    if (on > after) more.push_back({on, dst});
    if (off > after) more.push_back({off, std});
  }
  std::stable_sort(more.begin(), more.end(), [](const Change& a, const Change& b) { return a.at < b.at; });
  changes.insert(changes.end(), more.begin(), more.end());
}

std::unique_ptr<icu::TimeZone> build(Zone zone, std::string_view id) {
  std::unique_ptr<icu::AnnualTimeZoneRule> finals[2];
  if (zone.rule && zone.rule->hasDst) {
    const PosixRule& rule = *zone.rule;
    const std::int64_t last = zone.changes.empty() ? std::int64_t{-kDay * 366 * 200} : zone.changes.back().at;
    auto on = icuRule(rule.start, rule.startTime);
    auto off = icuRule(rule.end, rule.endTime);
    if (on && off) {
      const Period std = standard(rule.stdName, rule.stdOffset);
      const Period dst = daylight(rule.dstName, rule.dstOffset, rule.stdOffset);
      const auto from = static_cast<int32_t>(std::max<std::int64_t>(civilYear(last), 1900));
      finals[0] = std::make_unique<icu::AnnualTimeZoneRule>(fromUtf8(dst.name), dst.raw * 1000, dst.dst * 1000,
                                                            on.release(), from, icu::AnnualTimeZoneRule::MAX_YEAR);
      finals[1] = std::make_unique<icu::AnnualTimeZoneRule>(fromUtf8(std.name), std.raw * 1000, std.dst * 1000,
                                                            off.release(), from, icu::AnnualTimeZoneRule::MAX_YEAR);
    } else {
      writeOut(rule, last, zone.changes);
    }
  } else if (zone.rule) {
    // No daylight time: the standard offset from the last change on.
    const Period std = standard(zone.rule->stdName, zone.rule->stdOffset);
    const Period now = zone.changes.empty() ? zone.initial : zone.changes.back().to;
    // The C library reads the rule from the last change on, the change included.
    if (now != std) (zone.changes.empty() ? zone.initial : zone.changes.back().to) = std;
  }

  // One ICU rule per period, holding every instant the zone enters it.
  auto shared = std::make_shared<SharedRules>();
  shared->initialRaw = zone.initial.raw * 1000;
  shared->initialDst = zone.initial.dst * 1000;
  shared->ruleAfter = finals[0] != nullptr;
  std::map<Period, std::vector<UDate>> starts;
  Period current = zone.initial;
  for (const Change& c : zone.changes) {
    if (c.to == current) continue;
    const UDate at = static_cast<UDate>(c.at) * 1000.0;
    starts[c.to].push_back(at);
    shared->starts.push_back(at);
    shared->offsets.emplace_back(c.to.raw * 1000, c.to.dst * 1000);
    current = c.to;
  }
  auto tz = std::make_unique<icu::RuleBasedTimeZone>(
      fromUtf8(id),
      new icu::InitialTimeZoneRule(fromUtf8(zone.initial.name), zone.initial.raw * 1000, zone.initial.dst * 1000));
  UErrorCode status = U_ZERO_ERROR;
  for (const auto& [period, times] : starts) {
    tz->addTransitionRule(
        new icu::TimeArrayTimeZoneRule(fromUtf8(period.name), period.raw * 1000, period.dst * 1000, times.data(),
                                       static_cast<int32_t>(times.size()), icu::DateTimeRule::UTC_TIME),
        status);
  }
  for (auto& rule : finals) {
    if (rule) tz->addTransitionRule(rule.release(), status);
  }
  tz->complete(status);
  if (U_FAILURE(status)) return nullptr;
  shared->zone = std::move(tz);
  return std::make_unique<SharedRulesZone>(fromUtf8(id), std::move(shared));
}

// --- TZif -------------------------------------------------------------------

// Bounds for what TZ or TZDIR may name. The largest file of the system
// database is under 4 KiB; the reference tz code reads at most 2,000
// transitions and 256 types, which fit in under 40 KiB. ICU's rule-based
// zone takes time with the square of the transitions, so no more are read.
constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr std::int64_t kMaxTransitions = 2000;
// Offsets a zone may have: beyond a day either way nothing is a clock.
constexpr std::int32_t kMaxOffset = 26 * 3600;

std::int64_t bigEndian(std::string_view b, std::size_t at, int size) {
  std::uint64_t v = 0;
  for (int i = 0; i < size; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  if (size == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  return static_cast<std::int64_t>(v);
}

struct Counts {
  std::int64_t isut, isstd, leap, time, type, chars;
  std::size_t block(int timeSize) const {
    return static_cast<std::size_t>(time * timeSize + time + type * 6 + chars + leap * (timeSize + 4) + isstd + isut);
  }
};

std::optional<Counts> header(std::string_view b, std::size_t at) {
  if (b.size() < at + 44 || b.substr(at, 4) != "TZif") return std::nullopt;
  Counts c{};
  std::int64_t* fields[] = {&c.isut, &c.isstd, &c.leap, &c.time, &c.type, &c.chars};
  for (int i = 0; i < 6; ++i) {
    *fields[i] = bigEndian(b, at + 20 + 4 * i, 4);
    if (*fields[i] < 0) return std::nullopt;
  }
  if (c.type < 1 || c.type > 256 || c.time > kMaxTransitions) return std::nullopt;
  return c;
}

// Before any transition (also 64-bit files start with one near the big bang)
// the C library takes the file's first standard-time type; transitions after
// the year 36000 or so are past any date the program shows.
constexpr std::int64_t kEarliest = -(std::int64_t{1} << 40);
constexpr std::int64_t kLatest = std::int64_t{1} << 40;

struct TzifType {
  std::int32_t offset;  // seconds east of UTC
  bool isDst;
  bool isStd;  // its transitions are given in standard time, not wall time
  bool isUt;   // or in UTC
  std::string name;
};

// A TZif file as written: its types, its transitions in ascending order with
// the type each enters, and the POSIX rule at its end (version 2 on).
struct Tzif {
  std::vector<TzifType> types;
  std::vector<std::pair<std::int64_t, std::size_t>> transitions;
  std::string footer;
};

// Every count is checked against the bytes before anything is allocated for it.
std::optional<Tzif> parseTzif(std::string_view b) {
  auto counts = header(b, 0);
  if (!counts) return std::nullopt;
  std::size_t at = 44;
  int timeSize = 4;
  Tzif file;
  if (b[4] >= '2') {
    // Version 2 on: skip the 32-bit block for the 64-bit one and the footer.
    at += counts->block(4);
    counts = header(b, at);
    if (!counts) return std::nullopt;
    at += 44;
    timeSize = 8;
    // The footer is a rule between two newlines; a file cut before the
    // second holds a rule it cannot give whole, and is no zone.
    const std::size_t end = at + counts->block(8);
    if (b.size() <= end || b[end] != '\n') return std::nullopt;
    const std::size_t close = b.find('\n', end + 1);
    if (close == std::string_view::npos) return std::nullopt;
    file.footer = std::string(b.substr(end + 1, close - end - 1));
  }
  const Counts& c = *counts;
  if (b.size() < at + c.block(timeSize)) return std::nullopt;
  const std::size_t times = at, indices = times + c.time * timeSize, types = indices + c.time,
                    chars = types + c.type * 6, isstd = chars + c.chars + c.leap * (timeSize + 4),
                    isut = isstd + c.isstd;
  for (std::int64_t i = 0; i < c.type; ++i) {
    const std::size_t t = types + i * 6;
    const auto offset = bigEndian(b, t, 4);
    if (offset < -kMaxOffset || offset > kMaxOffset) return std::nullopt;
    const auto idx = static_cast<unsigned char>(b[t + 5]);
    std::string name;
    if (idx < c.chars) {
      const std::string_view all = b.substr(chars, c.chars);
      name = std::string(all.substr(idx, all.find('\0', idx) - idx));
    }
    file.types.push_back({static_cast<std::int32_t>(offset), b[t + 4] != 0, i < c.isstd && b[isstd + i] != 0,
                          i < c.isut && b[isut + i] != 0, name});
  }
  for (std::int64_t i = 0; i < c.time; ++i) {
    const auto type = static_cast<unsigned char>(b[indices + i]);
    if (type >= file.types.size()) return std::nullopt;
    const std::int64_t when = bigEndian(b, times + i * timeSize, timeSize);
    // Transitions ascend; of two at one instant the later in the file holds,
    // as in the reference tz code.
    if (!file.transitions.empty() && when <= file.transitions.back().first) {
      if (when < file.transitions.back().first) return std::nullopt;
      file.transitions.pop_back();
    }
    if (when > kLatest) break;
    file.transitions.emplace_back(when, type);
  }
  return file;
}

std::unique_ptr<icu::TimeZone> fromTzif(std::string_view b, std::string_view id) {
  auto file = parseTzif(b);
  if (!file) return nullptr;
  const std::vector<TzifType>& kinds = file->types;
  const auto& transitions = file->transitions;

  // The standard offset a daylight type is counted from: the last standard
  // one in force, else the next one to come.
  const auto firstStandard = std::find_if(kinds.begin(), kinds.end(), [](const TzifType& t) { return !t.isDst; });
  const TzifType& initialType = firstStandard != kinds.end() ? *firstStandard : kinds.front();
  std::optional<std::int32_t> lastStandard;
  if (!initialType.isDst) lastStandard = initialType.offset;
  const auto standardFor = [&](std::size_t from) -> std::int32_t {
    if (lastStandard) return *lastStandard;
    for (std::size_t j = from; j < transitions.size(); ++j)
      if (!kinds[transitions[j].second].isDst) return kinds[transitions[j].second].offset;
    return kinds[transitions[from].second].offset;
  };
  Zone zone;
  zone.initial = initialType.isDst ? daylight(initialType.name, initialType.offset, initialType.offset)
                                   : standard(initialType.name, initialType.offset);
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    const TzifType& t = kinds[transitions[i].second];
    const Period p = t.isDst ? daylight(t.name, t.offset, standardFor(i)) : standard(t.name, t.offset);
    if (!t.isDst) lastStandard = t.offset;
    if (transitions[i].first < kEarliest) {
      zone.initial = p;
      continue;
    }
    zone.changes.push_back({transitions[i].first, p});
  }
  if (!file->footer.empty()) {
    zone.rule = parsePosix(file->footer);
  }
  return build(std::move(zone), id);
}

// A zone file's bytes, or why there are none: the system's reason, or what
// is wrong with the file. A file that is not there is told apart, since
// what that means depends on who named it.
struct ZoneFileRead {
  std::optional<std::string> bytes;
  std::string refusal;
  bool there = true;
};

ZoneFileRead readZoneFile(const std::string& path) {
  // Non-blocking, so a FIFO named as the zone cannot hold the program up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    return {std::nullopt, systemReason(error), error != ENOENT && error != ENOTDIR};
  }
  const auto refused = [fd](std::string why) {
    ::close(fd);
    return ZoneFileRead{std::nullopt, std::move(why)};
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) return refused(systemReason(errno));
  if (S_ISDIR(info.st_mode)) return refused(systemReason(EISDIR));
  if (!S_ISREG(info.st_mode)) return refused("not a regular file");
  if (info.st_size > static_cast<off_t>(kMaxFileBytes)) return refused("larger than any zone file");
  // One byte past the bound tells a file that grew since fstat.
  std::string bytes(kMaxFileBytes + 1, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refused(systemReason(errno));
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got > kMaxFileBytes) return {std::nullopt, "larger than any zone file"};
  bytes.resize(got);
  return {std::move(bytes), {}};
}

// One line on standard error for a zone file that is there but not used, so
// a bad TZ or TZDIR can be found.
void refuse(const std::string& path, const std::string& why) {
  std::fprintf(stderr, "Time zone: not using %s: %s\n", path.c_str(), why.c_str());
}

// The bytes of a zone file; a file that is there but refused is said.
std::optional<std::string> fileText(const std::string& path) {
  ZoneFileRead read = readZoneFile(path);
  if (!read.bytes && read.there) refuse(path, read.refusal);
  return std::move(read.bytes);
}

// A POSIX rule with daylight time but no dates takes its changes from the
// posixrules file, as the C library does: each change at the local time the
// file gives it, read in the rule's offsets, as the reference tz code moves
// them (glibc moves them by the offsets' difference the other way, and by
// the whole daylight offset in autumn: hours off, which is not copied), and
// after the last the file's dates with the rule's offsets. Nothing when
// there is no usable file.
std::optional<Zone> withDefaultRules(const PosixRule& rule) {
  const auto bytes = fileText(zoneFolder() + "/posixrules");
  if (!bytes) return std::nullopt;
  const auto file = parseTzif(*bytes);
  if (!file || file->types.size() < 2) return std::nullopt;
  // The file's offsets in force, first those of the first standard and
  // daylight types it enters.
  std::int32_t fileStd = 0, fileDst = 0;
  for (const bool dst : {false, true}) {
    const auto first = std::find_if(file->transitions.begin(), file->transitions.end(),
                                    [&](const auto& t) { return file->types[t.second].isDst == dst; });
    if (first != file->transitions.end()) (dst ? fileDst : fileStd) = file->types[first->second].offset;
  }
  const Period std = standard(rule.stdName, rule.stdOffset);
  const Period dst = daylight(rule.dstName, rule.dstOffset, rule.stdOffset);
  Zone zone;
  zone.initial = std;
  bool inDst = false;
  for (auto [when, type] : file->transitions) {
    const TzifType& t = file->types[type];
    if (!t.isUt) when += inDst && !t.isStd ? fileDst - rule.dstOffset : fileStd - rule.stdOffset;
    (t.isDst ? fileDst : fileStd) = t.offset;
    inDst = t.isDst;
    if (when < kEarliest) {
      zone.initial = t.isDst ? dst : std;
      continue;
    }
    if (!zone.changes.empty() && when <= zone.changes.back().at) continue;
    zone.changes.push_back({when, t.isDst ? dst : std});
  }
  PosixRule after = rule;
  if (const auto own = parsePosix(file->footer); own && own->hasDst && own->datesGiven) {
    after.start = own->start;
    after.end = own->end;
    after.startTime = own->startTime;
    after.endTime = own->endTime;
  }
  zone.rule = after;
  return zone;
}

bool plainName(std::string_view id) {
  if (id.empty() || id.front() == '/') return false;
  std::size_t from = 0;
  while (from <= id.size()) {
    const std::size_t slash = std::min(id.find('/', from), id.size());
    const std::string_view part = id.substr(from, slash - from);
    if (part.empty() || part == "." || part == "..") return false;
    from = slash + 1;
  }
  return true;
}

// The identifier a path names: what follows the zone folder or "zoneinfo/"
// in, first, the target of a link (relative to the link's folder) and then
// the path itself (also through the posix/ and right/ copies).
std::optional<std::string> identifierOf(const std::string& path) {
  fs::path folder = fs::path(zoneFolder()).lexically_normal();
  if (!folder.has_filename()) folder = folder.parent_path();
  const auto within = [&folder](const fs::path& file) -> std::optional<std::string> {
    const fs::path normal = file.lexically_normal();
    const fs::path relative = normal.lexically_relative(folder);
    std::string id;
    if (!relative.empty() && *relative.begin() != "..") {
      id = relative.string();
    } else if (const std::size_t at = normal.string().rfind("zoneinfo/"); at != std::string::npos) {
      id = normal.string().substr(at + 9);
    } else {
      return std::nullopt;
    }
    for (const char* copy : {"posix/", "right/"})
      if (id.rfind(copy, 0) == 0) id.erase(0, std::string_view(copy).size());
    if (!plainName(id)) return std::nullopt;
    return id;
  };
  std::error_code error;
  const fs::path target = fs::read_symlink(path, error);
  if (!error) {
    if (auto id = within(target.is_absolute() ? target : fs::path(path).parent_path() / target)) return id;
  }
  return within(path);
}

// Whether a regular file holds exactly `bytes`, read only when the sizes agree.
bool sameBytes(const fs::path& file, std::string_view bytes) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (static_cast<std::uint64_t>(info.st_size) != bytes.size()) return false;
  const ZoneFileRead read = readZoneFile(file.string());
  return read.bytes && *read.bytes == bytes;
}

// The zones the tz database's table lists for a country, as in the line
// "GB,GG,IM,JE<tab>+513030-0000731<tab>Europe/London".
std::vector<std::string> zonesOfCountry(std::string_view country) {
  std::vector<std::string> ids;
  if (country.empty()) return ids;
  for (const char* table : {"zone1970.tab", "zone.tab"}) {
    const ZoneFileRead read = readZoneFile(zoneFolder() + "/" + table);
    if (!read.bytes) continue;
    const std::string_view text = *read.bytes;
    for (std::size_t from = 0; from < text.size();) {
      const std::size_t end = std::min(text.find('\n', from), text.size());
      const std::string_view line = text.substr(from, end - from);
      from = end + 1;
      const std::size_t codes = line.find('\t'), where = line.find('\t', codes + 1);
      if (line.empty() || line.front() == '#' || where == std::string_view::npos) continue;
      const std::string_view id = line.substr(where + 1, line.find('\t', where + 1) - where - 1);
      for (std::size_t at = 0; at < codes;) {
        const std::size_t comma = std::min(line.find(',', at), codes);
        if (line.substr(at, comma - at) == country) ids.emplace_back(id);
        at = comma + 1;
      }
    }
    return ids;
  }
  return ids;
}

// Past this many entries a zone folder is no tz database (the system's has about 1,800).
constexpr int kMaxFolderEntries = 20'000;

// The identifier of the zone folder's file that holds exactly `bytes`: a
// copy of a zone file (as container images and some systems install the
// localtime file) is named as a link to it would be. Files are compared by
// size before their bytes are read. The zones its rule's name suggests
// ("UTC" for the copy of Etc/UTC that containers have) and those of the
// user's country come first, one file-status call each; the rest of the
// folder only when none of them is the copy.
std::optional<std::string> identifierOfCopy(std::string_view bytes) {
  const fs::path folder = zoneFolder();
  std::vector<std::string> likely;
  if (const auto file = parseTzif(bytes)) {
    if (const auto rule = parsePosix(file->footer)) likely = {rule->stdName, "Etc/" + rule->stdName};
  }
  const std::vector<std::string> ofCountry = zonesOfCountry(icu::Locale::getDefault().getCountry());
  likely.insert(likely.end(), ofCountry.begin(), ofCountry.end());
  for (const std::string& id : likely) {
    // A link among them is named after its target, as the folder's own file is.
    if (plainName(id) && sameBytes(folder / id, bytes)) return identifierOf((folder / id).string()).value_or(id);
  }
  // The folder's own files, links aside: each is the target of its links.
  std::error_code error;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  // Where several hold the same bytes, one ICU knows, for its names of the
  // zone; then the first by name, whatever order the folder lists them in.
  std::optional<std::pair<bool, std::string>> found;
  for (int seen = 0; !error && it != fs::recursive_directory_iterator() && seen < kMaxFolderEntries;
       it.increment(error), ++seen) {
    const std::string id = it->path().lexically_relative(folder).string();
    if (it.depth() == 0 && (id == "posix" || id == "right")) {
      it.disable_recursion_pending();
      continue;
    }
    std::error_code kind;
    if (it->is_symlink(kind) || !it->is_regular_file(kind)) continue;
    if (!plainName(id) || id == "localtime" || id == "posixrules") continue;
    if (!sameBytes(it->path(), bytes)) continue;
    icu::UnicodeString canonical;
    UErrorCode status = U_ZERO_ERROR;
    icu::TimeZone::getCanonicalID(fromUtf8(id), canonical, status);
    const std::pair<bool, std::string> match{U_FAILURE(status), id};
    if (!found || match < *found) found = match;
  }
  if (!found) return std::nullopt;
  return found->second;
}

std::unique_ptr<icu::TimeZone> utc() { return zoneFromPosixRule("UTC0", "UTC"); }

}  // namespace zonefile

std::string zoneFolder() {
  const char* dir = std::getenv("TZDIR");
  return dir != nullptr && *dir != '\0' ? dir : "/usr/share/zoneinfo";
}

std::unique_ptr<icu::TimeZone> zoneFromTzif(std::string_view bytes, std::string_view id) {
  return zonefile::fromTzif(bytes, id);
}

std::unique_ptr<icu::TimeZone> zoneFromPosixRule(std::string_view rule, std::string_view id) {
  auto parsed = zonefile::parsePosix(rule);
  if (!parsed) return nullptr;
  if (parsed->hasDst && !parsed->datesGiven) {
    if (auto zone = zonefile::withDefaultRules(*parsed)) return zonefile::build(std::move(*zone), id);
  }
  zonefile::Zone zone;
  zone.initial = zonefile::standard(parsed->stdName, parsed->stdOffset);
  zone.rule = std::move(parsed);
  return zonefile::build(std::move(zone), id);
}

std::unique_ptr<icu::TimeZone> systemZone(std::string_view id) {
  // "localtime" and "posixrules" name the machine's setting and the C
  // library's default rules, which may change while the program runs.
  if (!zonefile::plainName(id) || id == "localtime" || id == "posixrules") return nullptr;
  const std::string path = zoneFolder() + "/" + std::string(id);
  const auto bytes = zonefile::fileText(path);
  if (!bytes) return nullptr;
  auto zone = zoneFromTzif(*bytes, id);
  if (!zone) zonefile::refuse(path, "not a zone file");
  return zone;
}

MachineZoneSource MachineZoneSource::ofProcess() {
  MachineZoneSource source;
  if (const char* tz = std::getenv("TZ")) source.tz = tz;
  return source;
}

namespace zonefile {

// The file the C library reads for a source, if any: the localtime file with
// TZ unset, else TZ's path, absolute or under the zone folder.
std::optional<std::string> fileOf(const MachineZoneSource& source) {
  if (!source.tz) return source.localtime;
  std::string_view tz = *source.tz;
  if (!tz.empty() && tz.front() == ':') tz.remove_prefix(1);
  if (tz.empty()) return std::nullopt;
  if (tz.front() == '/') return std::string(tz);
  if (!plainName(tz)) return std::nullopt;
  return zoneFolder() + "/" + std::string(tz);
}

// The zone of a file the source names, called `name`, or with `findName`
// as the C library's user knows it where it can be found: by its place in
// the zone folder, else as the folder's file it is a copy of. Null, with the
// reason in `read`, when the file is not there or not a zone.
std::unique_ptr<icu::TimeZone> zoneOfFile(const std::string& path, const std::string& name, bool findName,
                                          ZoneFileRead& read) {
  read = readZoneFile(path);
  if (!read.bytes) return nullptr;
  auto zone = zoneFromTzif(*read.bytes, name);
  if (!zone) {
    read.refusal = "not a zone file";
    return nullptr;
  }
  if (!findName) return zone;
  std::optional<std::string> found = identifierOf(path);
  if (!found) found = identifierOfCopy(*read.bytes);
  if (found) zone->setID(fromUtf8(*found));
  return zone;
}

// UTC for a file that is not used, said on standard error.
MachineZoneReading refused(const std::string& path, std::string why) {
  refuse(path, why);
  return {utc(), ZoneRefusal{path, std::move(why)}};
}

}  // namespace zonefile

MachineZoneReading readMachineZone(const MachineZoneSource& source) {
  zonefile::ZoneFileRead read;
  if (!source.tz) {
    // No localtime file is UTC, as the C library has it; one that is there is used or refused.
    if (auto zone = zonefile::zoneOfFile(source.localtime, "localtime", true, read))
      return {std::move(zone), std::nullopt};
    if (!read.there) return {zonefile::utc(), std::nullopt};
    return zonefile::refused(source.localtime, std::move(read.refusal));
  }
  std::string_view tz = *source.tz;
  if (!tz.empty() && tz.front() == ':') tz.remove_prefix(1);
  // An empty TZ asks for UTC; the settled TZ reads as the UTC it stands
  // for, named as the C library names it.
  if (tz.empty() || tz == kSettledTz) return {zonefile::utc(), std::nullopt};
  const std::string named(tz);
  if (tz.front() == '/') {
    if (auto zone = zonefile::zoneOfFile(named, named, true, read)) return {std::move(zone), std::nullopt};
    return zonefile::refused(named, std::move(read.refusal));
  }
  // A name within the zone folder is its file there, read first as the C
  // library reads it; a name that would leave the folder is not looked up.
  const std::string path = zoneFolder() + "/" + named;
  if (zonefile::plainName(tz)) {
    if (auto zone = zonefile::zoneOfFile(path, named, false, read)) return {std::move(zone), std::nullopt};
  } else {
    read.refusal = "not a name within the zone folder";
  }
  // A complete POSIX rule stands where no usable file has its name, as for
  // the C library: the user named the rule, not a file.
  if (auto zone = zoneFromPosixRule(tz, tz)) return {std::move(zone), std::nullopt};
  // Neither a zone nor a rule: a misspelt name or a missing file is refused like a bad file.
  return zonefile::refused(path, std::move(read.refusal));
}

std::unique_ptr<icu::TimeZone> machineZoneFrom(const MachineZoneSource& source) { return readMachineZone(source).zone; }

ZoneSourceStamp stampOf(const MachineZoneSource& source) {
  ZoneSourceStamp stamp;
  stamp.tz = source.tz;
  const auto path = zonefile::fileOf(source);
  struct stat st {};
  if (!path || ::lstat(path->c_str(), &st) != 0) return stamp;
  stamp.exists = true;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = static_cast<std::uint64_t>(st.st_size);
  stamp.modified = std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
  stamp.changed = std::int64_t{st.st_ctim.tv_sec} * 1'000'000'000 + st.st_ctim.tv_nsec;
  return stamp;
}

}  // namespace tidewatch::platform
