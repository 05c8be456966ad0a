#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/GameBinary.h"

// A virtual X screen of a chosen size for one test (Xvfb on a display number it picks itself),
// the X tools that look at and move its windows (xdotool, xprop), and the game started in a
// window on it. Nothing here waits on the wall clock but for things that take their own time:
// a window to show, a program to end, and those with a bound.

inline bool HaveXTools() {
  return std::system("command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1") == 0;
}

class PrivateXScreen {
public:
  PrivateXScreen(int width, int height, const std::filesystem::path& errFile) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
      why_ = "no pipe";
      return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_ = fork();
    if (pid_ == 0) {
      // Xvfb writes its display number to fd 3 once it takes connections.
      dup2(fds[1], 3);
      const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) {
        dup2(err, 1);
        dup2(err, 2);
      }
      execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char ch;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 30000) > 0 && read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
    close(fds[0]);
    if (number.empty()) {
      std::stringstream text;
      text << std::ifstream(errFile).rdbuf();
      why_ = "Xvfb did not start: " + text.str();
      return;
    }
    display_ = ":" + number;
  }
  ~PrivateXScreen() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  PrivateXScreen(const PrivateXScreen&) = delete;
  PrivateXScreen& operator=(const PrivateXScreen&) = delete;

  bool Ok() const { return !display_.empty(); }
  const std::string& Why() const { return why_; }
  const std::string& Display() const { return display_; }

  // What an X tool prints about this screen; each run is bounded by ten seconds.
  std::string Tool(const std::vector<std::string>& argv) const {
    std::string command = "DISPLAY=" + ShellQuoted(display_) + " timeout 10";
    for (const std::string& a : argv) command += " " + ShellQuoted(a);
    command += " 2>/dev/null";
    std::string out;
    if (FILE* f = popen(command.c_str(), "r")) {
      char buf[4096];
      for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
      pclose(f);
    }
    return out;
  }

private:
  pid_t pid_ = -1;
  std::string display_;
  std::string why_;
};

// Where a window is, as X has it.
struct XGeometry {
  int x = -1, y = -1, width = -1, height = -1;
  bool operator==(const XGeometry&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const XGeometry& g) {
  return out << g.width << " x " << g.height << " at " << g.x << ", " << g.y;
}

// The game running in a window on a PrivateXScreen, its streams in `log`.
class WindowedGame {
public:
  WindowedGame(const PrivateXScreen& screen, std::vector<std::string> arguments, std::filesystem::path log)
      : screen_(screen), arguments_(std::move(arguments)), log_(std::move(log)) {}
  ~WindowedGame() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  WindowedGame(const WindowedGame&) = delete;
  WindowedGame& operator=(const WindowedGame&) = delete;

  // Starts the game and waits (a minute at most) for its window to show; the window's id, or
  // empty when none showed. A start the X server turned away under load is tried again.
  std::string StartAndWaitForWindow() {
    for (int attempt = 0; attempt < 3; ++attempt) {
      Spawn();
      for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60); std::chrono::steady_clock::now() < until;) {
        std::istringstream found(screen_.Tool({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid_)}));
        std::string id;
        if (found >> id) return id;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
          pid_ = -1;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      if (pid_ > 0 || Log().find("cannot open a window") == std::string::npos) return {};
    }
    return {};
  }

  // Asks the game to end the way the desktop does (it closes its window cleanly) and waits half
  // a minute at most; its exit code, or -1 when it did not end by itself.
  int Quit() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    return WaitForExit();
  }

  // Waits half a minute at most for the game to end by itself; its exit code, or -1 when it
  // did not.
  int WaitForExit() {
    if (pid_ <= 0) return -1;
    int status = 0;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30); std::chrono::steady_clock::now() < until;) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

  XGeometry Geometry(const std::string& id) const {
    XGeometry g;
    std::istringstream lines(screen_.Tool({"xdotool", "getwindowgeometry", "--shell", id}));
    for (std::string l; std::getline(lines, l);) {
      const auto value = [&](const char* key, int& out) {
        const std::string k = std::string(key) + "=";
        if (l.rfind(k, 0) == 0) out = std::atoi(l.c_str() + k.size());
      };
      value("X", g.x);
      value("Y", g.y);
      value("WIDTH", g.width);
      value("HEIGHT", g.height);
    }
    return g;
  }

  std::string Log() const {
    std::stringstream text;
    text << std::ifstream(log_).rdbuf();
    return text.str();
  }

private:
  void Spawn() {
    // All made before the fork: the child only sets and starts.
    const std::string cache = (std::filesystem::absolute(log_).parent_path() / "cache").string();
    std::string binary = SG_GAME_BINARY;
    std::vector<char*> argv;
    argv.push_back(binary.data());
    for (std::string& a : arguments_) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int out = open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    pid_ = fork();
    if (pid_ == 0) {
      setenv("DISPLAY", screen_.Display().c_str(), 1);
      setenv("SDL_VIDEODRIVER", "x11", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      // See RunGameInWindow: the display libraries keep allocations that are none of ours.
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      // The painted sprites are cached beside the log, never in the user's own cache folder.
      setenv("XDG_CACHE_HOME", cache.c_str(), 1);
      if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
      }
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
    if (out >= 0) close(out);
  }

  const PrivateXScreen& screen_;
  std::vector<std::string> arguments_;
  std::filesystem::path log_;
  pid_t pid_ = -1;
};
