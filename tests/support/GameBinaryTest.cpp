/*
 * Starts the built game through the shell helper and checks that arguments arrive unchanged and
 * that the exit code and output come back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/GameBinary.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(GameBinary, ArgumentsWithSpacesAndQuotesReachTheProgramWhole) {
  const TempDir dir("binary");
  // Unquoted, the shell would split this at the spaces and expand $HOME; prefs.db under this exact
  // path shows it arrived whole.
  const fs::path data = dir / "it's a \"folder\" $HOME";
  std::ofstream(dir / "s.scn") << "launch\nframes 1\n";
  const GameRun run = RunGameBinary(
      {"--headless", "--rooms", "test", "--data-dir", data.string(), "--script", (dir / "s.scn").string()}, dir / "log.txt");
  ASSERT_TRUE(run.exited) << run.output;
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_TRUE(fs::exists(data / "prefs.db")) << run.output;
}

TEST(GameBinary, TheExitCodeAndBothStreamsComeBack) {
  const TempDir dir("binary");
  const GameRun run = RunGameBinary({"--headless", "--rooms", "test", "--data-dir", (dir / "d").string(), "--script",
                                     (dir / "absent.scn").string()},
                                    dir / "log.txt");
  // Checked first because a run that did not exit reports -1, which would also pass as non-zero.
  ASSERT_TRUE(run.exited);
  EXPECT_NE(run.code, 0);
  EXPECT_NE(run.output.find("absent.scn"), std::string::npos) << run.output;
}

}  // namespace
