#include "platform/runtime/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

// Writes each line to stderr, as it is: the messages are written to be read on their own.
class TerminalSink final : public LogSink {
public:
  void Write(LogLevel level, std::string_view line) override {
    if (level < minimum.load()) return;
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stderr);
  }
  std::atomic<LogLevel> minimum{LogLevel::Info};
};

struct LogState {
  std::mutex mutex;
  TerminalSink terminal;
  LogSink* sink = nullptr;
};

LogState& State() {
  static LogState state;  // see the known limit in Log.h
  return state;
}

// Set while this thread is inside a sink's Write. A sink that logs in turn (say, about its own
// trouble) would otherwise wait forever on the lock its own thread holds.
thread_local bool insideSink = false;

bool IsBreak(char c) { return c == '\n' || c == '\r'; }

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  // One line per entry: a message that carries line breaks of its own (a library's error text,
  // a Windows-style "\r\n") is folded, and breaks at its end are dropped.
  std::string folded;
  if (line.find_first_of("\r\n") != std::string_view::npos) {
    folded.assign(line);
    while (!folded.empty() && IsBreak(folded.back())) folded.pop_back();
    for (char& c : folded)
      if (IsBreak(c)) c = ' ';
    line = folded;
  }
  LogState& s = State();
  if (insideSink) {
    s.terminal.Write(level, line);
    return;
  }
  std::lock_guard lock(s.mutex);
  struct Inside {
    Inside() { insideSink = true; }
    ~Inside() { insideSink = false; }
  } inside;
  (s.sink ? *s.sink : static_cast<LogSink&>(s.terminal)).Write(level, line);
}

void Log::Printf(LogLevel level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) {
    // Nothing could be formatted: the bare format still tells a reader where the line came from.
    va_end(args);
    Write(level, format);
    return;
  }
  std::string line(static_cast<size_t>(n), '\0');
  std::vsnprintf(line.data(), line.size() + 1, format, args);
  va_end(args);
  Write(level, line);
}

LogSink* Log::SetSink(LogSink* sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  LogSink* previous = s.sink;
  s.sink = sink;
  return previous;
}

void Log::SetTerminalLevel(LogLevel level) { State().terminal.minimum.store(level); }

std::string_view Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
