/*
 * Checks the game log through sinks that stand in for its output. LogCapture holds what was
 * logged, so a test can compare text, levels and order, while two sinks defined here probe
 * threading and logging from inside a write. The log is shared by the whole process, so each
 * capture or scoped sink lives only as long as its test or block. Tests of terminal output catch
 * stderr instead.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/Log.h"
#include "platform/runtime/LogCapture.h"

namespace {

TEST(GameLog, CaptureKeepsEveryLineInOrderWithItsLevel) {
  LogCapture capture;
  Log::Debug("a note");
  Log::Info("started");
  Log::Warning("odd data");
  Log::Error("lost a write");
  Log::Printf(LogLevel::Warning, "room %d of %s", 7, "three");
  const auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 5u);
  // Printf's entry keeps its place among the plain calls, so the expected lines follow call order.
  const std::pair<LogLevel, std::string> want[] = {{LogLevel::Debug, "a note"},
                                                   {LogLevel::Info, "started"},
                                                   {LogLevel::Warning, "odd data"},
                                                   {LogLevel::Error, "lost a write"},
                                                   {LogLevel::Warning, "room 7 of three"}};
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].level, want[i].first) << i;
    EXPECT_EQ(lines[i].text, want[i].second) << i;
  }
  EXPECT_EQ(capture.Text(LogLevel::Warning), "odd data\nlost a write\nroom 7 of three\n");
  // Counts lines holding the text, not occurrences: "room 7 of three" has three o's but adds one,
  // and the level takes in the error line as well.
  EXPECT_EQ(capture.Count("o", LogLevel::Warning), 3);
}

TEST(GameLog, ACaptureHandsTheLogBackToTheOneBefore) {
  LogCapture outer;
  Log::Warning("one");
  {
    LogCapture inner;
    Log::Warning("two");
    EXPECT_EQ(inner.Text(), "two\n");
  }
  // The inner capture has ended with its block, so this line lands in the outer one, which never
  // saw "two".
  Log::Warning("three");
  EXPECT_EQ(outer.Text(), "one\nthree\n");
}

// Trailing breaks are dropped and each break character inside becomes one space, so "\r\n" in the
// middle leaves two. A lone break still makes one entry, an empty one.
TEST(GameLog, EachEntryIsOneLine) {
  const struct {
    const char* written;
    const char* logged;
  } cases[] = {
      {"plain", "plain"},
      {"ends with a break\n", "ends with a break"},
      {"ends with two\n\n", "ends with two"},
      {"first\nsecond", "first second"},
      {"windows\r\nstyle\r\n", "windows  style"},
      {"\n", ""},
  };
  for (const auto& c : cases) {
    LogCapture capture;
    Log::Warning(c.written);
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u) << c.written;
    EXPECT_EQ(lines[0].text, c.logged) << c.written;
  }
}

TEST(GameLog, LongFormattedLinesAreWrittenWhole) {
  LogCapture capture;
  const std::string name(5000, 'x');
  Log::Printf(LogLevel::Warning, "no sprite called \"%s\": %d", name.c_str(), 42);
  EXPECT_EQ(capture.Text(), "no sprite called \"" + name + "\": 42\n");
}

TEST(GameLog, TerminalShowsOnlyLinesAtItsLevelOrAbove) {
  // The terminal is what a player running the game from a shell reads; debug notes stay off it.
  ::testing::internal::CaptureStderr();
  Log::Debug("quiet note");
  Log::Info("shown info");
  Log::SetTerminalLevel(LogLevel::Warning);
  Log::Info("hidden info");
  Log::Warning("shown warning");
  // Puts back the level the first two lines relied on; left at Warning, it would carry over into
  // later tests.
  Log::SetTerminalLevel(LogLevel::Info);
  const std::string out = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "shown info\nshown warning\n");
}

// Notes whether two writes were ever inside it at the same time.
class OverlapSink final : public LogSink {
public:
  void Write(LogLevel, std::string_view) override {
    // The exchange returns the earlier value, so true means another writer had entered and not yet
    // left.
    if (inside_.exchange(true)) overlapped = true;
    std::this_thread::yield();  // gives another writer the chance to come in, if it may
    ++lines;
    inside_ = false;
  }
  std::atomic<bool> overlapped{false};
  std::atomic<int> lines{0};

private:
  std::atomic<bool> inside_{false};
};

TEST(GameLog, WritesFromSeveralThreadsReachTheSinkOneAtATime) {
  OverlapSink sink;
  ScopedLogSink scope(sink);
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 2000; ++i) Log::Printf(LogLevel::Debug, "worker line %d", i);
    });
  for (int i = 0; i < 2000; ++i) Log::Debug("main line");
  for (auto& t : threads) t.join();
  EXPECT_FALSE(sink.overlapped);
  // Two workers and the main thread write 2000 lines each, 2000 * 3 = 6000, so none is lost.
  EXPECT_EQ(sink.lines, 6000);
}

// A sink that reports its own trouble through the log.
class ChattySink final : public LogSink {
public:
  void Write(LogLevel, std::string_view line) override {
    kept.emplace_back(line);
    if (line == "trouble") Log::Warning("sink could not keep up");
  }
  std::vector<std::string> kept;
};

// The nested warning is logged while Write is still running. It goes to stderr rather than back
// into the sink, so the sink keeps only "trouble" and the call returns.
TEST(GameLog, ASinkThatLogsDoesNotWaitOnItself) {
  ChattySink sink;
  ScopedLogSink scope(sink);
  ::testing::internal::CaptureStderr();
  Log::Warning("trouble");
  const std::string out = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(sink.kept, std::vector<std::string>{"trouble"});
  EXPECT_EQ(out, "sink could not keep up\n");
}

}  // namespace
