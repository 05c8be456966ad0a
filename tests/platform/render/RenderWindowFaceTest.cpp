#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// The game in a real window on a virtual X display: it draws for two seconds of frames, is closed
// the way a player closes it, and must end cleanly with the player's store written.
TEST(RenderWindowFace, RunsInAWindowAndQuitsCleanlyWhenClosed) {
  const std::filesystem::path xvfb = "/usr/bin/xvfb-run";
  if (!std::filesystem::exists(xvfb)) GTEST_SKIP() << "xvfb-run is not installed";
  // A folder of this run's own: two checkouts testing at once must not wipe each other's store.
  const auto dir = std::filesystem::temp_directory_path() / ("sg-window-face-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto log = dir / "log.txt";
  // The time-out only guards against a hang; the game closes itself after its frames. In
  // sanitizer builds the display libraries (D-Bus, the GL driver) keep a few allocations past
  // exit that are none of ours; the in-process render tests check our own memory.
  const std::string command = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 60 " + xvfb.string() +
                              " -a -s '-screen 0 800x1400x24' " + Quoted(SG_GAME_BINARY) + " --data-dir " +
                              Quoted(dir / "data") + " --rooms test --quit-after-frames 120 > " + Quoted(log) +
                              " 2>&1";
  const int status = std::system(command.c_str());
  std::stringstream output;
  output << std::ifstream(log).rdbuf();
  ASSERT_TRUE(WIFEXITED(status)) << output.str();
  EXPECT_EQ(WEXITSTATUS(status), 0) << output.str();
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.db")) << output.str();
  std::filesystem::remove_all(dir);
}

}  // namespace
