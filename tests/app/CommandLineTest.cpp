/*
 * Checks what the program does with its arguments, on two levels. Calls to CommandLine::Parse stay
 * inside the test process and look at the filled LaunchOptions or the error text, while runs of
 * the game binary look at the exit code and the output. The two meet in the unknown time zone: the
 * program shows the parser's message behind "scratch_game: " and exits 2. Scripts and paths for
 * the program runs live in the fixture's temporary directory.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameBinary.h"
#include "support/TempDir.h"

namespace {

struct ZoneCase {
  const char* zone;
  bool known;
};
// gtest picks this up by argument lookup; without it a case is shown as raw bytes, pointer
// included. The quotes make the empty zone and the one ending in a blank readable.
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

// Names must match exactly: another letter case, a trailing blank, the empty name and a path
// climbing out with ".." get the same message as a zone that does not exist.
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

// One LaunchOptions goes through all the calls, so "gpu" must replace the "software" left by the
// call before. The default is read first, while no call has touched it.
TEST(CommandLine, TakesTheWaysTheWindowDraws) {
  LaunchOptions o;
  std::string error;
  EXPECT_EQ(o.renderer, RendererChoice::Kind::Auto);
  ASSERT_TRUE(CommandLine::Parse({"--renderer", "software"}, o, error)) << error;
  EXPECT_EQ(o.renderer, RendererChoice::Kind::Software);
  ASSERT_TRUE(CommandLine::Parse({"--renderer", "gpu"}, o, error)) << error;
  EXPECT_EQ(o.renderer, RendererChoice::Kind::Gpu);
  EXPECT_FALSE(CommandLine::Parse({"--renderer", "vulkan"}, o, error));
  EXPECT_EQ(error, "--renderer takes auto, gpu or software, not \"vulkan\"");
}

// The program itself: what a user sees when it cannot even begin. Each case is exactly one line
// and a distinct exit code: 2 for an argument the program does not take, 1 for something it was
// pointed at that does not work.
class ProgramStart : public ::testing::Test {
protected:
  GameRun Start(const std::vector<std::string>& args) { return RunGameBinary(args, dir_ / "log.txt"); }
  // A script file holding `text`.
  std::string Script(const std::string& text) {
    // The unnamed stream dies at the end of this statement, which flushes and closes the file
    // before the game reads it. A second call in one test replaces the first script.
    std::ofstream(dir_ / "t.scn") << text;
    return (dir_ / "t.scn").string();
  }
  static std::string Slurp(const std::filesystem::path& p) {
    std::stringstream s;
    s << std::ifstream(p).rdbuf();
    return s.str();
  }
  TempDir dir_{"start"};
};

TEST_F(ProgramStart, AnUnknownTimeZoneIsABadArgument) {
  const GameRun r = Start({"--headless", "--tz", "Mars/Olympus", "--script", Script("launch\n")});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.output, "scratch_game: unknown time zone \"Mars/Olympus\"\n");
}

TEST_F(ProgramStart, AnUnknownArgumentIsOneLine) {
  const GameRun r = Start({"--fly"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.output, "scratch_game: unknown argument \"--fly\"\n");
}

TEST_F(ProgramStart, AScriptThatIsADirectoryFails) {
  std::filesystem::create_directories(dir_ / "scenarios");
  const GameRun r = Start({"--headless", "--data-dir", (dir_ / "data").string(), "--script", (dir_ / "scenarios").string()});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.output, "scratch_game: the script \"" + (dir_ / "scenarios").string() + "\" is a directory, not a file\n");
}

TEST_F(ProgramStart, AMissingScriptFails) {
  const GameRun r = Start({"--headless", "--script", (dir_ / "nothing.scn").string()});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.output, "scratch_game: cannot read the script \"" + (dir_ / "nothing.scn").string() + "\"\n");
}

// A data directory that is a file, or that sits below a file, cannot hold the player's store:
// one line says so, naming it.
TEST_F(ProgramStart, ADataDirectoryThatIsAFileIsOneLine) {
  std::ofstream(dir_ / "file") << "not a directory";
  const std::string script = Script("launch\n");
  for (const std::filesystem::path& data : {dir_ / "file", dir_ / "file" / "below"}) {
    SCOPED_TRACE(data.string());
    const GameRun r = Start({"--headless", "--data-dir", data.string(), "--script", script});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    // rfind from position 0 can match only at the start, so this is a prefix test; the reason that
    // follows the path is left open.
    EXPECT_EQ(r.output.rfind(script + ":1: the game cannot start: data directory \"" + data.string() + "\"", 0), 0u)
        << r.output;
  }
  // The refused starts must leave the player's file as it was.
  EXPECT_EQ(Slurp(dir_ / "file"), "not a directory");
}

TEST_F(ProgramStart, HelpScriptListsTheCommands) {
  const GameRun r = Start({"--help-script"});
  EXPECT_EQ(r.code, 0);
  // The line break and two blanks tie the match to the start of a row, so a mention of the command
  // inside another row's text does not count.
  EXPECT_NE(r.output.find("\n  expect-log TEXT "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\n  key "), std::string::npos) << r.output;
}

}  // namespace
