#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/ProgressReport.h"
#include "support/ScriptRun.h"
#include "support/TempDir.h"

namespace {

std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string p; std::getline(in, p, by);) parts.push_back(p);
  return parts;
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  for (const std::string& l : Split(text, '\n'))
    if (l.rfind(prefix, 0) == 0) lines.push_back(l);
  return lines;
}

// The last `state` line a run printed.
nlohmann::json LastState(const std::string& out) {
  const std::vector<std::string> states = LinesStartingWith(out, "{");
  return states.empty() ? nlohmann::json() : nlohmann::json::parse(states.back());
}

class AutoplayDaysTest : public ::testing::Test {
protected:
  ScriptResult Run(const std::string& script, bool report = false) {
    LaunchOptions o = HeadlessOptions(dir_ / "data");
    o.seed = 3;
    if (report) o.reportDir = dir_ / "report";
    return RunScript(o, script);
  }
  TempDir dir_{"days"};
};

// On return the offer waits behind its button: the player opens it and takes it as it is. A
// first start with friend 0 owned counts the whole cap, 2.3 a second x 28800 s x 0.1 = 6624.
TEST_F(AutoplayDaysTest, TheOfflineOfferIsTakenOnReturn) {
  const ScriptResult r = Run(
      "clock-set 2026-12-23T10:00:00Z\n"
      "set-pref KEY_30 I 1\n"
      "set-pref KEY_20 I 1\n"  // the tutorial was seen on an earlier start
      "set-pref LuckyCatTime S 283255200\n"  // and the cat caught just now
      "launch\n"
      "expect-active Canvas/_Btn_OfflineIncome 1\n"
      "autoplay 2\n"
      "expect-active Canvas/_Btn_OfflineIncome 0\n"
      "expect-active PopUpVIew_OffLineIncome 0\n"
      "state\n");
  ASSERT_EQ(r.code, 0) << r.err;
  const nlohmann::json state = LastState(r.out);
  EXPECT_GE(state["money"].get<double>() + state["total_spend"].get<double>(), 6624.0) << r.out;
}

// Sessions of play with the game closed between them, on the device clock: 2 minutes of play,
// half an hour away, for 0.05 days (72 minutes) is three sessions (ending at 2, 34 and 66
// minutes; a fourth return would be at 96). Each return finds the offer and takes it.
TEST_F(AutoplayDaysTest, PlaysSessionsSeparatedByTimeAwayAndTakesTheOfferEachTime) {
  const ScriptResult r = Run(
      "clock-set 2026-12-23T10:00:00Z\n"
      "launch\n"
      "autoplay-days 0.05 --session 2 --away 0.5\n"
      "expect-active PopUpVIew_OffLineIncome 0\n"
      "expect-active Canvas/_Btn_OfflineIncome 0\n"
      "state\n");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<std::string> sessions = LinesStartingWith(r.out, "autoplay-days session ");
  ASSERT_EQ(sessions.size(), 3u) << r.out;
  EXPECT_EQ(sessions[0].rfind("autoplay-days session 1 day 1 00:00, 2 min: room=0 money=", 0), 0u) << sessions[0];
  EXPECT_EQ(sessions[1].rfind("autoplay-days session 2 day 1 00:32, 2 min: room=0 money=", 0), 0u) << sessions[1];
  EXPECT_EQ(sessions[2].rfind("autoplay-days session 3 day 1 01:04, 2 min: room=0 money=", 0), 0u) << sessions[2];
  // The wallet at the end of a session is what the player earned and has not spent.
  EXPECT_EQ(sessions[2].find(" money=0 "), std::string::npos) << sessions[2];
  EXPECT_EQ(LinesStartingWith(r.out, "autoplay 0").size(), 6u) << "a line a minute of play";
  const std::vector<std::string> done = LinesStartingWith(r.out, "autoplay-days done: ");
  ASSERT_EQ(done.size(), 1u) << r.out;
  EXPECT_EQ(done[0], "autoplay-days done: 3 sessions, 6 min of play; room 1 not reached; room 2 not reached");
  // Closed and started again: three launches, each clearing the shown notifications.
  EXPECT_EQ(LastState(r.out)["notifications_cleared"], 3) << r.out;
  EXPECT_EQ(LinesStartingWith(r.out, "report: ").size(), 0u) << "no report without --report";
}

TEST_F(AutoplayDaysTest, RefusesWhatItCannotPlay) {
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"autoplay-days", "t.scn:2: usage: autoplay-days DAYS"},
      {"autoplay-days 0", "t.scn:2: usage: autoplay-days DAYS"},
      {"autoplay-days -1", "t.scn:2: usage: autoplay-days DAYS"},
      {"autoplay-days 400", "t.scn:2: usage: autoplay-days DAYS"},
      {"autoplay-days week", "t.scn:2: usage: autoplay-days DAYS"},
      {"autoplay-days 1 --session", "t.scn:2: usage: autoplay-days DAYS"},
      {"autoplay-days 1 --session 0", "t.scn:2: usage: autoplay-days DAYS"},
      {"autoplay-days 1 --session 2000", "t.scn:2: usage: autoplay-days DAYS"},
      {"autoplay-days 1 --away -2", "t.scn:2: usage: autoplay-days DAYS"},
      {"autoplay-days 1 --away", "t.scn:2: usage: autoplay-days DAYS"},
      {"autoplay-days 1 --nights 3", "t.scn:2: usage: autoplay-days DAYS"},
      {"autoplay-days 1 20 5", "t.scn:2: usage: autoplay-days DAYS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ScriptResult r = Run(std::string("launch\n") + c.line + "\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << r.err;
  }
  const ScriptResult before = Run("autoplay-days 1\n");
  EXPECT_EQ(before.err.rfind("t.scn:1: \"autoplay-days\" needs a running game", 0), 0u) << before.err;
}

// With --report: a CSV line a minute of play across every session, and a chart of it.
TEST_F(AutoplayDaysTest, TheReportHasAMinuteALineAndAChart) {
  const ScriptResult r = Run(
      "clock-set 2026-12-23T10:00:00Z\n"
      "launch\n"
      "autoplay-days 0.05 --session 2 --away 0.5\n",
      true);
  ASSERT_EQ(r.code, 0) << r.err;
  std::ifstream csv(dir_ / "report" / ProgressReport::kCsvName);
  ASSERT_TRUE(csv) << r.out;
  std::stringstream text;
  text << csv.rdbuf();
  const std::vector<std::string> lines = Split(text.str(), '\n');
  ASSERT_EQ(lines.size(), 7u) << text.str();
  const std::vector<std::string> header = Split(lines[0], ',');
  const std::vector<std::string> want = {"play_seconds", "day", "session", "room", "money", "income_per_s", "total_mps",
                                         "friends_mps", "ticket", "ticket_level", "friends", "friend_levels", "items",
                                         "gems", "luk", "int", "will", "mood", "pop", "spoon", "upgrades",
                                         "jobs_collected"};
  EXPECT_EQ(header, want);
  // Play time counts on through the sessions; the day column counts the time away too.
  const struct {
    const char* playSeconds;
    int session;
    double dayFrom, dayTo;
  } rows[] = {{"60", 1, 0.0006, 0.0008}, {"120", 1, 0.0013, 0.0015}, {"180", 2, 0.0229, 0.0230},
              {"240", 2, 0.0236, 0.0237}, {"300", 3, 0.0451, 0.0452}, {"360", 3, 0.0458, 0.0459}};
  for (size_t i = 0; i < std::size(rows); ++i) {
    const std::vector<std::string> cells = Split(lines[i + 1], ',');
    ASSERT_EQ(cells.size(), want.size()) << lines[i + 1];
    EXPECT_EQ(cells[0], rows[i].playSeconds) << lines[i + 1];
    EXPECT_EQ(std::stoi(cells[2]), rows[i].session) << lines[i + 1];
    EXPECT_GE(std::stod(cells[1]), rows[i].dayFrom) << lines[i + 1];
    EXPECT_LE(std::stod(cells[1]), rows[i].dayTo) << lines[i + 1];
    EXPECT_EQ(cells[3], "0") << lines[i + 1];
    EXPECT_GT(std::stod(cells[4]) + std::stod(cells[5]), 0.0) << lines[i + 1];
  }
  std::ifstream png(dir_ / "report" / ProgressReport::kChartName, std::ios::binary);
  ASSERT_TRUE(png) << r.out << r.err;
  std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 1000u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(LinesStartingWith(r.out, "report: ").size(), 1u) << r.out;
}

TEST(ProgressReport, TheChartMarksEveryChangeOfRoomAndLeavesEmptyWalletsOffTheLogAxis) {
  ProgressReport report;
  const struct {
    double playSeconds;
    int room;
    double money;
  } rows[] = {{60, 0, 0.0}, {120, 0, 10.0}, {7200, 1, 5e6}, {10800, 1, 1e7}, {36000, 2, 3e12}};
  for (const auto& r : rows) {
    ProgressReport::Row row;
    row.playSeconds = r.playSeconds;
    row.room = r.room;
    row.money = r.money;
    report.Add(row);
  }
  const std::string script = report.ChartScript("A \"quoted\" title`rm -rf x`");
  const std::vector<std::string> lines = Split(script, '\n');
  std::vector<std::string> arrows, labels;
  for (const std::string& l : lines) {
    if (l.rfind("set arrow", 0) == 0) arrows.push_back(l);
    if (l.rfind("set label", 0) == 0) labels.push_back(l);
  }
  ASSERT_EQ(arrows.size(), 2u) << script;
  EXPECT_EQ(arrows[0].rfind("set arrow from 2.0000, graph 0 to 2.0000, graph 1", 0), 0u) << arrows[0];
  EXPECT_EQ(arrows[1].rfind("set arrow from 10.0000, graph 0 to 10.0000, graph 1", 0), 0u) << arrows[1];
  ASSERT_EQ(labels.size(), 2u) << script;
  EXPECT_EQ(labels[0].rfind("set label 'room 1' at 2.0000", 0), 0u) << labels[0];
  EXPECT_EQ(labels[1].rfind("set label 'room 2' at 10.0000", 0), 0u) << labels[1];
  // The empty wallet of the first minute is a gap on the log axis, not a point at zero.
  EXPECT_NE(script.find("\n0.0167 NaN "), std::string::npos) << script;
  EXPECT_NE(script.find("\n0.0333 10 "), std::string::npos) << script;
  // The title is kept to plain text: nothing in it can end the quotes it stands in.
  EXPECT_NE(script.find("title \"A quoted titlerm -rf x\""), std::string::npos) << script;
  EXPECT_EQ(script.find('`'), std::string::npos) << script;
}

TEST(ProgressReport, ChartingNothingOrIntoAFileSaysSo) {
  TempDir dir("report");
  ProgressReport empty;
  std::string error;
  ASSERT_TRUE(empty.Open(dir.Path() / "out", error)) << error;
  EXPECT_FALSE(empty.Finish("t", error));
  EXPECT_EQ(error, "no minute of play to chart");

  std::ofstream(dir.Path() / "file") << "x";
  ProgressReport blocked;
  EXPECT_FALSE(blocked.Open(dir.Path() / "file", error));
  EXPECT_EQ(error.rfind("the report folder \"", 0), 0u) << error;
}

TEST(CommandLine, TheReportGoesWithAHeadlessRun) {
  LaunchOptions o;
  std::string error;
  EXPECT_FALSE(CommandLine::Parse({"--report", "/tmp/r"}, o, error));
  EXPECT_EQ(error, "--report writes what the autoplayer of a headless run played: give it with --headless");
  LaunchOptions h;
  ASSERT_TRUE(CommandLine::Parse({"--headless", "--report", "/tmp/r", "--script", "-"}, h, error)) << error;
  EXPECT_EQ(h.reportDir, "/tmp/r");
  EXPECT_FALSE(CommandLine::Parse({"--headless", "--report", "", "--script", "-"}, h, error));
  EXPECT_EQ(error, "--report takes a folder");
}

}  // namespace
