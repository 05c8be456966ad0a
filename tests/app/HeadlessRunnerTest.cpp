/*
 * Feeds short text scripts to the headless runner and checks the exit code, what it wrote to its
 * two streams and what is left in the preference store. Most tests go through the fixture, which
 * points each run at a directory of its own and hands back the code and both texts together. Two
 * parameterized suites cover script errors and comment stripping, one table row per case. Tests
 * that log around a run, or look at the simulated device afterwards, build the runner themselves
 * because they need it before or after the script. Others compare the README and the help text
 * with the runner's command table, so adding a command means updating those as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "platform/runtime/Log.h"
#include "platform/store/PreferenceStore.h"
#include "support/ScriptRun.h"
#include "support/TempDir.h"

namespace {

using RunResult = ScriptResult;

// gtest builds a new fixture for each test, so runs within one test share dir_ and the prefs.db in
// it, while separate tests do not.
class HeadlessRunnerTest : public ::testing::Test {
protected:
  LaunchOptions Options(const std::string& rooms = "test") const { return HeadlessOptions(dir_, rooms); }
  RunResult Run(const std::string& script, const std::string& rooms = "test") { return RunScript(Options(rooms), script); }
  // The string stored under `key` once the run is over.
  std::string Stored(const std::string& key) {
    auto store = PreferenceStore::Open(dir_ / "prefs.db");
    return store->GetString(key, "<absent>");
  }
  TempDir dir_{"runner"};
};

struct ErrorCase {
  const char* script;
  const char* message;  // expected start of the error, after "t.scn:LINE: "
  int line;
};

// Shown in test names, so they stay the same from one run to the next.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << "line " << c.line << ": " << c.message; }

class HeadlessRunnerErrors : public HeadlessRunnerTest, public ::testing::WithParamInterface<ErrorCase> {};

// A case passes when the run ends with code 1 and its error text begins with the expected prefix.
// For "launch\nfly away\n" that prefix is: t.scn:2: unknown command "fly". Text after the prefix
// is left unchecked, which is why the row for a bare "key" can stop right after "usage: key ".
TEST_P(HeadlessRunnerErrors, StopTheRunNamingTheLine) {
  const ErrorCase c = GetParam();
  const RunResult r = Run(c.script);
  EXPECT_EQ(r.code, 1);
  const std::string prefix = "t.scn:" + std::to_string(c.line) + ": " + c.message;
  // substr shortens the count when the error is shorter than the prefix, so an empty error fails
  // the comparison instead of throwing.
  EXPECT_EQ(r.err.substr(0, prefix.size()), prefix) << r.err;
}

// The last rows tie errors to comment stripping: "expect-log   # nothing to look for" is left
// without an argument and gets the usage line, and "taps=1 # one tap?" is quoted in the error as
// "taps=1" alone.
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
                      ErrorCase{"drag ScrollList 0 -100\n", "\"drag\" needs a running game", 1},
                      ErrorCase{"key space\n", "\"key\" needs a running game", 1},
                      ErrorCase{"launch\nkey enter\n", "unknown key \"enter\"", 2},
                      ErrorCase{"launch\nkey\n", "usage: key ", 2},
                      ErrorCase{"expect-log   # nothing to look for\n", "usage: expect-log TEXT", 1},
                      ErrorCase{"launch  # go\nfly  # away\n", "unknown command \"fly\"", 2},
                      ErrorCase{"launch\nexpect _Text_Counter taps=1 # one tap?\n",
                                "expected _Text_Counter to show \"taps=1\", it shows \"taps=0\"", 2}));

// b is stored before a, yet prefs lists a first, so the listing does not follow the order of
// writing. Asking pref for a missing key prints <absent> and lets the run go on, whereas
// expect-pref on a missing key ends it. HiddenButton shows that active and interactable are
// reported independently.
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

// `prefs` and `pref` show a string the way `print` shows a label: one entry is one line, and
// what they show can be pasted back into a script.
TEST_F(HeadlessRunnerTest, StoredStringsAreShownEscapedAndReadBack) {
  // Two layers of escaping meet here: the C++ literal \\n is \n in the script, which the runner
  // turns into a real line break before storing it. In the same way \\# becomes \# in the script
  // and # in the store.
  const RunResult r = Run(
      "set-pref note S two\\nlines with a \\\"quote\\\" and a \\\\ and \\#7\n"
      "prefs\n"
      "pref note\n"
      "expect-pref note S:two\\nlines with a \\\"quote\\\" and a \\\\ and \\#7\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Stored("note"), "two\nlines with a \"quote\" and a \\ and #7");
  const std::string shown = "note=S:two\\nlines with a \\\"quote\\\" and a \\\\ and \\#7\n";
  // prefs and pref print the same line for the only key, hence the text twice; the passing
  // expect-pref adds nothing to the output.
  EXPECT_EQ(r.out, shown + shown);
}

struct CommentCase {
  const char* line;    // set-pref k S <line>
  const char* stored;  // what reaches the store
};
void PrintTo(const CommentCase& c, std::ostream* os) { *os << c.line; }

class HeadlessRunnerComments : public HeadlessRunnerTest, public ::testing::WithParamInterface<CommentCase> {};

TEST_P(HeadlessRunnerComments, EndAtAHashAfterABlank) {
  const CommentCase c = GetParam();
  // The two leading comment lines, one of them indented, must be skipped as well: read as commands
  // they would end the run before set-pref.
  const RunResult r = Run("# a script\n   # an indented note\nset-pref k S " + std::string(c.line) + "\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Stored("k"), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Lines, HeadlessRunnerComments,
                         ::testing::Values(CommentCase{"plain", "plain"},
                                           CommentCase{"plain   # the blanks before go too", "plain"},
                                           CommentCase{"plain\t# after a tab", "plain"},
                                           CommentCase{"two words # and a note", "two words"},
                                           CommentCase{"item#2 # a hash inside a word stays", "item#2"},
                                           CommentCase{"No. \\#1", "No. #1"},
                                           CommentCase{"\\# first", "# first"},
                                           CommentCase{"a \\#b # c", "a #b"},
                                           CommentCase{"back\\\\#slash", "back\\#slash"},
                                           CommentCase{"end\\\\ # note", "end\\"}));

// The example the README gives runs as it is written there, flags and all: its command names the
// example script of docs/examples, whose text the README shows in full.
TEST_F(HeadlessRunnerTest, TheReadmeExampleRunsAsWritten) {
  const auto read = [](const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    // Reading through rdbuf leaves the state of file itself alone, so this tests whether the file
    // opened; a missing file gives an empty string, which the callers assert against.
    return file ? text.str() : std::string();
  };
  const std::string all = read(std::filesystem::path(SG_SOURCE_DIR) / "README.md");
  ASSERT_FALSE(all.empty()) << "README.md not found";
  const std::string scriptFlag = "--script docs/examples/first.scn";
  const size_t at = all.find(scriptFlag);
  ASSERT_NE(at, std::string::npos) << "the README has no example command";
  // When the command is on the first line, rfind returns npos and adding 1 wraps to 0, the start
  // of the text.
  const size_t lineStart = all.rfind('\n', at) + 1;
  const std::string command = all.substr(lineStart, all.find('\n', at) - lineStart);
  EXPECT_NE(command.find("--headless"), std::string::npos) << command;
  const std::string script = read(std::filesystem::path(SG_SOURCE_DIR) / "docs/examples/first.scn");
  ASSERT_FALSE(script.empty()) << "docs/examples/first.scn not found";
  // The script must end with a line break of its own, or the closing fence would not match at the
  // start of a line.
  EXPECT_NE(all.find("```scn\n" + script + "```\n"), std::string::npos) << "the README shows another script";

  LaunchOptions o = Options("game");
  const size_t seed = command.find("--seed ");
  ASSERT_NE(seed, std::string::npos) << command;
  // 7 is the length of "--seed ". stoull stops at the first character that is not a digit, so
  // flags after the number do no harm, but it throws if no number follows.
  o.seed = std::stoull(command.substr(seed + 7));
  std::ostringstream out, err;
  HeadlessRunner runner(o, out, err);
  std::istringstream in(script);
  EXPECT_EQ(runner.Run(in, "README.md"), 0) << err.str() << "\n" << script;
}

// The command list of the README and the runner's table name the same commands, in the same order.
TEST(HeadlessRunnerReadme, ListsEveryCommandOfTheTable) {
  std::ifstream readme(std::filesystem::path(SG_SOURCE_DIR) / "README.md");
  ASSERT_TRUE(readme) << "README.md not found";
  std::vector<std::string> listed;
  std::string line;
  bool inList = false;
  while (std::getline(readme, line)) {
    // Any line starting with # switches the list on or off, so a subheading or another # line
    // inside the section would end it early.
    if (line.rfind("#", 0) == 0) inList = line == "### Script commands";
    if (!inList || line.rfind("- `", 0) != 0) continue;
    // Takes the text between the backticks, then its first word: for "- `frames N`" the closing
    // backtick is at 11, the form is the 8 characters "frames N" and the name is "frames".
    const std::string form = line.substr(3, line.find('`', 3) - 3);
    listed.push_back(form.substr(0, form.find(' ')));
  }
  const std::vector<std::string_view> names = HeadlessRunner::CommandNames();
  EXPECT_EQ(listed, std::vector<std::string>(names.begin(), names.end()));
}

TEST(HeadlessRunnerHelp, ShowsEveryCommandWithItsArguments) {
  const std::string help = HeadlessRunner::ScriptHelp();
  // The line break and indent before the name and the space after it keep "pref" from being found
  // inside "prefs" or "expect-pref".
  for (std::string_view name : HeadlessRunner::CommandNames())
    EXPECT_NE(help.find("\n  " + std::string(name) + " "), std::string::npos) << name;
  EXPECT_NE(help.find("set-pref KEY I|F|S VALUE"), std::string::npos) << help;
}

// Every log line reaches the terminal from Info up while the runner captures it, and expect-log
// finds each line once: a second expect-log looks only at what came after the first.
TEST_F(HeadlessRunnerTest, ExpectLogLooksAtTheLinesSinceTheLastOne) {
  std::ostringstream out, err;
  {
    // The warning below comes before Run and is still expected in err, so capture begins when the
    // runner is constructed. The inner block destroys the runner, and the warning logged after it
    // must not reach err.
    HeadlessRunner runner(Options(), out, err);
    Log::Warning("the cellar is flooded");
    Log::Debug("a quiet note");
    std::istringstream in(
        "expect-log cellar is flooded\n"
        "launch\n"
        "key f11\n"
        "expect-log full screen on\n"
        "key f11\n"
        "expect-log full screen off\n"
        "expect-log quiet note\n");
    EXPECT_EQ(runner.Run(in, "t.scn"), 1);
  }
  Log::Warning("after the run");
  // The full screen lines satisfy expect-log yet are absent here, so expect-log searches more than
  // err shows.
  EXPECT_EQ(err.str(),
            "the cellar is flooded\n"
            "t.scn:7: no log line since the last expect-log contains \"quiet note\" (none was written)\n");
}

TEST_F(HeadlessRunnerTest, ExpectLogNamesTheLastLineWhenNoneMatches) {
  std::ostringstream out, err;
  HeadlessRunner runner(Options(), out, err);
  Log::Info("one");
  Log::Info("two \"quoted\"");
  std::istringstream in("expect-log three\n");
  EXPECT_EQ(runner.Run(in, "t.scn"), 1);
  EXPECT_NE(err.str().find("t.scn:1: no log line since the last expect-log contains \"three\" (2 written, the last: "
                           "\"two \\\"quoted\\\"\")"),
            std::string::npos)
      << err.str();
}

// The scripted game services belong to the run: what the game reported before a restart is
// still on record after it, and the relaunched game reports into the same services.
TEST_F(HeadlessRunnerTest, TheScriptedServicesOutliveARestart) {
  std::ostringstream out, err;
  HeadlessRunner runner(Options("game"), out, err);
  std::istringstream in(
      "set-pref KEY_20 I 1\n"  // the tutorial was seen: the taps reach the ticket
      "launch\n"
      "tap ScratchButton 5\n"
      "restart\n"
      "frames 2\n");
  ASSERT_EQ(runner.Run(in, "t.scn"), 0) << err.str();
  const auto& reports = runner.GetDevice().gameServices.Achievements();
  // Zero would mean the restart lost the earlier reports, two that the relaunched game reported
  // the same payout again; the two frames after the restart give it a chance to.
  const auto done = std::count_if(reports.begin(), reports.end(), [](const auto& r) { return r.id.find("SCRATCH_DONE") != std::string::npos; });
  EXPECT_EQ(done, 1) << "the first payout reports once; after the restart it is stored as done";
}

// A wait that counted only game time would never finish under "pause on". The tap at the end shows
// that the game still responds once the pause is lifted.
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
    // The inner block closes the stream, so the text is on disk before the launch tries to open it
    // as a store.
    std::ofstream f(dir_ / "prefs.db");
    f << "this is not a database, just some words the player typed by accident";
  }
  const RunResult r = Run("launch\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("t.scn:1: the game cannot start:"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find((dir_ / "prefs.db").string()), std::string::npos) << r.err;
  std::ifstream f(dir_ / "prefs.db");
  std::string content((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // A failed launch must leave the player's file as it was, neither emptied nor replaced by a new
  // store.
  EXPECT_EQ(content, "this is not a database, just some words the player typed by accident");
}

}  // namespace
