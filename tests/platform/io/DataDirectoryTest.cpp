#include "platform/io/DataDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/runtime/Log.h"
#include "support/TempDir.h"

// Every file under `dir`, relative to it, so a stray temporary or an escaped write shows up.
static std::vector<std::string> FilesUnder(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::recursive_directory_iterator(dir)) {
    if (item.is_regular_file()) names.push_back(std::filesystem::relative(item.path(), dir).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The lines the data directory writes to the log while it is alive.
class LogLines final : public LogSink {
public:
  LogLines() : scope_(*this) {}
  void Write(LogLevel, std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;

private:
  ScopedLogSink scope_;
};

class DataDirectoryTest : public ::testing::Test {
protected:
  // The data directory sits two levels below base_, so that the constructor has to create
  // a tree, and escapes land beside it in base_ where the tests can look for them.
  std::filesystem::path RootPath() const { return base_ / "home" / "data"; }

  TempDir base_{"data"};
};

TEST_F(DataDirectoryTest, CreatesItsDirectoryTree) {
  const DataDirectory data(RootPath());
  EXPECT_TRUE(std::filesystem::is_directory(RootPath()));
  EXPECT_EQ(data.Root(), RootPath());
}

TEST_F(DataDirectoryTest, WrittenTextReadsBackUnderItsName) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"savedata.json", "{\"coins\": 12}"},
      {"cloud/savedata.json", "{\"coins\": 7}\n"},
      {"a/b/c/deep.txt", ""},
      {"binary.bin", std::string("\0\x01\xff\r\n", 5)},
      {"large.txt", std::string(1 << 20, 'q')},
  };
  DataDirectory data(RootPath());
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(data.Exists(name));
    ASSERT_TRUE(data.WriteText(name, text));
    EXPECT_TRUE(data.Exists(name));
    EXPECT_EQ(data.ReadText(name), text);
    EXPECT_EQ(data.PathOf(name), RootPath() / name);
    EXPECT_TRUE(std::filesystem::is_regular_file(RootPath() / name));
  }
  // No temporaries stay behind, and nothing else was written.
  EXPECT_EQ(FilesUnder(RootPath()),
            (std::vector<std::string>{"a/b/c/deep.txt", "binary.bin", "cloud/savedata.json", "large.txt",
                                      "savedata.json"}));
}

TEST_F(DataDirectoryTest, WritingAgainReplacesTheWholeFile) {
  DataDirectory data(RootPath());
  ASSERT_TRUE(data.WriteText("savedata.json", "a long first version of the save"));
  ASSERT_TRUE(data.WriteText("savedata.json", "short"));
  EXPECT_EQ(data.ReadText("savedata.json"), "short");
  EXPECT_EQ(FilesUnder(RootPath()), std::vector<std::string>{"savedata.json"});
}

TEST_F(DataDirectoryTest, DeletedFilesAreGone) {
  DataDirectory data(RootPath());
  ASSERT_TRUE(data.WriteText("cloud/savedata.json", "x"));
  ASSERT_TRUE(data.WriteText("savedata.json", "y"));

  EXPECT_TRUE(data.Delete("cloud/savedata.json"));
  EXPECT_FALSE(data.Exists("cloud/savedata.json"));
  EXPECT_EQ(data.ReadText("cloud/savedata.json"), std::nullopt);
  EXPECT_TRUE(data.Delete("cloud/savedata.json")) << "deleting what is already gone succeeds";
  EXPECT_EQ(data.ReadText("savedata.json"), "y") << "only the named file goes";

  LogLines log;
  EXPECT_FALSE(data.Delete("cloud")) << "a directory is not a file to delete";
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(RootPath() / "cloud"));
}

TEST_F(DataDirectoryTest, NamesThatCouldLeaveTheDirectoryAreRefused) {
  DataDirectory data(RootPath());
  ASSERT_TRUE(data.WriteText("cloud/savedata.json", "inside"));
  // Each one would otherwise reach a file beside the data directory, or the directory itself.
  const std::vector<std::string> names = {
      "",
      (base_ / "home" / "escape.txt").string(),
      "../escape.txt",
      "cloud/../../escape.txt",
      "cloud/..",
      "..",
      ".",
      "./",
      "cloud/",
      std::string("cloud\0../escape.txt", 19),
  };
  for (const std::string& name : names) {
    SCOPED_TRACE("name \"" + name + "\"");
    {
      LogLines log;
      EXPECT_FALSE(data.WriteText(name, "escaped"));
      EXPECT_EQ(log.lines.size(), 1u);
    }
    LogLines quiet;  // the refusals below are logged as well; they are not what this checks
    EXPECT_EQ(data.ReadText(name), std::nullopt);
    EXPECT_FALSE(data.Exists(name));
    EXPECT_FALSE(data.Delete(name));
    EXPECT_EQ(data.PathOf(name), std::filesystem::path());
  }
  EXPECT_EQ(FilesUnder(base_), std::vector<std::string>{"home/data/cloud/savedata.json"});
}

// The store lives in the directory, so a root that cannot be a directory stops the game with
// one line naming it (and nothing in the log besides), and leaves the file in its way alone.
TEST_F(DataDirectoryTest, ARootThatCannotBeADirectoryIsRefusedInOneLine) {
  std::filesystem::create_directories(base_);
  std::ofstream(base_ / "file") << "kept";
  const std::vector<std::pair<std::filesystem::path, std::string>> cases = {
      {base_ / "file", "is a file, not a directory"},
      {base_ / "file" / "data", "could not be created"},
  };
  for (const auto& [root, reason] : cases) {
    SCOPED_TRACE(root.string());
    LogLines log;
    try {
      DataDirectory data(root);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("data directory \"" + root.string() + "\" " + reason, 0), 0u) << what;
      EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
    EXPECT_TRUE(log.lines.empty());
  }
  std::ifstream in(base_ / "file");
  std::string content;
  std::getline(in, content);
  EXPECT_EQ(content, "kept");
}
