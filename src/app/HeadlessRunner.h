#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/KeyboardMap.h"
#include "app/LaunchOptions.h"
#include "platform/net/ScriptedNetwork.h"
#include "platform/runtime/Log.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/services/ScriptedNotifications.h"
#include "platform/services/ScriptedRewardedAds.h"
#include "platform/services/ScriptedShell.h"
#include "platform/time/SimulatedClock.h"

class Application;
class DataDirectory;
class ProgressReport;
class GameObject;
class PreferenceStore;

// Plays a scenario script against the game with no window: a simulated clock, scripted outside
// services, frames of exactly 1/60 s. One command a line; `#` at the start of a line or after
// a blank starts a comment (`\#` is a plain `#`). The first failing line stops the run with a
// message naming it. Every command is a row of one table (ScriptHelp prints it).
//
// The runner captures the log for its whole life: every line still reaches the terminal (its
// error stream) from Info up, and `expect-log` looks through the lines written since the last
// `expect-log`.
class HeadlessRunner {
public:
  // The device around the game as a script plays it. It belongs to the runner, not to one
  // launch, so `restart` and `kill` find it the way the script left it. Services that later
  // features bring (ads, notifications, server time, cloud) join it.
  struct Device {
    SimulatedClock clock;
    ScriptedNetwork network;
    ScriptedShell shell;
    ScriptedGameServices gameServices;
    ScriptedRewardedAds ads;
    ScriptedNotifications notifications;
  };

  HeadlessRunner(const LaunchOptions& options, std::ostream& out, std::ostream& err);
  ~HeadlessRunner();
  HeadlessRunner(const HeadlessRunner&) = delete;
  HeadlessRunner& operator=(const HeadlessRunner&) = delete;

  // Runs every line of `script`; returns the process exit code (0, or 1 on the first failure).
  int Run(std::istream& script, const std::string& scriptName);

  // The commands a script may use, one a line: the command with its arguments, then what it does.
  static std::string ScriptHelp();
  // The command names, in the order of the help.
  static std::vector<std::string_view> CommandNames();
  // `text` as a script writes it: what Unescape reads back, `#` after a blank as `\#`.
  static std::string ScriptText(std::string_view text);

  const Device& GetDevice() const { return device_; }

private:
  struct Command;
  // One line of a script, its comment taken off, split into words.
  struct Line {
    const Command* command = nullptr;
    std::string text;
    std::vector<std::string_view> words;
    size_t size() const { return words.size(); }
    std::string_view operator[](size_t i) const { return words[i]; }
    // The text after the first `skip` words, with the single separating blank removed.
    std::string_view Rest(int skip) const;
    // Fails with the command's usage.
    bool Usage(std::string& error) const;
  };
  // The log as the runner sees it: kept for expect-log, passed on to the terminal.
  class LogCapture final : public LogSink {
  public:
    // Lines go on to `next`, or to `terminal` (from Info up) when there is none.
    LogCapture(LogSink* next, std::ostream& terminal) : next_(next), terminal_(terminal) {}
    void Write(LogLevel level, std::string_view line) override;
    // The lines written since the last call, and how many older ones were let go unseen.
    std::vector<std::string> Take(size_t& dropped);

  private:
    std::mutex mutex_;
    LogSink* next_;
    std::ostream& terminal_;
    std::deque<std::string> lines_;
    size_t dropped_ = 0;
  };

  static std::span<const Command> Commands();
  static const Command* FindCommand(std::string_view name);

  // Runs one line; on failure returns false with the reason in `error`.
  bool Execute(std::string_view text, std::string& error);
  bool NeedApp(std::string_view cmd, std::string& error) const;
  bool StartGame(std::string& error);
  void RunFrames(long long n);
  bool RunGameSeconds(double seconds, std::string& error);
  GameObject* Resolve(std::string_view path, std::string& error) const;
  bool TapPath(std::string_view path, int count, int gap, std::string& error);
  // Presses at the centre of PATH, moves by (dx, dy) in equal steps over `frames` frames and lets
  // go on the last; whatever glide follows runs in the frames after.
  bool DragPath(std::string_view path, float dx, float dy, int frames, std::string& error);
  // Turns the mouse wheel over the centre of PATH by `steps` (positive up) and runs one frame.
  bool WheelPath(std::string_view path, float steps, std::string& error);
  std::string Describe(std::string_view path, GameObject& obj) const;
  // One line of JSON with the player's progress and the ticket in play.
  std::string StateLine() const;
  // The player's data directory, opened on its own (before launch as well).
  std::unique_ptr<DataDirectory> PlayerFiles(std::string& error) const;
  bool WithStore(std::string& error, const std::function<void(PreferenceStore&)>& use, bool flush);

  // The commands; each checks its own arguments.
  bool CmdClockSet(const Line& l, std::string& error);
  bool CmdClock(const Line& l, std::string& error);
  bool CmdDeviceLanguage(const Line& l, std::string& error);
  bool CmdNetwork(const Line& l, std::string& error);
  bool CmdServerTime(const Line& l, std::string& error);
  bool CmdAdResult(const Line& l, std::string& error);
  bool CmdNotifications(const Line& l, std::string& error);
  bool CmdRooms(const Line& l, std::string& error);
  bool CmdSeed(const Line& l, std::string& error);
  bool CmdTimeZone(const Line& l, std::string& error);
  bool CmdSetPref(const Line& l, std::string& error);
  bool CmdDelPref(const Line& l, std::string& error);
  bool CmdPref(const Line& l, std::string& error);
  bool CmdExpectPref(const Line& l, std::string& error);
  bool CmdPrefs(const Line& l, std::string& error);
  bool CmdExpectLog(const Line& l, std::string& error);
  bool CmdCloudSignIn(const Line& l, std::string& error);
  bool CmdCloudPut(const Line& l, std::string& error);
  bool CmdCloudGet(const Line& l, std::string& error);
  bool CmdExpectCloud(const Line& l, std::string& error);
  bool CmdExpectCloudEntry(const Line& l, std::string& error);
  bool CmdDeleteFile(const Line& l, std::string& error);
  bool CmdExpectFile(const Line& l, std::string& error);
  bool CmdExpectSnapshot(const Line& l, std::string& error);
  bool CmdExpectSnapshotKeysInStore(const Line& l, std::string& error);
  bool CmdLaunch(const Line& l, std::string& error);
  bool CmdFrames(const Line& l, std::string& error);
  bool CmdWait(const Line& l, std::string& error);
  bool CmdTap(const Line& l, std::string& error);
  bool CmdTapAt(const Line& l, std::string& error);
  bool CmdPointer(const Line& l, std::string& error);
  bool CmdDrag(const Line& l, std::string& error);
  bool CmdWheel(const Line& l, std::string& error);
  bool CmdKey(const Line& l, std::string& error);
  bool CmdFocus(const Line& l, std::string& error);
  bool CmdPause(const Line& l, std::string& error);
  bool CmdStartBuf(const Line& l, std::string& error);
  bool CmdCatEvent(const Line& l, std::string& error);
  bool CmdRestart(const Line& l, std::string& error);
  bool CmdKill(const Line& l, std::string& error);
  bool CmdAutoplay(const Line& l, std::string& error);
  bool CmdRoulettePose(const Line& l, std::string& error);
  bool CmdAutoplayDays(const Line& l, std::string& error);
  // Plays `seconds` as the autoplayer, every minute of it in the report when there is one.
  bool Autoplay(double seconds, double tapsPerSecond, std::string& error);
  // Draws the report's chart of everything played so far (nothing without --report).
  bool FinishReport(const std::string& title, std::string& error);
  bool CmdPrint(const Line& l, std::string& error);
  bool CmdExpect(const Line& l, std::string& error);
  bool CmdExpectFont(const Line& l, std::string& error);
  bool CmdExpectAlpha(const Line& l, std::string& error);
  bool CmdExpectSprite(const Line& l, std::string& error);
  bool CmdExpectActive(const Line& l, std::string& error);
  bool CmdExpectSound(const Line& l, std::string& error);
  bool CmdExpectInteractable(const Line& l, std::string& error);
  bool CmdExpectAnim(const Line& l, std::string& error);
  bool CmdExpectX(const Line& l, std::string& error);
  bool CmdState(const Line& l, std::string& error);
  bool CmdExpectState(const Line& l, std::string& error);
  bool CmdScreenshot(const Line& l, std::string& error);

  LaunchOptions options_;
  std::ostream& out_;
  std::ostream& err_;
  // Made before the game and gone after it, so that its last words are captured too.
  LogCapture log_;
  ScopedLogSink logScope_;
  Device device_;
  KeyboardMap keys_;
  bool fullScreen_ = false;  // what F11 would show; a headless run only keeps count
  std::unique_ptr<Application> app_;
  int launches_ = 0;
  // The game closed itself (and has not been launched again since).
  bool gameQuit_ = false;
  // The autoplayer's record of the run (--report), and where the run's play stands in it.
  std::unique_ptr<ProgressReport> report_;
  double playedSeconds_ = 0.0;  // of autoplay, all commands together
  int session_ = 0;             // the stretch of play under way (autoplay-days counts them)
  double firstPlay_ = -1.0;     // the device clock, in seconds, when autoplay first began
  int highestRoom_ = 0;         // the highest room the autoplayer has played in
  double roomReached_[3] = {0.0, -1.0, -1.0};  // hours of play when each room was first seen
};
