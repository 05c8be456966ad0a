#include "platform/io/PlatformPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

// A scratch folder per test, where program layouts are laid out by hand.
class PlatformPathsTest : public ::testing::Test {
protected:
  TempDir base_{"paths"};
};

TEST_F(PlatformPathsTest, EachLayoutFindsItsOwnData) {
  struct Case {
    const char* name;
    std::vector<const char*> folders;  // made under base_
    const char* program;               // the program's folder under base_
    const char* expected;              // "" = nothing found
  };
  const Case cases[] = {
      {"build tree", {"build/dev/data"}, "build/dev", "build/dev/data"},
      {"installed", {"prefix/bin", "prefix/share/scratch-game/data"}, "prefix/bin", "prefix/share/scratch-game/data"},
      // A build tree installed into itself still runs its own data first.
      {"both", {"p/bin/data", "p/share/scratch-game/data"}, "p/bin", "p/bin/data"},
      {"neither", {"lonely/bin", "lonely/share/other/data"}, "lonely/bin", ""},
  };
  for (const Case& c : cases) {
    for (const char* f : c.folders) fs::create_directories(base_ / f);
    const auto found = PlatformPaths::FindShippedData(base_ / c.program);
    if (*c.expected == '\0') {
      EXPECT_FALSE(found.has_value()) << c.name << ": found " << found->string();
    } else {
      ASSERT_TRUE(found.has_value()) << c.name;
      EXPECT_TRUE(fs::equivalent(*found, base_ / c.expected)) << c.name << ": found " << found->string();
    }
  }
}

TEST_F(PlatformPathsTest, AFileNamedDataIsNotTheDataFolder) {
  fs::create_directories(base_ / "bin");
  std::ofstream(base_ / "bin" / "data") << "not a folder";
  fs::create_directories(base_ / "share" / "scratch-game" / "data");
  const auto found = PlatformPaths::FindShippedData(base_ / "bin");
  ASSERT_TRUE(found.has_value());
  EXPECT_TRUE(fs::equivalent(*found, base_ / "share" / "scratch-game" / "data"));
}

TEST_F(PlatformPathsTest, MissingDataSaysWhereItLookedInOneLine) {
  fs::create_directories(base_ / "bin");
  try {
    PlatformPaths::ShippedDataDir({}, base_ / "bin");
    FAIL() << "no data folder, yet the game would start";
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    EXPECT_NE(what.find((base_ / "bin" / "data").string()), std::string::npos) << what;
    EXPECT_NE(what.find((base_ / "share" / "scratch-game" / "data").string()), std::string::npos) << what;
    EXPECT_NE(what.find("--assets"), std::string::npos) << what;
  }
}

TEST_F(PlatformPathsTest, AChosenFolderWinsAndMustExist) {
  fs::create_directories(base_ / "bin" / "data");
  fs::create_directories(base_ / "mine");
  EXPECT_EQ(PlatformPaths::ShippedDataDir(base_ / "mine", base_ / "bin"), base_ / "mine");
  try {
    PlatformPaths::ShippedDataDir(base_ / "gone", base_ / "bin");
    FAIL() << "a missing --assets folder was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find((base_ / "gone").string()), std::string::npos) << e.what();
  }
}

// The test program sits beside the game in the build tree, so it finds the same data the game
// does there: the checkout's, through the folder beside the programs rather than a built-in path.
TEST(PlatformPaths, TheBuildTreeFindsTheCheckoutsDataBesideItsPrograms) {
  const fs::path program = PlatformPaths::ProgramDir();
  ASSERT_FALSE(program.empty());
  EXPECT_TRUE(fs::equivalent(program, fs::path(SG_GAME_BINARY).parent_path())) << program;
  const fs::path data = PlatformPaths::ShippedDataDir({});
  EXPECT_TRUE(fs::equivalent(data, fs::path(SG_SOURCE_DIR) / "data")) << data;
  EXPECT_TRUE(fs::equivalent(data.parent_path(), program)) << data;
}

}  // namespace
