// The cloud saved game, as another device (or anyone with the player's cloud folder) left it:
// any bytes. The game signs in at launch, finds the saved game, and applies it to the store
// when it reads as a snapshot, reloading the room. Whatever the bytes, the launch and the
// frames after it run, and the game goes on: the run ends with exit code 0 and a state line.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "app/HeadlessRunner.h"
#include "app/LaunchOptions.h"

namespace {
namespace fs = std::filesystem;
fs::path gRoot;
long gRun = 0;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static QuietLog quiet;
  Log::SetSink(&quiet);
  gRoot = fs::temp_directory_path() / ("sg-fuzz-cloud-" + std::to_string(::getpid()));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path dir = gRoot / std::to_string(gRun++);
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir / "data", ec);
  // The payload goes in as a file: a script line could not carry every byte.
  std::ofstream(dir / "payload", std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  LaunchOptions options;
  options.headless = true;
  options.dataDir = dir / "data";
  options.assets = fs::path(SG_SOURCE_DIR) / "data";
  options.roomSet = "game";
  options.script = (dir / "cloud.scn").string();  // @payload is found beside it
  // A player with some progress of their own, which the payload may replace.
  const std::string script =
      "clock-set 2026-12-23T10:00:00Z\n"
      "set-pref KEY_10 I 3\n"
      "set-pref KEY_30 I 1\n"
      "set-pref KEY_0 S 1234\n"
      "cloud-put @payload\n"
      "launch\n"
      "frames 3\n"
      "tap ScratchButton 2\n"
      "state\n";
  std::ostringstream out, err;
  int code = 0;
  {
    HeadlessRunner runner(options, out, err);
    std::istringstream in(script);
    code = runner.Run(in, options.script);
  }
  if (code != 0) std::fprintf(stderr, "%s", err.str().c_str());
  FUZZ_CHECK(code == 0);
  const std::string text = out.str();
  const size_t line = text.rfind("{\"");
  FUZZ_CHECK(line != std::string::npos);
  const nlohmann::json state = nlohmann::json::parse(text.substr(line), nullptr, false);
  FUZZ_CHECK(!state.is_discarded());
  FUZZ_CHECK(state.contains("money") && state["money"].is_number());
  fs::remove_all(dir, ec);
  return 0;
}
