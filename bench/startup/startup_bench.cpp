// Start-up as the user meets it: the real program started as a process, from
// exec until the last paint of the report for the place, against a minimal Qt Widgets
// window (a main window with one label, the same Qt) until its first paint.
// The two run in turn, in alternating order, and each pair gives a ratio, so
// the figure holds on a busy machine. Both run offscreen on a private session
// bus with a scratch home, config, data, cache and runtime folder, so no user
// file is touched; the program's start-up trace (the "tidewatch.startup"
// logging category) says when each paint of its column is on the screen.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The scratch folders and the private bus, for the whole run.
class Scratch {
 public:
  Scratch() {
    char pattern[] = "/tmp/tidewatch-startup-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return;
    root_ = pattern;
    for (const char* sub : {"home", "config", "data", "cache", "runtime"}) {
      std::filesystem::create_directories(root_ / sub);
    }
    ::chmod((root_ / "runtime").c_str(), 0700);
    startBus();
  }
  ~Scratch() {
    if (busPid_ > 0) ::kill(busPid_, SIGTERM);
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }
  bool ready() const { return !root_.empty() && !busAddress_.empty(); }

  // The calling environment with the scratch folders, the private bus and the trace switched on.
  std::vector<std::string> environment() const {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      const auto equals = entry.find('=');
      if (equals != std::string::npos) vars[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    vars["HOME"] = root_ / "home";
    vars["XDG_CONFIG_HOME"] = root_ / "config";
    vars["XDG_DATA_HOME"] = root_ / "data";
    vars["XDG_CACHE_HOME"] = root_ / "cache";
    vars["XDG_RUNTIME_DIR"] = root_ / "runtime";
    vars["DBUS_SESSION_BUS_ADDRESS"] = busAddress_;
    vars["QT_QPA_PLATFORM"] = "offscreen";
    vars["QT_LOGGING_RULES"] = "tidewatch.startup.info=true";
    std::vector<std::string> out;
    for (const auto& [name, value] : vars) out.push_back(name + "=" + value);
    return out;
  }

 private:
  // A bus with no activatable services, whose socket is in the scratch folder
  // and which runs with the scratch folders: whatever the caller's
  // environment lacks (XDG_RUNTIME_DIR, say), nothing it makes or starts
  // lands in the machine's temporary folder or the user's own.
  void startBus() {
    const std::filesystem::path config = root_ / "bus.conf";
    FILE* file = std::fopen(config.c_str(), "w");
    if (file == nullptr) return;
    std::fprintf(file,
                 "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                 "<busconfig><type>session</type><listen>unix:dir=%s</listen><auth>EXTERNAL</auth>\n"
                 "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                 "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n",
                 root_.c_str());
    std::fclose(file);
    const std::string command = "env HOME='" + (root_ / "home").string() + "' XDG_CONFIG_HOME='" +
                                (root_ / "config").string() + "' XDG_DATA_HOME='" + (root_ / "data").string() +
                                "' XDG_CACHE_HOME='" + (root_ / "cache").string() + "' XDG_RUNTIME_DIR='" +
                                (root_ / "runtime").string() + "' dbus-daemon --config-file='" + config.string() +
                                "' --fork --print-address=1 --print-pid=1 2>/dev/null";
    FILE* bus = ::popen(command.c_str(), "r");
    if (bus == nullptr) return;
    char line[512];
    if (std::fgets(line, sizeof line, bus) != nullptr) {
      busAddress_ = line;
      while (!busAddress_.empty() && busAddress_.back() == '\n') busAddress_.pop_back();
    }
    if (std::fgets(line, sizeof line, bus) != nullptr) busPid_ = std::atoi(line);
    ::pclose(bus);
  }

  std::filesystem::path root_;
  std::string busAddress_;
  pid_t busPid_ = -1;
};

Scratch& scratch() {
  static Scratch made;
  return made;
}

struct Run {
  double seconds = 0;   // exec to the last awaited line
  int wholePaints = 0;  // paints of all of the column in view, up to then
  int paints = 0;       // paints of the column, whole or in part, up to then
  bool ok = false;
};

// Starts `program` and reads its standard error. `awaited` is the line of the
// moment timed; with `settle`, the run goes on until no line came for a while,
// and the last awaited line counts: the last paint of what it shows. Then the
// program is ended (untimed).
Run runUntil(const char* program, const std::string& awaited, bool settle) {
  constexpr auto kQuiet = std::chrono::milliseconds(400);
  Run run;
  const std::vector<std::string> env = scratch().environment();
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  char* argv[] = {const_cast<char*>(program), nullptr};
  pid_t pid = -1;
  const Clock::time_point start = Clock::now();
  const int spawned = ::posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (spawned != 0) {
    ::close(pipeFds[0]);
    return run;
  }
  std::string pending;
  int paints = 0, wholePaints = 0;
  const Clock::time_point deadline = start + std::chrono::seconds(20);
  Clock::time_point lastLine = start;
  bool done = false;
  while (!done && Clock::now() < deadline) {
    if (run.ok && Clock::now() - lastLine > kQuiet) break;
    pollfd waiting{pipeFds[0], POLLIN, 0};
    if (::poll(&waiting, 1, 20) <= 0) continue;
    char buffer[4096];
    const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    const Clock::time_point now = Clock::now();
    pending.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      const std::string line = pending.substr(0, end);
      lastLine = now;
      if (line.find("column painted") != std::string::npos) {
        ++paints;
        if (line.find("whole") != std::string::npos) ++wholePaints;
      }
      if (line.find(awaited) != std::string::npos) {
        run = {std::chrono::duration<double>(now - start).count(), wholePaints, paints, true};
        if (!settle) done = true;
      }
    }
  }
  ::kill(pid, SIGTERM);
  int status = 0;
  for (int waited = 0; ::waitpid(pid, &status, WNOHANG) == 0; ++waited) {
    if (waited == 500) ::kill(pid, SIGKILL);
    ::usleep(10000);
  }
  ::close(pipeFds[0]);
  return run;
}

Run program() { return runUntil(TIDEWATCH_PROGRAM, "for the place", true); }
Run minimalWindow() { return runUntil(TIDEWATCH_MINIMAL_WINDOW, "minimal window painted", false); }

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Iteration time: the program's. Counters: the medians of both and of the
// ratio pair by pair, and the most column paints any start needed.
void BM_StartupAgainstMinimalWindow(benchmark::State& state) {
  if (!scratch().ready()) {
    state.SkipWithError("no scratch folder or no private session bus (dbus-daemon)");
    return;
  }
  // Libraries into the page cache, the preferences and reminder files made.
  program();
  minimalWindow();
  std::vector<double> programTimes, minimalTimes, ratios;
  int wholePaints = 0, paints = 0;
  bool programFirst = true;
  for (auto _ : state) {
    Run a, b;
    if (programFirst) {
      a = program();
      b = minimalWindow();
    } else {
      b = minimalWindow();
      a = program();
    }
    programFirst = !programFirst;
    if (!a.ok || !b.ok) {
      state.SkipWithError(!a.ok ? "the program painted no report for the place" : "the minimal window never painted");
      return;
    }
    state.SetIterationTime(a.seconds);
    programTimes.push_back(a.seconds * 1e3);
    minimalTimes.push_back(b.seconds * 1e3);
    ratios.push_back(a.seconds / b.seconds);
    wholePaints = std::max(wholePaints, a.wholePaints);
    paints = std::max(paints, a.paints);
  }
  state.counters["program_ms"] = median(programTimes);
  state.counters["minimal_ms"] = median(minimalTimes);
  state.counters["ratio"] = median(ratios);
  state.counters["whole_paints"] = wholePaints;
  state.counters["column_paints"] = paints;
}
BENCHMARK(BM_StartupAgainstMinimalWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
