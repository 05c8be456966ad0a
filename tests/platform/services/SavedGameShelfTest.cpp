#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/services/FolderCloudStorage.h"
#include "platform/services/SavedGameShelf.h"
#include "support/TempDir.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// A damaged description (a sync client's half-copied file, say) must not cost the game: the
// bytes still read, and the next commit writes a whole description again.
TEST(SavedGameShelf, ADamagedDescriptionKeepsTheBytes) {
  TempDir dir{"shelf-damaged"};
  SavedGameShelf shelf(std::make_unique<FolderCloudStorage>(dir.Path()));
  SavedGameMetadata g;
  ASSERT_TRUE(shelf.Open("savedata.json", g));
  ASSERT_TRUE(shelf.Commit(g, {"first", 100, {}}, Bytes("the progress")));
  std::ofstream(dir / "savedata.json.meta.json") << "{\"description\": \"fir";
  SavedGameMetadata again;
  ASSERT_TRUE(shelf.Open("savedata.json", again));
  std::vector<uint8_t> read;
  ASSERT_TRUE(shelf.Read(again, read));
  EXPECT_EQ(read, Bytes("the progress"));
  ASSERT_TRUE(shelf.Commit(again, {"second", 5, {}}, Bytes("newer")));
  ASSERT_TRUE(shelf.Open("savedata.json", again));
  EXPECT_EQ(again.description, "second");
  EXPECT_GE(again.revision, 1u);
}

// Only plain file names reach the folder: nothing can climb out of it or hide a file in it.
TEST(SavedGameShelf, RefusesNamesThatAreNotPlainFileNames) {
  TempDir dir{"shelf-names"};
  SavedGameShelf shelf(std::make_unique<FolderCloudStorage>(dir / "cloud"));
  for (const char* name : {"../prefs.db", "a/b", ".hidden", "", "name with blank", "semi;colon"}) {
    SavedGameMetadata g;
    EXPECT_FALSE(shelf.Open(name, g)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db.meta.json"));
}

// A commit needs an open first; metadata made up by hand is refused.
TEST(SavedGameShelf, CommitsOnlyWhatWasOpened) {
  TempDir dir{"shelf-open"};
  SavedGameShelf shelf(std::make_unique<FolderCloudStorage>(dir.Path()));
  SavedGameMetadata madeUp;
  madeUp.name = "savedata.json";
  EXPECT_FALSE(shelf.Commit(madeUp, {"x", 1, {}}, Bytes("x")));
  EXPECT_FALSE(std::filesystem::exists(dir / "savedata.json"));
}

}  // namespace
