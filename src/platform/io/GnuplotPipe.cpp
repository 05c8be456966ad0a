/*
 * Feeds a chart script to a gnuplot child process through a pipe and turns the outcome into a bool
 * and a one-line reason. The child is spawned first, then the script is written with SIGPIPE
 * ignored, the pipe is closed, and the child is reaped. Each step relies on the one before, and
 * the exit status is judged before a short write.
 */
#include "platform/io/GnuplotPipe.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace {
// SIGPIPE is held off while the script is written: a gnuplot that stops early must not end the
// game with it; the write then fails with EPIPE instead, and its exit status says why.
class NoSigPipe {
public:
  NoSigPipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &saved_);
  }
  ~NoSigPipe() { sigaction(SIGPIPE, &saved_, nullptr); }
  NoSigPipe(const NoSigPipe&) = delete;
  NoSigPipe& operator=(const NoSigPipe&) = delete;

private:
  struct sigaction saved_ {};
};
}  // namespace

bool GnuplotPipe::Run(const std::filesystem::path& folder, std::string_view script, std::string& error) {
  int fds[2];
  // Close-on-exec keeps the child from inheriting the write end, which would stop it ever seeing
  // the end of its input; the dup2 copy on stdin does not carry the flag.
  if (pipe2(fds, O_CLOEXEC) != 0) return error = std::string("no pipe to gnuplot: ") + std::strerror(errno), false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  char name[] = "gnuplot";
  char* argv[] = {name, nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, name, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the child holding the only read end, its exit makes a pending write fail instead of
  // blocking.
  close(fds[0]);
  if (spawned != 0) {
    close(fds[1]);
    error = std::string("gnuplot cannot be started: ") + std::strerror(spawned) +
            (spawned == ENOENT ? " (scripts/install-deps installs it)" : "");
    return false;
  }

  bool written = true;
  {
    // Taken after the spawn, since an ignored signal stays ignored across exec.
    NoSigPipe guard;
    size_t done = 0;
    while (done < script.size()) {
      const ssize_t n = write(fds[1], script.data() + done, script.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        written = false;
        break;
      }
      // A write may be partial: 65536 of 100000 bytes leaves 34464 for the next round.
      done += static_cast<size_t>(n);
    }
    // Ends gnuplot's input; waiting before this would hang both processes.
    close(fds[1]);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return error = std::string("gnuplot was lost: ") + std::strerror(errno), false;
  // A child that could not enter the folder exits with 127 before gnuplot runs.
  if (!WIFEXITED(status)) return error = "gnuplot was stopped by signal " + std::to_string(WTERMSIG(status)), false;
  if (WEXITSTATUS(status) == 127) return error = "gnuplot could not be started in \"" + folder.string() + "\"", false;
  if (WEXITSTATUS(status) != 0) return error = "gnuplot failed (exit " + std::to_string(WEXITSTATUS(status)) + ")", false;
  if (!written) return error = "gnuplot did not read the whole chart", false;
  return true;
}
