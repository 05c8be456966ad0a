#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The game program this build made, started the way a player's shell starts it.

// What a run of the program left: whether it ended by itself, its exit code (-1 when it did
// not), and everything it wrote to either stream.
struct GameRun {
  bool exited = false;
  int code = -1;
  std::string output;
};

// One word for the shell, in single quotes, so spaces and quotes inside it stay part of it.
inline std::string ShellQuoted(const std::string& word) {
  std::string q = "'";
  for (const char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs scratch_game with `arguments`, under `environment` (name, value) on top of this one's,
// both streams into `log`. The time-out only guards against a hang: every run the tests make
// ends by itself.
inline GameRun RunGameBinary(const std::vector<std::string>& arguments, const std::filesystem::path& log,
                             const std::vector<std::pair<std::string, std::string>>& environment = {},
                             int timeoutSeconds = 60, const std::vector<std::string>& launcher = {}) {
  std::string command;
  for (const auto& [name, value] : environment) command += name + "=" + ShellQuoted(value) + " ";
  command += "timeout " + std::to_string(timeoutSeconds);
  for (const std::string& w : launcher) command += " " + ShellQuoted(w);
  command += " " + ShellQuoted(SG_GAME_BINARY);
  for (const std::string& a : arguments) command += " " + ShellQuoted(a);
  command += " > " + ShellQuoted(log.string()) + " 2>&1";
  const int status = std::system(command.c_str());
  GameRun run;
  run.exited = WIFEXITED(status);
  run.code = run.exited ? WEXITSTATUS(status) : -1;
  std::stringstream text;
  text << std::ifstream(log).rdbuf();
  run.output = text.str();
  return run;
}

// Where the virtual X display's wrapper lives; the window tests skip on a machine without it.
inline const std::filesystem::path kXvfbRun = "/usr/bin/xvfb-run";

// The same in a real window on a virtual X display of a portrait screen. No sound card: the
// mixer's dummy driver. In sanitizer builds the display libraries (D-Bus, the GL driver) keep a
// few allocations past exit that are none of ours; the in-process render tests check our own
// memory, so leak checks are off here.
inline GameRun RunGameInWindow(const std::vector<std::string>& arguments, const std::filesystem::path& log,
                               std::vector<std::pair<std::string, std::string>> environment = {}, int timeoutSeconds = 60) {
  // The painted sprites are cached beside the log, never in the user's own cache folder.
  environment.insert(environment.begin(), {{"SDL_AUDIODRIVER", "dummy"},
                                           {"ASAN_OPTIONS", "detect_leaks=0"},
                                           {"XDG_CACHE_HOME", (std::filesystem::absolute(log).parent_path() / "cache").string()}});
  return RunGameBinary(arguments, log, environment, timeoutSeconds,
                       {kXvfbRun.string(), "-a", "-s", "-screen 0 800x1400x24"});
}
