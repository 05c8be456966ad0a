#include "platform/runtime/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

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

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // One line per entry: a message that carries a line break of its own is folded.
  if (line.find('\n') != std::string_view::npos) {
    std::string folded(line);
    while (!folded.empty() && folded.back() == '\n') folded.pop_back();
    for (char& c : folded)
      if (c == '\n') c = ' ';
    (s.sink ? *s.sink : static_cast<LogSink&>(s.terminal)).Write(level, folded);
    return;
  }
  (s.sink ? *s.sink : static_cast<LogSink&>(s.terminal)).Write(level, line);
}

void Log::Printf(LogLevel level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string line(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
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
