// killtest: plays the game, ends it with SIGKILL at a random moment, launches it again on the
// same data directory and checks that the player's progress came through whole.
//
// Each run is one of:
//   headless  the game plays itself (the scenario language's autoplay, one frame per command)
//             and prints its money and spending after every frame. Half the runs start from a
//             fresh install, half come back after minutes of play and hours away (jobs running,
//             the offline offer waiting, the store uploaded to the cloud on the way out); a third
//             have a bonus running; the server keeps the device's time (the prize wheel and the
//             daily gift are there) and every video plays to its end. The kill lands either at an
//             exact frame (the game is waiting for its next command) or at a random instant while
//             it plays on. That trace is what the game had in memory, frame by frame; the store
//             after the kill must be one of those states (no operation cut in half, no money
//             that was never earned) and no older than the last 60 counted writes allow.
//   window    the game in its window, on a screen of its own (Xvfb), played with the keyboard
//             and the mouse through xdotool from a store a headless session built first. There
//             is no trace of what the window had in memory, so these runs check the store, the
//             start after the kill, that nothing the player owned before the session is lost,
//             and that money plus spending did not fall (with a fat wallet the session buys far
//             more than it earns, so a purchase stored half shows as a fall).
// After every kill: the store's files are copied and put through PRAGMA integrity_check, the
// game is launched headless on the data directory and must show exactly what the files hold,
// and a window run must also open its window again and close cleanly.
//
// Every random choice comes from --seed and the run number, so a failing run is replayed with
// --seed S --run K. Kills "at an exact frame" replay exactly; a kill at a random instant lands
// near the same point of the same play.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// ---------------------------------------------------------------- randomness

// splitmix64: small, good enough, and the same on every machine, so a seed replays anywhere.
class Rng {
public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // A whole number in [lo, hi].
  int64_t Between(int64_t lo, int64_t hi) { return lo + static_cast<int64_t>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
  double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }

private:
  uint64_t state_;
};

// ---------------------------------------------------------------- options

struct Options {
  int runs = 50;
  uint64_t seed = 0;
  bool seedGiven = false;
  int onlyRun = -1;
  double windowShare = 0.2;
  int jobs = 2;
  fs::path game;
  fs::path work;
  bool keep = false;
  bool verbose = false;
};

const char* kUsage =
    "usage: killtest --game PATH [--runs N] [--seed S] [--run K] [--window-share F] [--jobs J]\n"
    "                [--work DIR] [--keep] [--verbose]\n"
    "  --runs N          runs to make (50)\n"
    "  --seed S          seed of every random choice (default: from the clock; printed)\n"
    "  --run K           make only run K of that seed, and keep its files (a replay)\n"
    "  --window-share F  share of the runs played in the window face, 0 to 1 (0.2)\n"
    "  --jobs J          runs at the same time (2); each has a screen of its own (Xvfb)\n"
    "  --work DIR        where the runs' data directories go (a fresh temporary folder)\n"
    "  --keep            keep every run's files (failing runs are always kept)\n"
    "  --verbose         one line per run\n";

bool ParseInt(const std::string& s, int64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) return error = a + " needs a value", false;
      v = argv[++i];
      return true;
    };
    std::string v;
    int64_t n = 0;
    if (a == "--runs" || a == "--run" || a == "--jobs" || a == "--seed") {
      if (!value(v)) return false;
      if (!ParseInt(v, n) || n < 0) return error = a + " takes a whole number, not \"" + v + "\"", false;
      if (a == "--runs") o.runs = static_cast<int>(n);
      if (a == "--run") o.onlyRun = static_cast<int>(n);
      if (a == "--jobs") o.jobs = std::max<int>(1, static_cast<int>(n));
      if (a == "--seed") o.seed = static_cast<uint64_t>(n), o.seedGiven = true;
    } else if (a == "--window-share") {
      if (!value(v)) return false;
      char* end = nullptr;
      o.windowShare = std::strtod(v.c_str(), &end);
      if (end == v.c_str() || *end != '\0' || !(o.windowShare >= 0 && o.windowShare <= 1))
        return error = "--window-share takes a number from 0 to 1", false;
    } else if (a == "--game") {
      if (!value(v)) return false;
      o.game = v;
    } else if (a == "--work") {
      if (!value(v)) return false;
      o.work = v;
    } else if (a == "--keep") {
      o.keep = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else {
      return error = "unknown argument \"" + a + "\"", false;
    }
  }
  if (o.game.empty()) return error = "--game PATH is needed", false;
  return true;
}

// ---------------------------------------------------------------- child processes

struct Child {
  pid_t pid = -1;
  int in = -1;   // its standard input, or -1
  int out = -1;  // its standard output, or -1
};

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Starts argv[0] (looked up on PATH) with `env` added to ours. Standard error goes to `errFile`
// (appended); standard input and output are pipes when asked for, else /dev/null.
std::optional<Child> Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                           const fs::path& errFile, bool pipeIn, bool pipeOut, int passAs3 = -1) {
  int inPipe[2] = {-1, -1}, outPipe[2] = {-1, -1};
  if (pipeIn && pipe2(inPipe, O_CLOEXEC) != 0) return std::nullopt;
  if (pipeOut && pipe2(outPipe, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (pipeIn)
    posix_spawn_file_actions_adddup2(&fa, inPipe[0], 0);
  else
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  if (pipeOut)
    posix_spawn_file_actions_adddup2(&fa, outPipe[1], 1);
  else
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (passAs3 >= 0) posix_spawn_file_actions_adddup2(&fa, passAs3, 3);

  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    bool replaced = false;
    for (const std::string& mine : env)
      if (entry.substr(0, entry.find('=') + 1) == std::string_view(mine).substr(0, mine.find('=') + 1)) replaced = true;
    if (!replaced) envStore.emplace_back(entry);
  }
  for (const std::string& mine : env) envStore.push_back(mine);
  std::vector<char*> envp, args;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStore = argv;
  for (std::string& a : argStore) args.push_back(a.data());
  args.push_back(nullptr);

  Child c;
  const int rc = posix_spawnp(&c.pid, args[0], &fa, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (pipeIn) close(inPipe[0]);
  if (pipeOut) close(outPipe[1]);
  if (rc != 0) {
    if (pipeIn) close(inPipe[1]);
    if (pipeOut) close(outPipe[0]);
    return std::nullopt;
  }
  if (pipeIn) c.in = inPipe[1], SetNonBlocking(c.in);
  if (pipeOut) c.out = outPipe[0], SetNonBlocking(c.out);
  return c;
}

// Waits for the child to end; its exit code, 128 + signal when a signal ended it, or -1 when it
// is still running at `deadline` (it is then killed).
int Reap(pid_t pid, Clock::time_point deadline) {
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (r < 0) return -1;
    if (Clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Runs a short helper to its end and returns what it printed (nullopt when it could not run).
std::optional<std::string> Capture(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                                   const fs::path& errFile, int& exitCode, double seconds = 30) {
  auto c = Spawn(argv, env, errFile, false, true);
  if (!c) return std::nullopt;
  std::string out;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  char buf[4096];
  for (;;) {
    pollfd p{c->out, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    const ssize_t n = read(c->out, buf, sizeof buf);
    if (n > 0) out.append(buf, static_cast<size_t>(n));
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
  }
  close(c->out);
  exitCode = Reap(c->pid, Clock::now() + std::chrono::seconds(5));
  return out;
}

// A game process fed a script on its standard input while its output is read line by line.
class Session {
public:
  ~Session() {
    if (child_.in >= 0) close(child_.in);
    if (child_.out >= 0) close(child_.out);
    if (child_.pid > 0 && !reaped_) {
      kill(child_.pid, SIGKILL);
      waitpid(child_.pid, nullptr, 0);
    }
  }
  bool Start(const std::vector<std::string>& argv, const fs::path& errFile, std::string script) {
    auto c = Spawn(argv, {}, errFile, true, true);
    if (!c) return false;
    child_ = *c;
    script_ = std::move(script);
    return true;
  }
  // Closes the game's input once the script is written: it ends at the script's end.
  void EndInputWhenWritten() { closeWhenWritten_ = true; }
  // Moves data both ways until `until` says stop (checked after every line), the output ends,
  // or the deadline passes. True when `until` said stop.
  template <class F>
  bool Pump(Clock::time_point deadline, F&& until) {
    char buf[65536];
    for (;;) {
      if (until()) return true;
      if (child_.out < 0) return false;
      MaybeCloseInput();
      pollfd p[2] = {{child_.out, POLLIN, 0}, {child_.in, POLLOUT, 0}};
      const int count = child_.in >= 0 && written_ < script_.size() ? 2 : 1;
      const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      const int r = poll(p, static_cast<nfds_t>(count), static_cast<int>(std::max<int64_t>(1, left / 1000)));
      if (r < 0 && errno != EINTR) return false;
      if (count == 2 && (p[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
        const ssize_t n = write(child_.in, script_.data() + written_, std::min<size_t>(script_.size() - written_, 65536));
        if (n > 0) written_ += static_cast<size_t>(n);
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
          close(child_.in);
          child_.in = -1;
        }
      }
      if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        const ssize_t n = read(child_.out, buf, sizeof buf);
        if (n > 0) {
          pending_.append(buf, static_cast<size_t>(n));
          size_t start = 0, nl;
          while ((nl = pending_.find('\n', start)) != std::string::npos) {
            lines_.emplace_back(pending_, start, nl - start);
            start = nl + 1;
            if (until()) {
              pending_.erase(0, start);
              return true;
            }
          }
          pending_.erase(0, start);
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
          close(child_.out);
          child_.out = -1;
        }
      }
    }
  }
  // Ends the game at once (the crash under test) and reads what it had written before.
  int KillAndDrain() {
    kill(child_.pid, SIGKILL);
    return Finish();
  }
  // Reads the rest of the output and waits for the game to end by itself.
  int Finish(double seconds = 120) {
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    Pump(deadline, [] { return false; });
    if (!pending_.empty()) lines_.push_back(pending_), pending_.clear();
    reaped_ = true;
    return Reap(child_.pid, Clock::now() + std::chrono::seconds(10));
  }
  const std::vector<std::string>& Lines() const { return lines_; }
  size_t Written() const { return written_; }

private:
  void MaybeCloseInput() {
    if (closeWhenWritten_ && child_.in >= 0 && written_ >= script_.size()) {
      close(child_.in);
      child_.in = -1;
    }
  }
  Child child_;
  std::string script_;
  size_t written_ = 0;
  bool closeWhenWritten_ = false;
  bool reaped_ = false;
  std::string pending_;
  std::vector<std::string> lines_;
};

// ---------------------------------------------------------------- the store, from the outside

struct StoreView {
  bool ok = true;              // integrity_check said ok (an absent or empty store is ok)
  std::string problem;         // else the first thing it said
  std::map<std::string, std::string> entries;  // KEY -> KIND:VALUE, as the game's `prefs` prints
};

std::string FloatText(double v) {
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v)).ptr;
  return std::string(buf, end);
}

// Copies the store's files as the kill left them (the database and whatever journal or index
// lies beside it) into `to`, then opens the copy: SQLite recovers the copy the way the game
// would recover the original, and the original stays exactly as the crash left it for the
// game's own next start.
StoreView ReadStoreCopy(const fs::path& dataDir, const fs::path& to) {
  StoreView view;
  std::error_code ec;
  fs::create_directories(to, ec);
  for (const auto& e : fs::directory_iterator(dataDir, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("prefs.db", 0) == 0 && e.is_regular_file()) fs::copy_file(e.path(), to / name, fs::copy_options::overwrite_existing, ec);
  }
  const fs::path db = to / "prefs.db";
  if (!fs::exists(db) || fs::file_size(db, ec) == 0) return view;
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    view.ok = false;
    view.problem = std::string("cannot open: ") + sqlite3_errmsg(raw);
    sqlite3_close_v2(raw);
    return view;
  }
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> conn(raw, sqlite3_close_v2);
  auto rows = [&](const char* sql, auto&& each) -> std::string {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(conn.get(), sql, -1, &st, nullptr) != SQLITE_OK) return sqlite3_errmsg(conn.get());
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) each(st);
    std::string err = rc == SQLITE_DONE ? "" : sqlite3_errmsg(conn.get());
    sqlite3_finalize(st);
    return err;
  };
  auto text = [](sqlite3_stmt* st, int col) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
  };
  std::string verdict;
  std::string err = rows("PRAGMA integrity_check", [&](sqlite3_stmt* st) {
    if (verdict.empty()) verdict = text(st, 0);
  });
  if (!err.empty() || verdict != "ok") {
    view.ok = false;
    view.problem = !err.empty() ? err : verdict;
    return view;
  }
  bool hasTable = false;
  rows("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", [&](sqlite3_stmt*) { hasTable = true; });
  if (!hasTable) return view;
  // The game's table: one row a key, its kind (0 integer, 1 float, 2 text) and the value in the
  // column of that kind. A float keeps its exact bits in ival; REAL is read when they disagree.
  err = rows("SELECT key, kind, ival, fval, sval FROM prefs", [&](sqlite3_stmt* st) {
    const std::string key = text(st, 0);
    switch (sqlite3_column_int(st, 1)) {
      case 0:
        view.entries[key] = "I:" + std::to_string(sqlite3_column_int64(st, 2));
        break;
      case 1: {
        float f = static_cast<float>(sqlite3_column_double(st, 3));
        if (sqlite3_column_type(st, 2) == SQLITE_INTEGER) {
          const auto bits = static_cast<uint32_t>(sqlite3_column_int64(st, 2));
          float fromBits;
          std::memcpy(&fromBits, &bits, sizeof fromBits);
          if (fromBits == f || (std::isnan(fromBits) && sqlite3_column_type(st, 3) == SQLITE_NULL)) f = fromBits;
        }
        view.entries[key] = "F:" + FloatText(f);
        break;
      }
      default:
        view.entries[key] = "S:" + text(st, 4);
        break;
    }
  });
  if (!err.empty()) view.ok = false, view.problem = "cannot read the table: " + err;
  return view;
}

// The keys that hold what the player owns: money, gems, ticket levels, items, friends, jobs.
bool IsProgressKey(const std::string& k) {
  for (const char* p : {"KEY_1", "KEY_2", "KEY_3", "_KEY_4", "_KEY_5"})
    if (k.rfind(p, 0) == 0 && k.size() > std::strlen(p) &&
        std::all_of(k.begin() + static_cast<long>(std::strlen(p)), k.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return true;
  return k == "KEY_0" || k == "_KEY_7";
}

// ---------------------------------------------------------------- scripts and what they print

constexpr const char* kMark = "killtest.mark";
constexpr int64_t kGameEpoch = 1767225600;  // 2026-01-01T00:00:00Z

std::string IsoTime(int64_t t) {
  const time_t tt = static_cast<time_t>(t);
  tm g{};
  gmtime_r(&tt, &g);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &g);
  return buf;
}

struct GameState {
  double money = 0, spend = 0;
  double Worth() const { return money + spend; }
};

std::optional<GameState> ParseState(const std::string& line) {
  if (line.empty() || line[0] != '{') return std::nullopt;
  try {
    const auto j = nlohmann::json::parse(line);
    if (!j.contains("money") || !j.contains("total_spend")) return std::nullopt;
    // The cost of the progress held, counted the way a start counts it (an item bought with gems
    // at its money price), so the state after a kill and the states before it compare alike; the
    // running total of a session leaves gem purchases out and would read them as money from nowhere.
    const char* spend = j.contains("progress_cost") ? "progress_cost" : "total_spend";
    return GameState{j["money"].get<double>(), j[spend].get<double>()};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Money is stored as text of 15 significant digits and spending is summed afresh at start, so
// two ways to the same total agree to far better than this; a purchase is far larger.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max({1.0, std::fabs(a), std::fabs(b)}); }

std::string Money(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

std::string Tail(const fs::path& file, size_t lines = 3) {
  std::ifstream in(file);
  std::vector<std::string> all;
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) all.push_back(l);
  std::string out;
  for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i) out += (out.empty() ? "" : " | ") + all[i];
  return out.empty() ? "(nothing on standard error)" : out;
}

// What a relaunch after the kill found.
struct Relaunch {
  bool started = false;
  std::string why;  // when it did not
  GameState state;
  std::map<std::string, std::string> prefs;
};

// Launches the game headless on `dataDir`, lets it start, and reads what it shows; the script
// ends without a flush, so the store is left as the start made it.
Relaunch RelaunchHeadless(const Options& o, const fs::path& dataDir, const fs::path& errFile, int64_t clock) {
  Relaunch r;
  Session s;
  const std::string script = "clock-set " + IsoTime(clock) + "\nlaunch\nstate\nprefs\npref " + kMark + "\n";
  if (!s.Start({o.game.string(), "--headless", "--data-dir", dataDir.string(), "--script", "-"}, errFile, script)) {
    r.why = "could not start the game program";
    return r;
  }
  s.EndInputWhenWritten();
  const int rc = s.Finish(60);
  bool haveState = false, marked = false;
  for (const std::string& line : s.Lines()) {
    if (auto st = ParseState(line)) {
      r.state = *st;
      haveState = true;
    } else if (line == std::string(kMark) + "=<absent>") {
      marked = true;
    } else if (const size_t eq = line.find('='); haveState && !marked && eq != std::string::npos) {
      r.prefs[line.substr(0, eq)] = line.substr(eq + 1);
    }
  }
  r.started = rc == 0 && haveState && marked;
  if (!r.started) r.why = "exit " + std::to_string(rc) + ": " + Tail(errFile);
  return r;
}

// ---------------------------------------------------------------- results

enum Fault { kCorrupt, kFailedStart, kLost, kSplit, kAboveEarned, kHarness, kFaultCount };
constexpr const char* kFaultNames[kFaultCount] = {"corrupt store", "failed start", "lost flush", "split operation",
                                                  "money above what was earned", "harness trouble"};

struct RunResult {
  int run = 0;
  bool window = false;
  bool exact = false;
  std::vector<std::pair<Fault, std::string>> faults;
  std::string summary;  // the line --verbose prints
};

// The checks every run shares once the game is dead: the store's files, and a relaunch that
// shows exactly what they hold.
bool CheckStoreAndRelaunch(const Options& o, const fs::path& runDir, const fs::path& dataDir, int64_t clock,
                           RunResult& res, StoreView& store, Relaunch& again) {
  store = ReadStoreCopy(dataDir, runDir / "after-kill");
  if (!store.ok) {
    res.faults.push_back({kCorrupt, "the store after the kill fails its check: " + store.problem});
    return false;
  }
  again = RelaunchHeadless(o, dataDir, runDir / "relaunch.err", clock);
  if (!again.started) {
    res.faults.push_back({kFailedStart, "the game does not start after the kill (" + again.why + ")"});
    return false;
  }
  for (const auto& [key, value] : store.entries) {
    if (!IsProgressKey(key)) continue;
    const auto it = again.prefs.find(key);
    const std::string shown = it == again.prefs.end() ? "<absent>" : it->second;
    if (shown != value) {
      res.faults.push_back({kLost, "the store holds " + key + "=" + value + " but the game started with " + shown});
    }
  }
  return true;
}

// ---------------------------------------------------------------- headless runs

struct HeadlessPlan {
  uint64_t gameSeed;
  int tapEvery;      // frames between scratches
  int killFrame;     // frames played before the kill point
  bool exact;        // kill while the game waits at killFrame, else at a random instant after it
  int tailFrames;    // frames scripted past the kill point when not exact
  int delayMicros;   // how long after reaching the kill point the kill comes, when not exact
  // Before the traced play: seconds of play and then hours away with the game closed (0: a
  // fresh install), so the offline offer waits, jobs run and the store went to the cloud; and
  // a bonus running (-1: none; else what the gem shop or the cat awards).
  int prepSeconds;
  int awaySeconds;
  int bonus;
};

HeadlessPlan PlanHeadless(Rng& rng) {
  HeadlessPlan p;
  p.gameSeed = rng.Next() % 1000000000ULL;
  static constexpr int kGaps[] = {1, 2, 3, 5, 6, 8, 10, 10, 10, 12, 15, 20};
  p.tapEvery = kGaps[rng.Between(0, std::size(kGaps) - 1)];
  p.killFrame = static_cast<int>(rng.Between(30, 6 * 60 * 60));
  p.exact = rng.Next() % 2 == 0;
  p.tailFrames = static_cast<int>(rng.Between(1, 600));
  p.delayMicros = static_cast<int>(rng.Between(0, 40000));
  const bool returning = rng.Next() % 2 == 0;
  p.prepSeconds = returning ? static_cast<int>(rng.Between(60, 600)) : 0;
  p.awaySeconds = returning ? static_cast<int>(rng.Between(120, 10 * 3600)) : 0;
  p.bonus = rng.Next() % 3 == 0 ? static_cast<int>(rng.Between(0, 2)) : -1;
  return p;
}

std::string HeadlessScript(const HeadlessPlan& p, int frames, bool mark) {
  // The server keeps the device's time, so the prize wheel and the daily gift are there; every
  // video plays to its end, so the free coins and the doubled rewards are taken.
  std::string s = "clock-set " + IsoTime(kGameEpoch) + "\nserver-time clock\nad-result finished\nlaunch\n";
  if (p.prepSeconds > 0)
    s += "autoplay " + std::to_string(p.prepSeconds) + "\nclock +" + std::to_string(p.awaySeconds) + "\nrestart\n";
  if (p.bonus >= 0) s += "start-buf " + std::to_string(p.bonus) + " plain\n";
  s += "state\n";
  s.reserve(static_cast<size_t>(frames) * 40 + 200);
  // One frame a command, so the game prints its state after every frame; on a scratch frame the
  // autoplayer taps once (60 a second is one a frame), else it only shops.
  for (int f = 1; f <= frames; ++f) {
    s += f % p.tapEvery == 0 ? "autoplay 0.0166667 60\nstate\n" : "autoplay 0.0166667 0.001\nstate\n";
    if (mark && f == p.killFrame) s += std::string("pref ") + kMark + "\n";
  }
  return s;
}

// The states after each frame, in order (the first is the one right after launch).
std::vector<GameState> StatesOf(const std::vector<std::string>& lines) {
  std::vector<GameState> v;
  for (const std::string& l : lines)
    if (auto s = ParseState(l)) v.push_back(*s);
  return v;
}

// Counted writes each frame made, as far as the trace shows them: a prize is one write (the
// money), a purchase two (the money and the level). Frames that did more than the trace can tell
// (two prizes in one frame) are counted low, which only makes the freshness check milder.
std::vector<int> CountedWrites(const std::vector<GameState>& t) {
  std::vector<int> w(t.size(), 0);
  for (size_t i = 1; i < t.size(); ++i) {
    if (t[i].spend > t[i - 1].spend && !Near(t[i].spend, t[i - 1].spend)) w[i] += 2;
    if (t[i].Worth() > t[i - 1].Worth() && !Near(t[i].Worth(), t[i - 1].Worth())) w[i] += 1;
  }
  return w;
}

void HeadlessRun(const Options& o, Rng& rng, const fs::path& runDir, RunResult& res) {
  const HeadlessPlan p = PlanHeadless(rng);
  res.exact = p.exact;
  const fs::path dataDir = runDir / "data";
  fs::create_directories(dataDir);
  const int frames = p.exact ? p.killFrame : p.killFrame + p.tailFrames;
  const std::vector<std::string> argv = {o.game.string(), "--headless", "--data-dir", dataDir.string(),
                                         "--seed", std::to_string(p.gameSeed), "--script", "-"};
  Session s;
  if (!s.Start(argv, runDir / "play.err", HeadlessScript(p, frames, true))) {
    res.faults.push_back({kHarness, "could not start " + o.game.string()});
    return;
  }
  const std::string mark = std::string(kMark) + "=<absent>";
  const auto deadline = Clock::now() + std::chrono::minutes(5);
  const bool reached = s.Pump(deadline, [&] { return !s.Lines().empty() && s.Lines().back() == mark; });
  if (!reached) {
    s.KillAndDrain();
    res.faults.push_back({kHarness, "the game stopped before frame " + std::to_string(p.killFrame) + ": " + Tail(runDir / "play.err")});
    return;
  }
  if (!p.exact) {
    const auto at = Clock::now() + std::chrono::microseconds(p.delayMicros);
    s.Pump(at, [] { return false; });
  }
  s.KillAndDrain();
  std::vector<GameState> trace = StatesOf(s.Lines());
  const size_t seen = trace.size();  // the kill came after the last of these frames

  char what[256];
  std::snprintf(what, sizeof what, "headless, game seed %llu, %d s played and %d s away before, bonus %d, a scratch every %d frames, kill %s frame %d",
                static_cast<unsigned long long>(p.gameSeed), p.prepSeconds, p.awaySeconds, p.bonus, p.tapEvery,
                p.exact ? "at" : "soon after", p.killFrame);
  res.summary = what;

  StoreView store;
  Relaunch again;
  const int64_t clock = kGameEpoch + p.prepSeconds + p.awaySeconds + frames / 60 + 60;
  if (!CheckStoreAndRelaunch(o, runDir, dataDir, clock, res, store, again)) return;

  const double worth = again.state.Worth();
  auto inTrace = [&](const std::vector<GameState>& t) {
    return std::any_of(t.begin(), t.end(), [&](const GameState& g) { return Near(g.Worth(), worth); });
  };
  auto maxWorth = [](const std::vector<GameState>& t) {
    double m = -INFINITY;
    for (const GameState& g : t) m = std::max(m, g.Worth());
    return m;
  };
  // The frame the kill cut short printed nothing; when the store is ahead of the last frame
  // seen, the same play is made again (it is deterministic) to learn the frames that followed.
  if (!inTrace(trace) && worth > maxWorth(trace)) {
    const fs::path replayDir = runDir / "replay-data";
    fs::create_directories(replayDir);
    std::vector<std::string> replayArgv = argv;
    replayArgv[3] = replayDir.string();
    Session replay;
    if (replay.Start(replayArgv, runDir / "replay.err", HeadlessScript(p, frames, false))) {
      replay.EndInputWhenWritten();
      replay.Finish(300);
      std::vector<GameState> full = StatesOf(replay.Lines());
      if (full.size() > trace.size()) trace = std::move(full);
    }
  }
  char line[320];
  if (!inTrace(trace)) {
    if (worth > maxWorth(trace) && !Near(worth, maxWorth(trace))) {
      std::snprintf(line, sizeof line, "after the kill money %s + spent %s = %s, more than the game ever had (%s)",
                    Money(again.state.money).c_str(), Money(again.state.spend).c_str(), Money(worth).c_str(),
                    Money(maxWorth(trace)).c_str());
      res.faults.push_back({kAboveEarned, line});
    } else {
      // Earnings only add to money plus spending and a whole purchase moves value from one to
      // the other; a total the game never had is a purchase stored half.
      double below = -INFINITY, above = INFINITY;
      for (const GameState& g : trace) {
        if (g.Worth() < worth) below = std::max(below, g.Worth());
        if (g.Worth() > worth) above = std::min(above, g.Worth());
      }
      std::snprintf(line, sizeof line,
                    "after the kill money %s + spent %s = %s, a total the game never had (nearest it had: %s below, %s above)",
                    Money(again.state.money).c_str(), Money(again.state.spend).c_str(), Money(worth).c_str(),
                    Money(below).c_str(), Money(above).c_str());
      res.faults.push_back({kSplit, line});
    }
    return;
  }
  // At most 59 counted writes wait for a flush, so what the store holds is at least as new as
  // the write 59 before the last one the game made.
  const std::vector<int> writes = CountedWrites(std::vector<GameState>(trace.begin(), trace.begin() + static_cast<long>(seen)));
  int total = 0;
  for (int w : writes) total += w;
  if (total >= 60) {
    const int needed = total - 59;
    int sum = 0;
    size_t g = 0;
    while (g < writes.size() && (sum += writes[g]) < needed) ++g;
    const double floor = trace[g > 0 ? g - 1 : 0].Worth();
    if (worth < floor && !Near(worth, floor)) {
      std::snprintf(line, sizeof line,
                    "after the kill the store is worth %s, older than the game's last %d counted writes allow (%s at frame %zu)",
                    Money(worth).c_str(), total - needed + 1, Money(floor).c_str(), g > 0 ? g - 1 : 0);
      res.faults.push_back({kLost, line});
    }
  }
}

// ---------------------------------------------------------------- window runs

// A screen of the game's canvas size for one worker: each worker's window runs get a display of
// their own, so their windows and inputs never meet and window runs can go side by side.
class XServer {
public:
  ~XServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      Reap(pid_, Clock::now() + std::chrono::seconds(5));
    }
  }
  // Starts Xvfb on a display number it picks itself; false (with the reason) when it cannot.
  bool Start(const fs::path& errFile, std::string& why) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return why = "no pipe", false;
    auto c = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "720x1280x24", "-nolisten", "tcp"}, {}, errFile, false,
                   false, fds[1]);
    close(fds[1]);
    if (!c) {
      close(fds[0]);
      return why = "cannot run Xvfb (scripts/install-deps installs it)", false;
    }
    pid_ = c->pid;
    std::string number;
    char ch;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 30000) > 0 && read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
    close(fds[0]);
    if (number.empty()) return why = "Xvfb did not start: " + Tail(errFile), false;
    display_ = "DISPLAY=:" + number;
    return true;
  }
  // The environment entry that points a program at this screen.
  const std::string& DisplayEnv() const { return display_; }

private:
  pid_t pid_ = -1;
  std::string display_;
};

struct WindowTools {
  const XServer& screen;
  fs::path errFile;
  std::string Xdo(const std::vector<std::string>& args, int& rc) const {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return Capture(argv, {screen.DisplayEnv()}, errFile, rc, 10).value_or("");
  }
};

void WindowRun(const Options& o, const XServer& screen, Rng& rng, const fs::path& runDir, RunResult& res) {
  const fs::path dataDir = runDir / "data";
  fs::create_directories(dataDir);
  const uint64_t gameSeed = rng.Next() % 1000000000ULL;
  const int prepSeconds = static_cast<int>(rng.Between(20, 300));
  const bool rich = rng.Next() % 2 == 0;
  const double killAfter = 1.0 + rng.Unit() * 29.0;
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  char what[160];
  std::snprintf(what, sizeof what, "window, game seed %llu, after %d s of headless play%s, kill %.2f s into the session",
                static_cast<unsigned long long>(gameSeed), prepSeconds, rich ? " and a fat wallet" : "", killAfter);
  res.summary = what;

  // A store with some progress, made headless and closed cleanly, so the window starts from
  // known values. A fat wallet makes the session buy much more than it earns.
  std::string prep = "clock-set " + IsoTime(now - 3600) + "\nlaunch\nautoplay " + std::to_string(prepSeconds) + "\nrestart\n";
  if (rich) prep += "set-pref KEY_0 S 1E+12\nrestart\n";
  prep += "state\nprefs\npref " + std::string(kMark) + "\n";
  {
    Session s;
    if (!s.Start({o.game.string(), "--headless", "--data-dir", dataDir.string(), "--seed", std::to_string(gameSeed), "--script", "-"},
                 runDir / "prep.err", prep)) {
      res.faults.push_back({kHarness, "could not start " + o.game.string()});
      return;
    }
    s.EndInputWhenWritten();
    if (s.Finish(120) != 0) {
      res.faults.push_back({kHarness, "the headless set-up failed: " + Tail(runDir / "prep.err")});
      return;
    }
  }
  const Relaunch start = RelaunchHeadless(o, dataDir, runDir / "start.err", now);
  if (!start.started) {
    res.faults.push_back({kHarness, "the set-up store does not start: " + start.why});
    return;
  }

  const std::vector<std::string> windowEnv = {screen.DisplayEnv(), "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=x11"};
  WindowTools x{screen, runDir / "xdotool.err"};
  // The window appears once the sprites are painted. On a machine under heavy load the X
  // connection now and then fails before the game has touched its store; that start is tried
  // again, twice at most, as it says nothing about the store.
  std::optional<Child> game;
  std::string id;
  int rc = 0;
  for (int attempt = 0; attempt < 3 && id.empty(); ++attempt) {
    game = Spawn({o.game.string(), "--data-dir", dataDir.string(), "--seed", std::to_string(gameSeed)}, windowEnv,
                 runDir / "window.err", false, false);
    if (!game) {
      res.faults.push_back({kHarness, "could not start the window"});
      return;
    }
    bool ended = false;
    for (auto until = Clock::now() + std::chrono::seconds(60); Clock::now() < until;) {
      std::istringstream found(x.Xdo({"search", "--onlyvisible", "--pid", std::to_string(game->pid)}, rc));
      if (found >> id) break;
      int status;
      if (waitpid(game->pid, &status, WNOHANG) == game->pid) {
        ended = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!id.empty()) break;
    if (!ended) {
      kill(game->pid, SIGKILL);
      waitpid(game->pid, nullptr, 0);
      res.faults.push_back({kHarness, "no window showed within a minute"});
      return;
    }
    if (Tail(runDir / "window.err", 1).find("cannot open a window") == std::string::npos || attempt == 2) {
      res.faults.push_back({kHarness, "the window ended before it showed: " + Tail(runDir / "window.err")});
      return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  double width = 360, height = 640;
  {
    std::istringstream geo(x.Xdo({"getwindowgeometry", "--shell", id}, rc));
    for (std::string l; std::getline(geo, l);) {
      if (l.rfind("WIDTH=", 0) == 0) width = std::atof(l.c_str() + 6);
      if (l.rfind("HEIGHT=", 0) == 0) height = std::atof(l.c_str() + 7);
    }
  }
  // The canvas is 720 x 1280, scaled to fit the window and centred.
  const double scale = std::min(width / 720.0, height / 1280.0);
  const double ox = (width - 720.0 * scale) / 2, oy = (height - 1280.0 * scale) / 2;
  auto at = [&](double cx, double cy) {
    return std::vector<std::string>{"mousemove", "--window", id, std::to_string(static_cast<int>(ox + cx * scale)),
                                    std::to_string(static_cast<int>(oy + cy * scale))};
  };
  x.Xdo({"windowfocus", "--sync", id}, rc);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  x.Xdo({"key", "1"}, rc);  // the ticket tab
  // The four rows of the ticket list a 720 x 1280 canvas shows, and their buy buttons.
  static constexpr double kRowY[] = {830, 955, 1080, 1205};
  // The whole session in one xdotool command line (its own `sleep`s keep the pace), so the
  // inputs come as fast as a quick player's rather than as fast as processes start.
  std::vector<std::string> chain;
  int actions = 0;
  for (double t = 0; t < killAfter + 1.0; ++actions) {
    // A fat wallet mostly shops, so that a purchase outweighs what the session earns.
    const int pick = static_cast<int>(rng.Between(0, 99));
    const int scratch = rich ? 15 : 50;
    if (pick < scratch) {
      chain.insert(chain.end(), {"key", "--delay", "1", "space"});
    } else if (pick < 88) {
      // The top rows most: the list opens at the best ticket owned, the rows below it are locked
      // until it is at its top level.
      const int r = static_cast<int>(rng.Between(0, 99));
      const double y = kRowY[r < 65 ? 0 : r < 90 ? 1 : r < 95 ? 2 : 3];
      const auto m = at(605, y);
      chain.insert(chain.end(), m.begin(), m.end());
      chain.insert(chain.end(), {"click", "--delay", "1", "1"});
    } else if (pick < 91) {
      const auto m = at(360, 1000);
      chain.insert(chain.end(), m.begin(), m.end());
      chain.insert(chain.end(), {"click", "--delay", "1", rng.Next() % 2 ? "4" : "5"});  // the wheel, up or down
    } else {
      // Closes the panel and opens it again, at the best ticket owned now. Should the panel have
      // been shut already, Escape asks whether to quit and the next Escape answers no.
      chain.insert(chain.end(), {"key", "--delay", "1", "Escape", "sleep", "0.4", "key", "--delay", "1", "1"});
    }
    const double pause = static_cast<double>(rng.Between(10, 50)) / 1000.0;
    chain.insert(chain.end(), {"sleep", std::to_string(pause)});
    t += pause;
  }
  chain.insert(chain.begin(), "xdotool");
  {
    // Kept beside the run's files: the inputs, as the command line that played them.
    std::ofstream inputs(runDir / "inputs.txt");
    for (size_t i = 0; i < chain.size(); ++i) inputs << chain[i] << (chain[i] == "sleep" || i + 1 == chain.size() ? "" : " ") << (i > 0 && chain[i - 1] == "sleep" ? "\n" : "");
  }
  auto player = Spawn(chain, {screen.DisplayEnv()}, runDir / "xdotool.err", false, false);
  std::this_thread::sleep_for(std::chrono::duration<double>(killAfter));
  kill(game->pid, SIGKILL);
  const int killed = Reap(game->pid, Clock::now() + std::chrono::seconds(10));
  if (killed != 128 + SIGKILL) {
    res.faults.push_back({kHarness, "the window had ended before the kill (exit " + std::to_string(killed) + "): " +
                                        Tail(runDir / "window.err")});
    return;
  }
  if (player) {
    kill(player->pid, SIGKILL);
    Reap(player->pid, Clock::now() + std::chrono::seconds(5));
  }

  StoreView store;
  Relaunch again;
  if (!CheckStoreAndRelaunch(o, runDir, dataDir, now + 60, res, store, again)) return;

  // Nothing the player had before the session may be gone: no level below where it started,
  // and money plus spending no lower (earnings only add to it, a whole purchase keeps it).
  for (const auto& [key, value] : start.prefs) {
    if (!IsProgressKey(key) || key == "KEY_0" || value.rfind("I:", 0) != 0) continue;
    const auto it = again.prefs.find(key);
    const long before = std::atol(value.c_str() + 2);
    const long after = it == again.prefs.end() ? 0 : std::atol(it->second.c_str() + 2);
    if (after < before)
      res.faults.push_back({kLost, key + " was " + std::to_string(before) + " before the session, " + std::to_string(after) + " after the kill"});
  }
  // With every level still there, a lower total is money paid for a level the store lacks.
  const double w0 = start.state.Worth(), w1 = again.state.Worth();
  const bool lost = std::any_of(res.faults.begin(), res.faults.end(), [](const auto& f) { return f.first == kLost; });
  if (!lost && w1 < w0 && !Near(w0, w1)) {
    res.faults.push_back({kSplit, "money plus spending fell by " + Money(w0 - w1) + ", from " + Money(w0) +
                                      " before the session to " + Money(w1) + " after the kill: a purchase paid for and not stored"});
  }

  // The window must open again on what the kill left, and close cleanly.
  {
    auto reopened = Spawn({o.game.string(), "--data-dir", dataDir.string(), "--quit-after-frames", "30"}, windowEnv,
                          runDir / "reopen.err", false, false);
    const int code = reopened ? Reap(reopened->pid, Clock::now() + std::chrono::seconds(90)) : -2;
    if (code != 0)
      res.faults.push_back({kFailedStart, "the window does not open again after the kill (exit " + std::to_string(code) + "): " +
                                              Tail(runDir / "reopen.err")});
  }
  // What the session did, so a run that never reached the game's controls shows as such.
  long levels = 0;
  for (const auto& [key, value] : again.prefs) {
    if (key.rfind("KEY_1", 0) != 0 || !IsProgressKey(key) || value.rfind("I:", 0) != 0) continue;
    const auto it = start.prefs.find(key);
    levels += std::atol(value.c_str() + 2) - (it == start.prefs.end() ? 0 : std::atol(it->second.c_str() + 2));
  }
  res.summary += ", " + std::to_string(actions) + " inputs, " + std::to_string(levels) + " ticket levels stored, money " +
                 Money(start.state.money) + " -> " + Money(again.state.money);
}

// ---------------------------------------------------------------- the campaign

uint64_t RunSeed(uint64_t seed, int run) {
  Rng r(seed ^ (0xA0761D6478BD642FULL * static_cast<uint64_t>(run + 1)));
  return r.Next();
}

bool IsWindowRun(const Options& o, uint64_t runSeed) {
  return static_cast<double>(runSeed % 1000000) / 1000000.0 < o.windowShare;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string error;
  if (!ParseOptions(argc, argv, o, error)) {
    std::cerr << "killtest: " << error << "\n" << kUsage;
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  if (!o.seedGiven) o.seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000000ULL;
  if (!fs::exists(o.game)) {
    std::cerr << "killtest: no game program at " << o.game << " (build it first)\n";
    return 2;
  }
  o.game = fs::absolute(o.game);
  bool madeWork = false;
  if (o.work.empty()) {
    std::string tmpl = (fs::temp_directory_path() / "killtest.XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
      std::cerr << "killtest: cannot make a working folder\n";
      return 2;
    }
    o.work = tmpl;
    madeWork = true;
  }
  fs::create_directories(o.work);

  std::vector<int> runs;
  if (o.onlyRun >= 0) {
    runs.push_back(o.onlyRun);
    o.keep = true;
  } else {
    for (int r = 0; r < o.runs; ++r) runs.push_back(r);
  }
  std::cout << "killtest: seed " << o.seed << ", " << runs.size() << " runs, work folder " << o.work.string() << "\n" << std::flush;

  std::vector<RunResult> results(runs.size());
  std::atomic<size_t> next{0};
  size_t done = 0;  // under `printing`
  std::mutex printing;
  const auto began = Clock::now();
  auto worker = [&](int job) {
    std::optional<XServer> screen;
    for (size_t i; (i = next++) < runs.size();) {
      const int run = runs[i];
      const uint64_t runSeed = RunSeed(o.seed, run);
      Rng rng(runSeed);
      RunResult& res = results[i];
      res.run = run;
      res.window = IsWindowRun(o, runSeed);
      const fs::path runDir = o.work / ("run-" + std::to_string(run));
      std::error_code ec;
      fs::remove_all(runDir, ec);
      fs::create_directories(runDir);
      rng.Next();  // the draw that chose the face
      if (res.window) {
        std::string why;
        if (!screen && !screen.emplace().Start(o.work / ("xvfb-" + std::to_string(job) + ".err"), why)) {
          screen.reset();
          res.faults.push_back({kHarness, why});
        } else {
          WindowRun(o, *screen, rng, runDir, res);
        }
      } else
        HeadlessRun(o, rng, runDir, res);
      std::lock_guard lock(printing);
      if (o.verbose || !res.faults.empty())
        std::cout << "run " << run << ": " << (res.faults.empty() ? "ok" : "FAILED") << " (" << res.summary << ")\n";
      for (const auto& [fault, text] : res.faults) std::cout << "  " << kFaultNames[fault] << ": " << text << "\n";
      if (!res.faults.empty())
        std::cout << "  files kept in " << runDir.string() << "; replay: tools/killtest --seed " << o.seed << " --run " << run << "\n";
      // A long campaign says how far it has got, every tenth of the way.
      const size_t finished = ++done;
      if (!o.verbose && runs.size() >= 100 && finished % (runs.size() / 10) == 0 && finished < runs.size())
        std::cout << "killtest: " << finished << " of " << runs.size() << " runs done\n";
      std::cout << std::flush;
      if (res.faults.empty() && !o.keep) fs::remove_all(runDir, ec);
    }
  };
  std::vector<std::thread> pool;
  for (int j = 0; j < std::min<int>(o.jobs, static_cast<int>(runs.size())); ++j) pool.emplace_back(worker, j);
  for (std::thread& t : pool) t.join();

  int count[kFaultCount] = {};
  int window = 0, exact = 0, failedRuns = 0;
  for (const RunResult& r : results) {
    window += r.window;
    exact += !r.window && r.exact;
    bool seen[kFaultCount] = {};
    for (const auto& f : r.faults) seen[f.first] = true;
    for (int f = 0; f < kFaultCount; ++f) count[f] += seen[f];
    failedRuns += !r.faults.empty();
  }
  const double minutes = std::chrono::duration<double>(Clock::now() - began).count() / 60.0;
  const int headless = static_cast<int>(results.size()) - window;
  std::printf("killtest: seed %llu: runs %zu (headless %d: %d killed at a frame, %d mid-frame; window %d) in %.1f min\n",
              static_cast<unsigned long long>(o.seed), results.size(), headless, exact, headless - exact, window, minutes);
  std::printf("killtest: corrupt stores %d, failed starts %d, lost flushes %d, split operations %d, money above earned %d",
              count[kCorrupt], count[kFailedStart], count[kLost], count[kSplit], count[kAboveEarned]);
  if (count[kHarness]) std::printf(", runs the harness could not finish %d", count[kHarness]);
  std::printf("\n");
  if (madeWork && failedRuns == 0 && !o.keep) {
    std::error_code ec;
    fs::remove_all(o.work, ec);
  }
  return failedRuns == 0 ? 0 : 1;
}
