#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"

namespace {

class AutoPlayerTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("sg-autoplay-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  int Run(const std::string& script) {
    LaunchOptions o;
    o.headless = true;
    o.dataDir = dir_;
    o.seed = 1;
    std::ostringstream out, err;
    HeadlessRunner runner(o, out, err);
    std::istringstream in(script);
    const int code = runner.Run(in, "t.scn");
    out_ = out.str();
    err_ = err.str();
    return code;
  }
  std::vector<std::string> LinesStartingWith(const std::string& prefix) const {
    std::vector<std::string> lines;
    std::istringstream in(out_);
    for (std::string l; std::getline(in, l);)
      if (l.rfind(prefix, 0) == 0) lines.push_back(l);
    return lines;
  }

  std::filesystem::path dir_;
  std::string out_, err_;
};

TEST_F(AutoPlayerTest, PlaysThroughThePanelAndReportsEachMinute) {
  ASSERT_EQ(Run("launch\n"
                "autoplay 150\n"
                "expect-active TapView/_Arr_Tap[0] 1\n"
                "expect-interactable TapView/_Arr_TapButton[0] 0\n"
                "expect-pref KEY_10 I:8\n"),
            0)
      << err_;
  const std::vector<std::string> lines = LinesStartingWith("autoplay ");
  ASSERT_EQ(lines.size(), 3u) << out_;
  EXPECT_EQ(lines[0].rfind("autoplay 00:01:00 money=", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("autoplay 00:02:00 money=", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("autoplay 00:02:30 money=", 0), 0u) << "the end between two minutes gets its line";
  for (const std::string& l : lines) {
    EXPECT_NE(l.find(" income/s="), std::string::npos) << l;
    EXPECT_NE(l.find(" ticket="), std::string::npos) << l;
    EXPECT_NE(l.find(" level="), std::string::npos) << l;
  }
  // Two and a half minutes of a steady player buy past the first ticket.
  EXPECT_EQ(lines[2].find(" ticket=0 "), std::string::npos) << lines[2];
}

TEST_F(AutoPlayerTest, TheRateScalesTheTaps) {
  // With nothing affordable in the first seconds, every tap scratches: 4 hit points a ticket,
  // the fifth tap pays.
  ASSERT_EQ(Run("launch\nautoplay 1 3\nexpect-state hp 1\n"), 0) << err_;
}

TEST_F(AutoPlayerTest, RefusesWhatItCannotPlay) {
  const struct {
    const char* script;
    const char* error;
  } cases[] = {
      {"autoplay 10\n", "t.scn:1: \"autoplay\" needs a running game"},
      {"launch\nautoplay\n", "t.scn:2: usage: autoplay SECONDS"},
      {"launch\nautoplay -5\n", "t.scn:2: usage: autoplay SECONDS"},
      {"launch\nautoplay 10 0\n", "t.scn:2: usage: autoplay SECONDS"},
      {"launch\nautoplay 10 100\n", "t.scn:2: usage: autoplay SECONDS"},
      {"launch\nautoplay ten\n", "t.scn:2: usage: autoplay SECONDS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Run(c.script), 1);
    EXPECT_EQ(err_.rfind(c.error, 0), 0u) << err_;
  }
}

}  // namespace
