#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameRecords.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/audio/ClipRecipeReader.h"
#include "platform/io/BuildSettings.h"
#include "platform/io/DataReader.h"
#include "platform/render/ArtRecipeReader.h"
#include "platform/render/FontCatalog.h"

// Every data file the game ships passes the checks it is read with: a value a range refuses,
// a field written twice or a misspelt key in any of them would stop the game at start.
namespace {
namespace fs = std::filesystem;

fs::path DataRoot() { return fs::path(SG_SOURCE_DIR) / "data"; }

std::vector<fs::path> JsonFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The located parse alone refuses what the plain one lets by (a field written twice, 1e400),
// so every JSON file under data/ goes through it, whoever reads it later.
TEST(ShippedData, EveryJsonFileParsesCleanly) {
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(DataRoot())) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    const std::string relative = fs::relative(entry.path(), DataRoot()).generic_string();
    EXPECT_NO_THROW(DataReader::ReadData(DataRoot(), relative)) << relative;
  }
  EXPECT_GT(files, 0u);
}

TEST(ShippedData, RecordsSettingsSoundsAnimationsAndArtLoad) {
  try {
    const GameRecords records = GameRecords::Load(DataRoot());
    EXPECT_FALSE(records._Arr_LotteryInfo.empty());
    const BuildSettings settings = BuildSettings::Load(DataRoot() / "settings.json", {});
    EXPECT_FALSE(settings.Text("displayName").empty());
    for (const fs::path& file : JsonFiles(DataRoot() / "audio"))
      EXPECT_FALSE(ClipRecipeReader::ReadFile(file).empty()) << file;
    AnimatorLibrary animations;
    animations.Load(DataRoot() / "anim");
    EXPECT_EQ(animations.Count(), JsonFiles(DataRoot() / "anim").size());
    EXPECT_FALSE(ArtRecipeReader::ReadFiles(JsonFiles(DataRoot() / "art"), FontCatalog()).empty());
  } catch (const DataError& e) {
    FAIL() << e.what();
  }
}
}  // namespace
