#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(TempDir, StartsEmptyOverWhatACrashedRunLeftAndIsGoneAfterwards) {
  fs::path where;
  {
    const TempDir first("left");
    where = first.Path();
    std::ofstream(first / "stale.txt") << "from an earlier run";
  }
  EXPECT_FALSE(fs::exists(where));
  // A run that crashed leaves its folder; the next one of the same test starts clean.
  fs::create_directories(where / "deep");
  std::ofstream(where / "deep" / "stale.txt") << "x";
  const TempDir again("left");
  ASSERT_EQ(again.Path(), where);
  EXPECT_TRUE(fs::is_directory(again.Path()));
  EXPECT_TRUE(fs::is_empty(again.Path()));
}

TEST(TempDir, TagsKeepFoldersOfOneTestApart) {
  const TempDir a("one"), b("two");
  EXPECT_NE(a.Path(), b.Path());
  EXPECT_EQ(a.Path().parent_path(), fs::temp_directory_path());
}

class TempDirNames : public ::testing::TestWithParam<int> {};

// A parameterised test's name holds slashes; its folder still sits right in the temporary folder.
TEST_P(TempDirNames, ParameterisedTestsGetOneFolderLevel) {
  const TempDir dir("param");
  EXPECT_EQ(dir.Path().parent_path(), fs::temp_directory_path());
  EXPECT_TRUE(fs::is_directory(dir.Path()));
}

INSTANTIATE_TEST_SUITE_P(Cases, TempDirNames, ::testing::Values(1, 2));

}  // namespace
