#include "platform/services/SystemdNotifications.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/io/DataDirectory.h"
#include "platform/io/DataReader.h"
#include "platform/runtime/Log.h"
#include "platform/time/DeviceClock.h"

extern char** environ;

namespace {
int64_t NowUnixSeconds(const DeviceClock& clock) {
  return std::chrono::duration_cast<std::chrono::seconds>(clock.UtcNow().time_since_epoch()).count();
}
}  // namespace

SystemdNotifications::SystemdNotifications(DataDirectory& files, const DeviceClock& clock)
    : files_(files), clock_(clock) {
  Load();
}

std::string SystemdNotifications::UnitName(int id) { return "scratch-game-reminder-" + std::to_string(id); }

std::optional<int> SystemdNotifications::Run(const std::vector<std::string>& args) {
  if (args.empty()) return std::nullopt;
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // What the tools print is not the player's business; their exit status says enough.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return std::nullopt;
  if (!WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

bool SystemdNotifications::TimersAvailable() {
  if (!timers_) {
    // The user manager answers this only when there is a user session to put timers in.
    timers_ = Run({"systemctl", "--user", "show-environment"}) == 0;
    if (!*timers_)
      Log::Warning("reminders are not available on this desktop (no systemd user session); their schedule is kept in \"" +
                   files_.PathOf(kFile).string() + "\"");
  }
  return *timers_;
}

void SystemdNotifications::StopTimer(int id) {
  // Stopping a timer that has already fired or never existed fails harmlessly; a fired one's
  // service may linger as failed and would keep the name taken, so that is cleared too.
  Run({"systemctl", "--user", "stop", UnitName(id) + ".timer"});
  Run({"systemctl", "--user", "reset-failed", UnitName(id) + ".timer", UnitName(id) + ".service"});
}

void SystemdNotifications::Cancel(int id) {
  // Only a reminder in the schedule can have a timer: the game cancels often, and most of those
  // ask for nothing, which must not start programs.
  if (entries_.erase(id) == 0) return;
  Save();
  if (TimersAvailable()) StopTimer(id);
}

void SystemdNotifications::Schedule(int id, int afterSeconds, std::string_view text) {
  // A reminder in the past would never fire; the soonest a timer takes is a second.
  const int64_t after = afterSeconds < 1 ? 1 : static_cast<int64_t>(afterSeconds);
  entries_[id] = Entry{NowUnixSeconds(clock_) + after, std::string(text)};
  Save();
  if (!TimersAvailable()) return;
  StopTimer(id);
  const std::optional<int> status =
      Run({"systemd-run", "--user", "--quiet", "--collect", "--unit=" + UnitName(id),
           "--on-active=" + std::to_string(after) + "s", "--timer-property=AccuracySec=1s", "notify-send",
           "--app-name=" + title_, "--", title_, std::string(text)});
  if (status != 0)
    Log::Printf(LogLevel::Warning, "reminder %d: systemd-run could not schedule it (%s)", id,
                status ? ("exit status " + std::to_string(*status)).c_str() : "it did not run");
}

void SystemdNotifications::ClearDelivered() {
  // What notify-send has put on the screen belongs to the desktop now; what this can take away
  // is the record of reminders that are due, so the schedule lists only what is still to come.
  const int64_t now = NowUnixSeconds(clock_);
  bool changed = false;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.dueUnixSeconds <= now) {
      it = entries_.erase(it);
      changed = true;
    } else {
      ++it;
    }
  }
  if (changed) Save();
}

void SystemdNotifications::Load() {
  const std::optional<std::string> text = files_.ReadText(kFile);
  if (!text) return;
  // Read with the data files' bounded reader, so a damaged file nested thousands deep is
  // refused like any other damage.
  nlohmann::json j;
  try {
    j = DataReader::Parse(*text, std::string(kFile));
  } catch (const DataError&) {
    j = nullptr;
  }
  if (!j.is_object() || !j.contains("notifications") || !j["notifications"].is_array()) {
    Log::Warning("\"" + files_.PathOf(kFile).string() + "\" is not a reminder schedule; it starts empty");
    return;
  }
  for (const nlohmann::json& n : j["notifications"]) {
    if (!n.is_object() || !n.contains("id") || !n["id"].is_number_integer() || !n.contains("due") ||
        !n["due"].is_number_integer() || !n.contains("text") || !n["text"].is_string())
      continue;
    const int64_t id = n["id"].get<int64_t>();
    if (id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max()) continue;
    entries_[static_cast<int>(id)] = Entry{n["due"].get<int64_t>(), n["text"].get<std::string>()};
  }
}

void SystemdNotifications::Save() {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [id, e] : entries_)
    list.push_back({{"id", id}, {"unit", UnitName(id)}, {"due", e.dueUnixSeconds}, {"text", e.text}});
  const nlohmann::json j = {{"notifications", list}};
  if (!files_.WriteText(kFile, j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n")) Log::Warning("the reminder schedule could not be written");
}
