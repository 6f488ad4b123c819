#include "platform/foundation/device.h"

#include "platform/foundation/date.h"
#include "platform/foundation/device_answers.h"
#include "platform/foundation/system_zones.h"

#include <unicode/gregocal.h>

#include <time.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <stdexcept>

namespace tidewatch::platform {
namespace {

using ZoneListener = std::function<void(const std::optional<ZoneRefusal>&)>;

struct DeviceState {
  std::mutex mutex;
  std::shared_ptr<const icu::TimeZone> zone;  // null: the machine's
  std::optional<MachineZoneSource> source;    // null: this process's TZ and localtime file
  // The machine's zone, read at first use and again when its source changed.
  std::shared_ptr<const icu::TimeZone> machineZone;
  ZoneSourceStamp machineStamp;
  // This process's zone: the file it is read from with TZ unset; while TZ is
  // the settled UTC for a refused zone, what TZ and that file named before;
  // the refusal of its latest reading, and who is told of each reading.
  std::string localtime = MachineZoneSource{}.localtime;
  std::optional<MachineZoneSource> settledFrom;
  std::optional<ZoneRefusal> refusal;
  bool processRead = false;
  ZoneListener listener;
  std::shared_ptr<const icu::Locale> locale;  // null: the machine's
  std::optional<double> now;
  // Changed under the mutex, after what it stands for; read without it.
  std::atomic<std::uint64_t> generation = 1;
};

DeviceState& state() {
  static DeviceState s;
  return s;
}

// This process's source, called with the mutex held: what TZ and the
// localtime file name, or what they named before TZ was settled on UTC. A
// TZ someone else set since is what the process reads.
MachineZoneSource processSource(DeviceState& s) {
  MachineZoneSource source = MachineZoneSource::ofProcess();
  source.localtime = s.localtime;
  if (s.settledFrom && source.tz == kSettledTz) return *s.settledFrom;
  s.settledFrom.reset();
  return source;
}

// A reading to tell the listener of, once the mutex is let go.
struct Telling {
  ZoneListener listener;
  std::optional<ZoneRefusal> refusal;
  void operator()() const {
    if (listener) listener(refusal);
  }
};

// One reading of this process's zone, called with the mutex held, by the
// start's rule: where the file it names is there but refused, or TZ names no
// file and no rule, TZ becomes UTC for the whole process, so the C library,
// ICU, Qt and every child started read the UTC the device shows rather than
// the refused file; once a reading uses the source again, TZ names it again.
// The device takes the zone unless it is pinned to another source.
Telling readProcessZone(DeviceState& s) {
  const MachineZoneSource source = processSource(s);
  ZoneSourceStamp stamp = stampOf(source);
  MachineZoneReading reading = readMachineZone(source);
  if (reading.refusal && !s.settledFrom) {
    s.settledFrom = source;
    ::setenv("TZ", kSettledTz, 1);
    ::tzset();
  } else if (!reading.refusal && s.settledFrom) {
    source.tz ? (void)::setenv("TZ", source.tz->c_str(), 1) : (void)::unsetenv("TZ");
    s.settledFrom.reset();
    ::tzset();
  }
  if (!s.source) {
    s.machineStamp = std::move(stamp);
    s.machineZone = std::move(reading.zone);
  }
  s.refusal = reading.refusal;
  s.processRead = true;
  return {s.listener, std::move(reading.refusal)};
}

// Called with the mutex held; a reading of the process's zone is told after.
std::shared_ptr<const icu::TimeZone> machineZone(DeviceState& s, std::optional<Telling>& telling) {
  if (!s.machineZone) {
    if (s.source) {
      s.machineStamp = stampOf(*s.source);
      s.machineZone = machineZoneFrom(*s.source);
    } else {
      telling = readProcessZone(s);
    }
  }
  return s.machineZone;
}

std::shared_ptr<const icu::Locale> machineLocale() {
  static const auto l = std::make_shared<const icu::Locale>(deviceLocaleFor(icu::Locale::getDefault()));
  return l;
}

// What this thread last read of the device. The device is asked every few
// microseconds and changes only when a pin moves, so it is read again only then.
struct Seen {
  std::uint64_t generation = 0;
  std::shared_ptr<const icu::TimeZone> zone;
  std::shared_ptr<const icu::Locale> locale;
  std::optional<double> now;
};

const Seen& seen() {
  thread_local Seen seen;
  auto& s = state();
  if (seen.generation != s.generation.load(std::memory_order_acquire)) {
    std::optional<Telling> telling;
    {
      std::lock_guard lock(s.mutex);
      seen.zone = s.zone ? s.zone : machineZone(s, telling);
      seen.locale = s.locale ? s.locale : machineLocale();
      seen.now = s.now;
      seen.generation = s.generation.load(std::memory_order_relaxed);
    }
    if (telling) (*telling)();
  }
  return seen;
}

}  // namespace

double now() {
  if (const std::optional<double>& pinned = seen().now) return *pinned;
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

Date Date::now() { return Date(platform::now()); }

std::optional<Date> Date::from(int year, int month, int day, int hour, int minute, int second) {
  // Checked before month - 1, which overflows for the smallest int.
  if (month < 1 || month > 12) return std::nullopt;
  // The queue reads every reminder's fields this way on every refresh.
  thread_local DeviceAnswers<std::array<int, 6>, std::optional<Date>> answers;
  return answers.get({year, month, day, hour, minute, second}, [&]() -> std::optional<Date> {
    // The shared per-thread calendar, strict for this one reading: a copy per
    // call costs more than the reading.
    icu::Calendar& cal = calendar();
    cal.clear();
    cal.setLenient(false);
    cal.set(year, month - 1, day, hour, minute, second);  // ICU months are 0-based
    UErrorCode status = U_ZERO_ERROR;
    const UDate d = cal.getTime(status);
    cal.setLenient(true);
    if (U_FAILURE(status)) return std::nullopt;
    return Date(d / 1000.0);
  });
}

// Both stay alive for this thread until it reads the device after a change.
const icu::TimeZone& zone() { return *seen().zone; }

std::string zoneId() {
  icu::UnicodeString id;
  zone().getID(id);
  return toUtf8(id);
}

const icu::Locale& locale() { return *seen().locale; }

icu::Locale deviceLocaleFor(const icu::Locale& icuLocale) {
  const std::string name = icuLocale.getName();
  if (icuLocale.isBogus() || name.empty() || name == "c" || name.rfind("en_US_POSIX", 0) == 0) return {"en_US"};
  return icuLocale;
}

std::uint64_t generation() { return state().generation.load(std::memory_order_acquire); }

bool followMachineZone() {
  auto& s = state();
  std::optional<Telling> telling;
  {
    std::lock_guard lock(s.mutex);
    // Not read yet: the first reading takes the zone as it is now.
    if (!s.machineZone) return false;
    if (s.source) {
      ZoneSourceStamp stamp = stampOf(*s.source);
      if (stamp == s.machineStamp) return false;
      s.machineStamp = std::move(stamp);
      s.machineZone = machineZoneFrom(*s.source);
    } else {
      if (stampOf(processSource(s)) == s.machineStamp) return false;
      telling = readProcessZone(s);
    }
    s.generation.fetch_add(1, std::memory_order_release);
  }
  if (telling) (*telling)();
  return true;
}

std::optional<ZoneRefusal> settleMachineZone() {
  auto& s = state();
  Telling telling;
  {
    std::lock_guard lock(s.mutex);
    telling = readProcessZone(s);
    s.generation.fetch_add(1, std::memory_order_release);
  }
  telling();
  return telling.refusal;
}

void listenToMachineZone(std::function<void(const std::optional<ZoneRefusal>&)> listener) {
  auto& s = state();
  std::optional<Telling> standing;
  {
    std::lock_guard lock(s.mutex);
    s.listener = std::move(listener);
    if (s.processRead) standing = Telling{s.listener, s.refusal};
  }
  if (standing) (*standing)();
}

namespace {

std::unique_ptr<icu::Calendar> buildCalendar() {
  UErrorCode status = U_ZERO_ERROR;
  auto cal = std::make_unique<icu::GregorianCalendar>(zone(), locale(), status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU calendar: ") + u_errorName(status));
  // Proleptic: ICU's default switches to the Julian calendar before 15
  // October 1582, while std::chrono and the engine's year and day of year
  // never do.
  cal->setGregorianChange(-std::numeric_limits<double>::max(), status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU calendar: ") + u_errorName(status));
  cal->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
  cal->clear();
  return cal;
}

// This thread's calendar kept in `held`, made again when the device changed.
template <typename Make>
icu::Calendar& forDevice(std::unique_ptr<icu::Calendar>& held, std::uint64_t& builtFor, Make make) {
  const auto gen = generation();
  if (!held || builtFor != gen) {
    held = make();
    builtFor = gen;
  }
  return *held;
}

}  // namespace

std::unique_ptr<icu::Calendar> newCalendar(const icu::TimeZone* tz) {
  // Building a calendar reads the locale's week data; a copy of one built for
  // the same zone and locale does not.
  thread_local std::unique_ptr<icu::Calendar> prototype;
  thread_local std::uint64_t builtFor = 0;
  std::unique_ptr<icu::Calendar> cal(forDevice(prototype, builtFor, buildCalendar).clone());
  if (!cal) throw std::runtime_error("ICU calendar: no copy");
  if (tz != nullptr) cal->setTimeZone(*tz);
  cal->clear();
  return cal;
}

icu::Calendar& calendar() {
  thread_local std::unique_ptr<icu::Calendar> cached;
  thread_local std::uint64_t builtFor = 0;
  return forDevice(cached, builtFor, [] { return newCalendar(); });
}

DateFields dateFields(Date date) {
  const auto read = [date] {
    DateFields f;
    icu::Calendar& cal = calendar();
    UErrorCode status = U_ZERO_ERROR;
    cal.setTime(date.timeIntervalSince1970() * 1000.0, status);
    if (U_FAILURE(status)) return f;
    f.year = cal.get(UCAL_EXTENDED_YEAR, status);
    f.month = cal.get(UCAL_MONTH, status) + 1;  // ICU months are 0-based
    f.day = cal.get(UCAL_DATE, status);
    f.hour = cal.get(UCAL_HOUR_OF_DAY, status);
    f.minute = cal.get(UCAL_MINUTE, status);
    f.second = cal.get(UCAL_SECOND, status);
    return U_SUCCESS(status) ? f : DateFields{};
  };
  thread_local DeviceAnswers<double, DateFields> answers;
  const double seconds = date.timeIntervalSince1970();
  return answers.get(seconds, read, !std::isnan(seconds));
}

namespace {

// The system's file for the identifier, else ICU's own data; nothing when
// neither knows it (ICU answers unknown identifiers with "Etc/Unknown").
std::shared_ptr<const icu::TimeZone> buildZone(std::string_view id) {
  if (std::shared_ptr<const icu::TimeZone> zone = systemZone(id)) return zone;
  std::shared_ptr<const icu::TimeZone> zone(icu::TimeZone::createTimeZone(fromUtf8(id)));
  if (zone && *zone == icu::TimeZone::getUnknown()) zone = nullptr;
  return zone;
}

}  // namespace

std::shared_ptr<const icu::TimeZone> zoneNamed(std::string_view id) {
  // An identifier names the same zone for the whole run; the stores only
  // bound themselves against a caller asking for endless identifiers.
  constexpr std::size_t kLimit = 64;
  thread_local std::map<std::string, std::shared_ptr<const icu::TimeZone>, std::less<>> known;
  if (auto it = known.find(id); it != known.end()) return it->second;
  if (known.size() >= kLimit) known.clear();
  // Shared between threads, so a zone's file is read once a run.
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const icu::TimeZone>, std::less<>> built;
  std::shared_ptr<const icu::TimeZone> zone;
  {
    std::lock_guard lock(mutex);
    if (auto it = built.find(id); it != built.end()) {
      zone = it->second;
    } else {
      if (built.size() >= 4 * kLimit) built.clear();
      zone = buildZone(id);
      built.emplace(std::string(id), zone);
    }
  }
  known.emplace(std::string(id), zone);
  return zone;
}

std::string toUtf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

icu::UnicodeString fromUtf8(std::string_view s) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

struct DevicePin::Saved {
  std::shared_ptr<const icu::TimeZone> zone;
  std::optional<MachineZoneSource> source;
  std::string localtime;
  std::shared_ptr<const icu::Locale> locale;
  std::optional<double> now;
};

DevicePin::DevicePin() : saved_(std::make_unique<Saved>()) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  saved_->zone = s.zone;
  saved_->source = s.source;
  saved_->localtime = s.localtime;
  saved_->locale = s.locale;
  saved_->now = s.now;
}

DevicePin::~DevicePin() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.zone = saved_->zone;
  if (s.source != saved_->source || s.localtime != saved_->localtime) {
    s.source = saved_->source;
    s.localtime = saved_->localtime;
    s.machineZone = nullptr;
  }
  s.locale = saved_->locale;
  s.now = saved_->now;
  s.generation.fetch_add(1, std::memory_order_release);
}

DevicePin& DevicePin::zone(std::string_view id) {
  std::shared_ptr<const icu::TimeZone> tz = zoneNamed(id);
  if (!tz) throw std::invalid_argument("unknown time zone: " + std::string(id));
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.zone = std::move(tz);
  s.generation.fetch_add(1, std::memory_order_release);
  return *this;
}

DevicePin& DevicePin::machineZone(const MachineZoneSource& source) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.zone = nullptr;
  s.source = source;
  s.machineZone = nullptr;
  s.generation.fetch_add(1, std::memory_order_release);
  return *this;
}

DevicePin& DevicePin::localtimeFile(const std::string& path) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.localtime = path;
  if (!s.source) s.machineZone = nullptr;
  s.generation.fetch_add(1, std::memory_order_release);
  return *this;
}

DevicePin& DevicePin::locale(std::string_view name) {
  const icu::Locale asked(std::string(name).c_str());
  if (asked.isBogus()) throw std::invalid_argument("bad locale: " + std::string(name));
  auto loc = std::make_shared<const icu::Locale>(deviceLocaleFor(asked));
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.locale = std::move(loc);
  s.generation.fetch_add(1, std::memory_order_release);
  return *this;
}

DevicePin& DevicePin::now(double seconds) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.now = seconds;
  s.generation.fetch_add(1, std::memory_order_release);
  return *this;
}

}  // namespace tidewatch::platform
