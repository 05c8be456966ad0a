#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/GameBinary.h"
#include "support/TempDir.h"

namespace {

// The game in a real window on a virtual X display: it draws for two seconds of frames, is closed
// the way a player closes it, and must end cleanly with the player's store written.
TEST(RenderWindowFace, RunsInAWindowAndQuitsCleanlyWhenClosed) {
  if (!std::filesystem::exists(kXvfbRun)) GTEST_SKIP() << "xvfb-run is not installed";
  // A folder of this run's own: two checkouts testing at once must not wipe each other's store.
  const TempDir dir("window-face");
  // The game closes itself after its frames.
  const GameRun run =
      RunGameInWindow({"--data-dir", (dir / "data").string(), "--rooms", "test", "--quit-after-frames", "120"}, dir / "log.txt");
  ASSERT_TRUE(run.exited) << run.output;
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.db")) << run.output;
}

// Either way of drawing the window runs and ends cleanly, whatever `auto` picks on this machine.
TEST(RenderWindowFace, DrawsThroughTheGpuRendererAndInSoftware) {
  if (!std::filesystem::exists(kXvfbRun)) GTEST_SKIP() << "xvfb-run is not installed";
  for (const char* way : {"gpu", "software"}) {
    SCOPED_TRACE(way);
    const TempDir dir(std::string("window-") + way);
    const GameRun run = RunGameInWindow(
        {"--data-dir", (dir / "data").string(), "--rooms", "test", "--renderer", way, "--quit-after-frames", "30"}, dir / "log.txt");
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.code, 0) << run.output;
  }
}

// The first window paints the sprites and leaves them in the cache folder it is given (never the
// user's own), whole and under its final name; the next window starts from them.
TEST(RenderWindowFace, LeavesThePaintedSpritesInTheCacheFolderForTheNextStart) {
  if (!std::filesystem::exists(kXvfbRun)) GTEST_SKIP() << "xvfb-run is not installed";
  const TempDir dir("window-cache");
  const std::vector<std::string> args = {"--data-dir", (dir / "data").string(), "--rooms", "test", "--quit-after-frames", "2"};
  const GameRun first = RunGameInWindow(args, dir / "log.txt");
  ASSERT_EQ(first.code, 0) << first.output;
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir / "cache" / "scratch-game")) names.push_back(e.path().filename().string());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].rfind("sprites-", 0), 0u) << names[0];
  const auto written = std::filesystem::last_write_time(dir / "cache" / "scratch-game" / names[0]);
  const GameRun second = RunGameInWindow(args, dir / "log2.txt");
  ASSERT_EQ(second.code, 0) << second.output;
  // Read, not written again.
  EXPECT_EQ(std::filesystem::last_write_time(dir / "cache" / "scratch-game" / names[0]), written);
}

}  // namespace
