#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/GameBinary.h"
#include "support/TempDir.h"

// The real program, started headless on a copy of the shipped data with one thing broken: it
// must refuse to start, say so in one line that names the file and the fault, and exit 1.
namespace {
namespace fs = std::filesystem;

class ShippedDataStart : public ::testing::Test {
protected:
  void SetUp() override {
    fs::copy(fs::path(SG_SOURCE_DIR) / "data", base_ / "assets", fs::copy_options::recursive);
    std::ofstream(base_ / "start.scn") << "launch\nexpect-state room 0\n";
  }

  fs::path Table() const { return base_ / "assets" / "lang" / "language.xml"; }

  // Runs the game on `assets`; the exit code, and stdout and stderr together in `output`.
  int Run(const fs::path& assets, std::string& output) {
    const GameRun run = RunGameBinary({"--headless", "--data-dir", (base_ / "save").string(), "--assets", assets.string(),
                                       "--script", (base_ / "start.scn").string()},
                                      base_ / "log.txt");
    output = run.output;
    return run.code;
  }

  TempDir base_{"start"};
};

TEST_F(ShippedDataStart, TheUntouchedCopyStarts) {
  std::string output;
  EXPECT_EQ(Run(base_ / "assets", output), 0) << output;
}

TEST_F(ShippedDataStart, ABrokenLanguageTableStopsTheStartWithOneLine) {
  std::stringstream shipped;
  shipped << std::ifstream(Table()).rdbuf();
  const std::string xml = shipped.str();
  // The Korean language loses its last tab title: the table still reads, but a label would be empty.
  std::string lacking = xml;
  const size_t korean = lacking.find("<lang id=\"Korean\"");
  ASSERT_NE(korean, std::string::npos);
  const size_t tab = lacking.find("<object name=\"TAB_4\">", korean);
  ASSERT_NE(tab, std::string::npos);
  lacking.erase(tab, lacking.find("</object>", tab) + 9 - tab);
  const std::string koreanLine = std::to_string(1 + std::count(xml.begin(), xml.begin() + static_cast<long>(korean), '\n'));

  const struct {
    const char* fault;
    std::string xml;  // "-": no file at all
    std::string expected;
  } cases[] = {
      {"missing", "-", "data/lang/language.xml: cannot open " + Table().string()},
      {"empty", "", "data/lang/language.xml: the file is empty"},
      {"malformed", "<texts>\n<lang id=\"English\">\n<object name=\"M\">x</object>\n</texts>\n",
       "data/lang/language.xml: line 4: Start-end tags mismatch"},
      {"no languages", "<texts/>\n", "data/lang/language.xml: no <lang> element"},
      {"a label without text", lacking,
       "data/lang/language.xml: line " + koreanLine + ": language \"Korean\" has no text for \"TAB_4\""},
  };
  for (const auto& c : cases) {
    fs::remove(Table());
    if (c.xml != "-") std::ofstream(Table(), std::ios::binary) << c.xml;
    std::string output;
    EXPECT_EQ(Run(base_ / "assets", output), 1) << c.fault << ":\n" << output;
    EXPECT_NE(output.find("the game cannot start: " + c.expected), std::string::npos) << c.fault << ":\n" << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << c.fault << ":\n" << output;
  }
}

TEST_F(ShippedDataStart, AMissingDataFolderIsNamedInOneLine) {
  std::string output;
  EXPECT_EQ(Run(base_ / "nowhere", output), 1) << output;
  EXPECT_NE(output.find("--assets " + (base_ / "nowhere").string() + ": there is no such folder"), std::string::npos)
      << output;
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
}

}  // namespace
