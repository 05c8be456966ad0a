#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/HeadlessRunner.h"

namespace {

struct RunResult {
  int code;
  std::string out;
  std::string err;
};

class HeadlessRunnerTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("sg-runner-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  RunResult Run(const std::string& script) {
    LaunchOptions o;
    o.headless = true;
    o.dataDir = dir_;
    o.roomSet = "test";
    std::ostringstream out, err;
    HeadlessRunner runner(o, out, err);
    std::istringstream in(script);
    const int code = runner.Run(in, "t.scn");
    return {code, out.str(), err.str()};
  }
  std::filesystem::path dir_;
};

struct ErrorCase {
  const char* script;
  const char* message;  // expected start of the error, after "t.scn:LINE: "
  int line;
};

// Shown in test names, so they stay the same from one run to the next.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << "line " << c.line << ": " << c.message; }

class HeadlessRunnerErrors : public HeadlessRunnerTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(HeadlessRunnerErrors, StopTheRunNamingTheLine) {
  const ErrorCase c = GetParam();
  const RunResult r = Run(c.script);
  EXPECT_EQ(r.code, 1);
  const std::string prefix = "t.scn:" + std::to_string(c.line) + ": " + c.message;
  EXPECT_EQ(r.err.substr(0, prefix.size()), prefix) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HeadlessRunnerErrors,
    ::testing::Values(ErrorCase{"launch\nfly away\n", "unknown command \"fly\"", 2},
                      ErrorCase{"# comment\n\nframes 3\n", "\"frames\" needs a running game", 3},
                      ErrorCase{"launch\ntap NoSuchThing\n", "no object at NoSuchThing", 2},
                      ErrorCase{"launch\nexpect _Text_Counter taps=9\n",
                                "expected _Text_Counter to show \"taps=9\", it shows \"taps=0\"", 2},
                      ErrorCase{"launch\nexpect-active HiddenButton 1\n", "expected HiddenButton active=1", 2},
                      ErrorCase{"launch\nexpect-interactable DisabledButton 1\n",
                                "expected DisabledButton interactable=1", 2},
                      ErrorCase{"expect-pref nothing 3\n", "expected nothing = 3, found <absent>", 1},
                      ErrorCase{"set-pref k X 1\n", "the kind must be I, F or S", 1},
                      ErrorCase{"set-pref k I 1.5\n", "not a 32-bit integer", 1},
                      ErrorCase{"clock-set yesterday\n", "not a date and time", 1},
                      ErrorCase{"launch\nframes -2\n", "usage: frames N", 2},
                      ErrorCase{"launch\nclock 5\n", "usage: clock +SECONDS", 2},
                      ErrorCase{"launch\nlaunch\n", "the game is already running", 2},
                      ErrorCase{"launch\ndrag NoSuchList 0 -100\n", "no object at NoSuchList", 2},
                      ErrorCase{"launch\nwheel NoSuchList 1\n", "no object at NoSuchList", 2},
                      ErrorCase{"launch\ndrag ScrollList 0\n", "usage: drag PATH DX DY [FRAMES]", 2},
                      ErrorCase{"launch\ndrag ScrollList 0 -100 0\n", "usage: drag PATH DX DY [FRAMES]", 2},
                      ErrorCase{"launch\nwheel ScrollList up\n", "usage: wheel PATH STEPS", 2},
                      ErrorCase{"drag ScrollList 0 -100\n", "\"drag\" needs a running game", 1}));

TEST_F(HeadlessRunnerTest, PrintAndPrefsWriteOneLineEach) {
  const RunResult r = Run(
      "set-pref b S hello world\n"
      "set-pref a F 0.25\n"
      "launch\n"
      "print CountButton\n"
      "print HiddenButton\n"
      "pref a\n"
      "pref missing\n"
      "prefs\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "CountButton active=1 text=\"Count\" interactable=1\n"
            "HiddenButton active=0 text=\"Hidden\" interactable=1\n"
            "a=F:0.25\n"
            "missing=<absent>\n"
            "a=F:0.25\n"
            "b=S:hello world\n");
}

TEST_F(HeadlessRunnerTest, WaitRunsGameSecondsAndFramesWhileTimeStandsStill) {
  const RunResult r = Run(
      "launch\n"
      "wait 2\n"
      "pause on\n"
      "wait 1\n"
      "pause off\n"
      "tap CountButton\n"
      "expect _Text_Counter taps=1 Pp\n");
  EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(HeadlessRunnerTest, ABrokenStoreStopsTheLaunchWithOneClearLine) {
  std::filesystem::create_directories(dir_);
  {
    std::ofstream f(dir_ / "prefs.db");
    f << "this is not a database, just some words the player typed by accident";
  }
  const RunResult r = Run("launch\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("t.scn:1: the game cannot start:"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find((dir_ / "prefs.db").string()), std::string::npos) << r.err;
  std::ifstream f(dir_ / "prefs.db");
  std::string content((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "this is not a database, just some words the player typed by accident");
}

}  // namespace
