#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/io/DataDirectory.h"
#include "platform/runtime/Log.h"
#include "platform/services/SystemdNotifications.h"
#include "platform/time/SimulatedClock.h"
#include "support/TempDir.h"

// The desktop reminders, against stand-ins for systemd-run, systemctl and notify-send that only
// write down how they were called: nothing is ever scheduled on the machine running the tests.
namespace {
namespace fs = std::filesystem;

class Warnings final : public LogSink {
public:
  void Write(LogLevel level, std::string_view line) override {
    if (level >= LogLevel::Warning) lines.emplace_back(line);
  }
  std::vector<std::string> lines;
};

class SystemdNotificationsTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    oldPath_ = path ? std::optional<std::string>(path) : std::nullopt;
    // Only the stand-ins can be found: a test that went wrong still reaches no real timer.
    setenv("PATH", (dir_ / "bin").c_str(), 1);
    fs::create_directories(dir_ / "bin");
    WriteTools(true);
    clock_.Set(DeviceClock::TimePoint(std::chrono::seconds(1'700'000'000)));
  }
  void TearDown() override {
    if (oldPath_) setenv("PATH", oldPath_->c_str(), 1);
    else unsetenv("PATH");
  }
  // Each tool writes its name and its arguments, one bracketed argument each, to calls.log;
  // systemctl's show-environment answers whether there is a user session.
  void WriteTools(bool userSession) {
    for (const char* tool : {"systemd-run", "systemctl", "notify-send"}) {
      const fs::path file = dir_ / "bin" / tool;
      std::ofstream out(file);
      out << "#!/bin/sh\n"
          << "{ printf '%s' \"${0##*/}\"; for a in \"$@\"; do printf ' [%s]' \"$a\"; done; printf '\\n'; } >> '"
          << (dir_ / "calls.log").string() << "'\n";
      if (std::string(tool) == "systemctl")
        out << "[ \"$2\" = show-environment ] && exit " << (userSession ? 0 : 1) << "\n";
      out << "exit 0\n";
      out.close();
      chmod(file.c_str(), 0755);
    }
  }
  std::vector<std::string> Calls() {
    std::ifstream in(dir_ / "calls.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    fs::remove(dir_ / "calls.log");
    return lines;
  }
  nlohmann::json Kept() {
    const auto text = files_.ReadText(SystemdNotifications::kFile);
    return text ? nlohmann::json::parse(*text) : nlohmann::json();
  }

  TempDir dir_{"reminders"};
  DataDirectory files_{dir_ / "data"};
  SimulatedClock clock_;
  std::optional<std::string> oldPath_;
};

TEST_F(SystemdNotificationsTest, AReminderIsATransientUserTimerThatRunsNotifySend) {
  SystemdNotifications n(files_, clock_);
  n.SetTitle("Scratch Game");
  // Quotes, a command substitution and a leading dash: the text must reach notify-send as it
  // is, as one argument, and never as an option or a command.
  const std::string text = "-x \"Come back!\" $(touch pwned); 'coins' > out";
  n.Schedule(1, 28800, text);
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "systemctl [--user] [show-environment]",
                         "systemctl [--user] [stop] [scratch-game-reminder-1.timer]",
                         "systemctl [--user] [reset-failed] [scratch-game-reminder-1.timer] "
                         "[scratch-game-reminder-1.service]",
                         "systemd-run [--user] [--quiet] [--collect] [--unit=scratch-game-reminder-1] "
                         "[--on-active=28800s] [--timer-property=AccuracySec=1s] [notify-send] "
                         "[--app-name=Scratch Game] [--] [Scratch Game] [" + text + "]",
                     }));
  EXPECT_FALSE(fs::exists(dir_ / "pwned"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
  const nlohmann::json kept = Kept();
  ASSERT_EQ(kept["notifications"].size(), 1u);
  EXPECT_EQ(kept["notifications"][0]["id"], 1);
  EXPECT_EQ(kept["notifications"][0]["unit"], "scratch-game-reminder-1");
  EXPECT_EQ(kept["notifications"][0]["due"], 1'700'000'000 + 28800);
  EXPECT_EQ(kept["notifications"][0]["text"], text);
}

TEST_F(SystemdNotificationsTest, ScheduleAgainReplacesAndCancelStops) {
  SystemdNotifications n(files_, clock_);
  n.Schedule(1, 28800, "first");
  Calls();
  clock_.Advance(60);
  n.Schedule(1, 28800, "second");
  const std::vector<std::string> calls = Calls();
  ASSERT_EQ(calls.size(), 3u) << "the user session is asked about once";
  EXPECT_EQ(calls[0], "systemctl [--user] [stop] [scratch-game-reminder-1.timer]") << "the old timer goes first";
  EXPECT_NE(calls[2].find("[second]"), std::string::npos);
  ASSERT_EQ(Kept()["notifications"].size(), 1u);
  EXPECT_EQ(Kept()["notifications"][0]["text"], "second");
  EXPECT_EQ(Kept()["notifications"][0]["due"], 1'700'000'060 + 28800);

  n.Cancel(1);
  EXPECT_EQ(Calls()[0], "systemctl [--user] [stop] [scratch-game-reminder-1.timer]");
  EXPECT_TRUE(Kept()["notifications"].empty());
  // Cancelling what is not scheduled, as the game does every minute, starts nothing.
  n.Cancel(1);
  n.Cancel(7);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(SystemdNotificationsTest, TheScheduleOutlivesTheGameAndTheNextRunCanCancelIt) {
  {
    SystemdNotifications n(files_, clock_);
    n.Schedule(3, 600, "later");
  }
  Calls();
  SystemdNotifications again(files_, clock_);
  ASSERT_EQ(again.Scheduled().count(3), 1u);
  EXPECT_EQ(again.Scheduled().at(3).text, "later");
  again.Cancel(3);
  const std::vector<std::string> calls = Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().rfind("systemctl [--user] [reset-failed] [scratch-game-reminder-3.timer]", 0), 0u);
}

TEST_F(SystemdNotificationsTest, WithoutAUserSessionTheScheduleIsKeptAndOneLineSaysSo) {
  WriteTools(false);
  Warnings warnings;
  ScopedLogSink scope(warnings);
  SystemdNotifications n(files_, clock_);
  n.Schedule(1, 28800, "first");
  n.Schedule(1, 28800, "second");
  n.Schedule(2, 60, "other");
  n.Cancel(2);
  EXPECT_EQ(Calls(), std::vector<std::string>{"systemctl [--user] [show-environment]"});
  ASSERT_EQ(warnings.lines.size(), 1u);
  EXPECT_NE(warnings.lines[0].find("reminders are not available"), std::string::npos) << warnings.lines[0];
  EXPECT_NE(warnings.lines[0].find("notifications.json"), std::string::npos) << warnings.lines[0];
  ASSERT_EQ(Kept()["notifications"].size(), 1u);
  EXPECT_EQ(Kept()["notifications"][0]["text"], "second");
}

TEST_F(SystemdNotificationsTest, WithoutTheToolsAtAllTheScheduleIsKept) {
  fs::remove_all(dir_ / "bin");
  Warnings warnings;
  ScopedLogSink scope(warnings);
  SystemdNotifications n(files_, clock_);
  n.Schedule(1, 28800, "first");
  EXPECT_EQ(warnings.lines.size(), 1u);
  EXPECT_EQ(Kept()["notifications"].size(), 1u);
}

TEST_F(SystemdNotificationsTest, DueTimesPastTheYear2038DoNotWrap) {
  clock_.Set(DeviceClock::TimePoint(std::chrono::seconds(int64_t{INT_MAX} - 10)));
  SystemdNotifications n(files_, clock_);
  n.Schedule(1, INT_MAX, "far");
  EXPECT_EQ(Kept()["notifications"][0]["due"].get<int64_t>(), int64_t{INT_MAX} - 10 + INT_MAX);
  const std::vector<std::string> calls = Calls();
  EXPECT_NE(calls.back().find("[--on-active=" + std::to_string(INT_MAX) + "s]"), std::string::npos);
}

TEST_F(SystemdNotificationsTest, ADelayOfNothingOrLessFiresInASecond) {
  SystemdNotifications n(files_, clock_);
  for (int after : {0, -5, INT_MIN}) {
    n.Schedule(1, after, "now");
    EXPECT_NE(Calls().back().find("[--on-active=1s]"), std::string::npos) << after;
  }
}

TEST_F(SystemdNotificationsTest, ClearingForgetsOnlyTheRemindersAlreadyDue) {
  SystemdNotifications n(files_, clock_);
  n.Schedule(1, 60, "soon");
  n.Schedule(2, 28800, "later");
  clock_.Advance(61);
  n.ClearDelivered();
  ASSERT_EQ(Kept()["notifications"].size(), 1u);
  EXPECT_EQ(Kept()["notifications"][0]["id"], 2);
}

TEST_F(SystemdNotificationsTest, ABrokenScheduleFileStartsEmptyWithAWarning) {
  // The last is nested far deeper than any schedule: damage like the others.
  const std::string texts[] = {"{ not json", "[]",
                               R"({"notifications": [{"id": "x"}, 5, {"id": 1, "due": 9, "text": "ok"}]})",
                               "{\"notifications\": " + std::string(200000, '[') + std::string(200000, ']') + "}"};
  for (const std::string& text : texts) {
    ASSERT_TRUE(files_.WriteText(SystemdNotifications::kFile, text));
    Warnings warnings;
    ScopedLogSink scope(warnings);
    SystemdNotifications n(files_, clock_);
    const bool valid = text.find("ok") != std::string::npos;
    EXPECT_EQ(n.Scheduled().size(), valid ? 1u : 0u) << text.substr(0, 80);
    EXPECT_EQ(warnings.lines.size(), valid ? 0u : 1u) << text.substr(0, 80);
  }
}

TEST_F(SystemdNotificationsTest, TextThatIsNotUtf8IsStillKept) {
  SystemdNotifications n(files_, clock_);
  n.Schedule(1, 60, std::string("bad \xff byte"));
  EXPECT_EQ(Kept()["notifications"].size(), 1u);
}

}  // namespace
