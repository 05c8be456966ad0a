#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string Slurp(const fs::path& p) {
  std::stringstream text;
  text << std::ifstream(p).rdbuf();
  return text.str();
}

// The game binary started on a copy of the shipped data whose room 1 (a room the start never
// builds) has a gauge with no room in it. Its tuning is read with every other room's before
// anything opens, so the start must stop with one line naming the file and the field.
class BrokenTuningStopsStart : public ::testing::Test {
protected:
  static constexpr const char* kLine =
      "the game cannot start: data/rooms/room1.json: FeverGauge._Int_MaxGauge: expected a whole number from 1 up, not 0";

  void SetUp() override {
    temp_ = std::make_unique<TempDir>("broken-tuning");
    dir_ = temp_->Path();
    fs::create_directories(dir_ / "save");
    fs::copy(fs::path(SG_SOURCE_DIR) / "data", dir_ / "assets", fs::copy_options::recursive);
  }
  void TearDown() override { temp_.reset(); }

  void BreakRoom1() {
    const fs::path room1 = dir_ / "assets" / "rooms" / "room1.json";
    nlohmann::json doc = nlohmann::json::parse(Slurp(room1));
    doc["FeverGauge"]["_Int_MaxGauge"] = 0;
    std::ofstream(room1) << doc.dump(2);
  }
  // Runs the game with `args`; the exit code, and what it wrote to stdout and stderr.
  int Run(const std::string& env, const std::string& args, std::string& out, std::string& err) {
    const std::string command = env + " timeout 60 " + Quoted(SG_GAME_BINARY) + " --assets " + Quoted(dir_ / "assets") +
                                " --data-dir " + Quoted(dir_ / "save") + " " + args + " > " + Quoted(dir_ / "out.txt") +
                                " 2> " + Quoted(dir_ / "err.txt");
    const int status = std::system(command.c_str());
    out = Slurp(dir_ / "out.txt");
    err = Slurp(dir_ / "err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Script(const std::string& text) {
    const fs::path script = dir_ / "start.scn";
    std::ofstream(script) << text;
    return script.string();
  }

  std::unique_ptr<TempDir> temp_;
  fs::path dir_;
};

TEST_F(BrokenTuningStopsStart, HeadlessLaunchFailsWithOneLine) {
  const std::string script = Script("launch\nframes 2\n");
  std::string out, err;
  // The same copy unbroken starts: what fails below is the one value.
  ASSERT_EQ(Run("", "--headless --seed 1 --script " + Quoted(script), out, err), 0) << err;

  BreakRoom1();
  EXPECT_EQ(Run("", "--headless --seed 1 --script " + Quoted(script), out, err), 1) << err;
  EXPECT_EQ(err, script + ":1: " + kLine + "\n");
  EXPECT_EQ(out, "");
}

TEST_F(BrokenTuningStopsStart, WindowFaceStopsBeforeItsWindowOpens) {
  BreakRoom1();
  std::string out, err;
  // With a display that accepts every window, a start that opened its window before reading
  // the rooms would run its frames and quit cleanly instead.
  const int code = Run("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
                       "ASAN_OPTIONS=detect_leaks=0",
                       "--quit-after-frames 30", out, err);
  EXPECT_EQ(code, 1) << err;
  EXPECT_EQ(err, std::string("scratch_game: ") + kLine + "\n");
  EXPECT_EQ(out, "");
}

}  // namespace
