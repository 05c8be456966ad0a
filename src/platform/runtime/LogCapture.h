#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Log.h"

// Keeps every log line written while it lives, in order and with its level. It installs itself
// as the log's sink on construction and puts the previous sink back when it goes, so tests (and
// anything else that must read what was said) see the lines instead of the terminal.
class LogCapture final : public LogSink {
public:
  struct Line {
    LogLevel level = LogLevel::Debug;
    std::string text;
  };

  LogCapture() : scope_(*this) {}
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(LogLevel level, std::string_view line) override {
    const std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(line)});
  }

  std::vector<Line> Lines() const {
    const std::lock_guard lock(mutex_);
    return lines_;
  }
  // The lines at `minimum` or above, each ended by a line break.
  std::string Text(LogLevel minimum = LogLevel::Debug) const {
    const std::lock_guard lock(mutex_);
    std::string out;
    for (const Line& l : lines_)
      if (l.level >= minimum) out += l.text + '\n';
    return out;
  }
  // How many lines at `minimum` or above contain `part`.
  int Count(std::string_view part, LogLevel minimum = LogLevel::Debug) const {
    const std::lock_guard lock(mutex_);
    int n = 0;
    for (const Line& l : lines_)
      if (l.level >= minimum && l.text.find(part) != std::string::npos) ++n;
    return n;
  }
  void Clear() {
    const std::lock_guard lock(mutex_);
    lines_.clear();
  }

private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  ScopedLogSink scope_;  // last: installed once the lines can be kept, removed before they go
};
