#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/LaunchOptions.h"
#include "platform/net/ScriptedNetwork.h"
#include "platform/services/ScriptedShell.h"
#include "platform/time/SimulatedClock.h"

class Application;
class GameObject;

// Plays a scenario script against the game with no window: a simulated clock, a scripted
// network and shell, frames of exactly 1/60 s. One command a line; the first failing line stops
// the run with a message naming it.
class PreferenceStore;

class HeadlessRunner {
public:
  HeadlessRunner(const LaunchOptions& options, std::ostream& out, std::ostream& err);
  ~HeadlessRunner();

  // Runs every line of `script`; returns the process exit code (0, or 1 on the first failure).
  int Run(std::istream& script, const std::string& scriptName);

private:
  using Words = std::vector<std::string_view>;
  // Runs one command; on failure returns false with the reason in `error`.
  bool Execute(std::string_view line, std::string& error);
  bool SetUpCommand(std::string_view cmd, const Words& w, std::string_view line, bool& handled, std::string& error);
  bool Launch(std::string& error);
  void RunFrames(long long n);
  bool RunGameSeconds(double seconds, std::string& error);
  bool NeedApp(std::string_view cmd, std::string& error) const;
  GameObject* Resolve(std::string_view path, std::string& error) const;
  bool Tap(std::string_view path, int count, int gap, std::string& error);
  // Presses at the centre of PATH, moves by (dx, dy) in equal steps over `frames` frames and lets
  // go on the last; whatever glide follows runs in the frames after.
  bool Drag(std::string_view path, float dx, float dy, int frames, std::string& error);
  // Turns the mouse wheel over the centre of PATH by `steps` (positive up) and runs one frame.
  bool Wheel(std::string_view path, float steps, std::string& error);
  std::string Describe(std::string_view path, GameObject& obj) const;
  // One line of JSON with the player's progress and the ticket in play.
  std::string StateLine() const;
  bool WithStore(std::string& error, const std::function<void(PreferenceStore&)>& use, bool flush);

  LaunchOptions options_;
  std::ostream& out_;
  std::ostream& err_;
  SimulatedClock clock_;
  ScriptedNetwork network_;
  ScriptedShell shell_;
  std::unique_ptr<Application> app_;
  int launches_ = 0;
  // The game closed itself (and has not been launched again since).
  bool gameQuit_ = false;
};
