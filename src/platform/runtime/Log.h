#pragma once

#include <string>
#include <string_view>

// Levels of a diagnostic line. Debug lines are the plain notes nothing reads (a file's path,
// "Disconnected"); they reach a capture but not the terminal unless asked for.
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// Where log lines go. The front end installs one; tests and the headless runner install a
// capturing one.
class LogSink {
public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view line) = 0;
};

// The one log every diagnostic of the game and its runtime goes through.
//
// Known limit, on purpose: the installed sink is the single piece of process-wide state outside
// AppContext. Diagnostics come from places no room reaches (the font loader, the store, the art
// painter's worker threads), and a restart in-process keeps writing to the same log, which is
// what the runner capturing it wants. Writes are serialised, so workers may log. A sink that
// logs from inside its own Write reaches the terminal instead of waiting on itself.
class Log {
public:
  static void Write(LogLevel level, std::string_view line);
  static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
  static void Info(std::string_view line) { Write(LogLevel::Info, line); }
  static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  static void Error(std::string_view line) { Write(LogLevel::Error, line); }
  // printf-style forms for the places that format numbers into the line.
  static void Printf(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Installs `sink` (null: the terminal sink) and returns the one it replaces.
  static LogSink* SetSink(LogSink* sink);
  // Lines below `level` are dropped by the terminal sink (default: Info).
  static void SetTerminalLevel(LogLevel level);
  static std::string_view LevelName(LogLevel level);
};

// Installs a sink for the life of a scope and puts the previous one back.
class ScopedLogSink {
public:
  explicit ScopedLogSink(LogSink& sink) : previous_(Log::SetSink(&sink)) {}
  ~ScopedLogSink() { Log::SetSink(previous_); }
  ScopedLogSink(const ScopedLogSink&) = delete;
  ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
  LogSink* previous_;
};
