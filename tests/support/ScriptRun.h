#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>

#include "app/HeadlessRunner.h"
#include "app/LaunchOptions.h"

// What a scenario run left behind: the runner's exit code and everything it wrote.
struct ScriptResult {
  int code = 0;
  std::string out;
  std::string err;
};

// The options of `scratch_game --headless --data-dir DIR`, on the game's rooms unless
// `roomSet` names others ("test": the runtime's small rooms).
inline LaunchOptions HeadlessOptions(const std::filesystem::path& dataDir, std::string roomSet = "game") {
  LaunchOptions o;
  o.headless = true;
  o.dataDir = dataDir;
  o.roomSet = std::move(roomSet);
  return o;
}

// Runs `script` through the headless runner in this process, as the game binary would run a
// scenario file called `name` (the name its messages give).
inline ScriptResult RunScript(const LaunchOptions& options, const std::string& script, const std::string& name = "t.scn") {
  std::ostringstream out, err;
  HeadlessRunner runner(options, out, err);
  std::istringstream in(script);
  ScriptResult r;
  r.code = runner.Run(in, name);
  r.out = out.str();
  r.err = err.str();
  return r;
}
