#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ZoneCase {
  const char* zone;
  bool known;
};
void PrintTo(const ZoneCase& c, std::ostream* os) { *os << '"' << c.zone << '"'; }

class CommandLineZones : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(CommandLineZones, AcceptOnlyZonesOfTheDatabase) {
  const ZoneCase c = GetParam();
  LaunchOptions o;
  std::string error;
  const bool ok = CommandLine::Parse({"--headless", "--tz", c.zone, "--script", "-"}, o, error);
  EXPECT_EQ(ok, c.known) << error;
  if (c.known) {
    EXPECT_EQ(o.timeZone, c.zone);
  } else {
    EXPECT_EQ(error, "unknown time zone \"" + std::string(c.zone) + "\"");
  }
}

INSTANTIATE_TEST_SUITE_P(Names, CommandLineZones,
                         ::testing::Values(ZoneCase{"UTC", true}, ZoneCase{"Asia/Seoul", true},
                                           ZoneCase{"America/New_York", true}, ZoneCase{"Mars/Olympus", false},
                                           ZoneCase{"", false}, ZoneCase{"asia/seoul", false},
                                           ZoneCase{"../../etc/passwd", false}, ZoneCase{"Asia/Seoul ", false}));

TEST(CommandLine, HelpScriptNeedsNoScript) {
  LaunchOptions o;
  std::string error;
  ASSERT_TRUE(CommandLine::Parse({"--headless", "--help-script"}, o, error)) << error;
  EXPECT_TRUE(o.helpScript);
}

// The program itself: what a user sees when it cannot even begin. Each case is exactly one line
// on stderr and a distinct exit code: 2 for an argument the program does not take, 1 for
// something it was pointed at that does not work.
class ProgramStart : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("sg-start-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
  };
  static std::string Quoted(const std::string& s) { return "'" + s + "'"; }
  static std::string Slurp(const std::filesystem::path& p) {
    std::stringstream s;
    s << std::ifstream(p).rdbuf();
    return s.str();
  }
  Outcome Start(const std::string& args, const std::string& input = "") {
    std::ofstream(dir_ / "in.txt") << input;
    const std::string command = Quoted(SG_GAME_BINARY) + " " + args + " < " + Quoted((dir_ / "in.txt").string()) +
                                " > " + Quoted((dir_ / "out.txt").string()) + " 2> " +
                                Quoted((dir_ / "err.txt").string());
    const int status = std::system(command.c_str());
    Outcome o;
    if (WIFEXITED(status)) o.code = WEXITSTATUS(status);
    o.out = Slurp(dir_ / "out.txt");
    o.err = Slurp(dir_ / "err.txt");
    return o;
  }
  std::filesystem::path dir_;
};

TEST_F(ProgramStart, AnUnknownTimeZoneIsABadArgument) {
  const Outcome o = Start("--headless --tz Mars/Olympus --script -", "launch\n");
  EXPECT_EQ(o.code, 2);
  EXPECT_EQ(o.err, "scratch_game: unknown time zone \"Mars/Olympus\"\n");
}

TEST_F(ProgramStart, AnUnknownArgumentIsOneLine) {
  const Outcome o = Start("--fly");
  EXPECT_EQ(o.code, 2);
  EXPECT_EQ(o.err, "scratch_game: unknown argument \"--fly\"\n");
}

TEST_F(ProgramStart, AScriptThatIsADirectoryFails) {
  std::filesystem::create_directories(dir_ / "scenarios");
  const Outcome o = Start("--headless --data-dir " + Quoted((dir_ / "data").string()) + " --script " +
                          Quoted((dir_ / "scenarios").string()));
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.err, "scratch_game: the script \"" + (dir_ / "scenarios").string() + "\" is a directory, not a file\n");
  EXPECT_EQ(o.out, "");
}

TEST_F(ProgramStart, AMissingScriptFails) {
  const Outcome o = Start("--headless --script " + Quoted((dir_ / "nothing.scn").string()));
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.err, "scratch_game: cannot read the script \"" + (dir_ / "nothing.scn").string() + "\"\n");
}

// A data directory that is a file, or that sits below a file, cannot hold the player's store:
// one line says so, naming it.
TEST_F(ProgramStart, ADataDirectoryThatIsAFileIsOneLine) {
  std::ofstream(dir_ / "file") << "not a directory";
  for (const std::filesystem::path& data : {dir_ / "file", dir_ / "file" / "below"}) {
    SCOPED_TRACE(data.string());
    const Outcome o = Start("--headless --data-dir " + Quoted(data.string()) + " --script -", "launch\n");
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_EQ(o.err.rfind("<stdin>:1: the game cannot start: data directory \"" + data.string() + "\"", 0), 0u) << o.err;
  }
  EXPECT_EQ(Slurp(dir_ / "file"), "not a directory");
}

TEST_F(ProgramStart, HelpScriptListsTheCommands) {
  const Outcome o = Start("--help-script");
  EXPECT_EQ(o.code, 0);
  EXPECT_NE(o.out.find("\n  expect-log TEXT "), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("\n  key "), std::string::npos) << o.out;
  EXPECT_EQ(o.err, "");
}

}  // namespace
