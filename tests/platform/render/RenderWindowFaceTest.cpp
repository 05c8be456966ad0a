#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
