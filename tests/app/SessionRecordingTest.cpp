#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/SessionRecorder.h"
#include "platform/store/PreferenceStore.h"
#include "support/GameBinary.h"
#include "support/ScriptRun.h"
#include "support/TempDir.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// What the window hands the game between its frames is written before the frame it reaches, in
// the order it came, with the idle frames between counted; the store the session began with goes
// before the launch.
TEST(SessionRecorder, WritesEachFramesInputsBeforeItAndCountsTheFramesBetween) {
  TempDir dir("recorder");
  auto store = PreferenceStore::Open(dir / "prefs.db");
  store->SetInt("KEY_30", 2);
  store->SetFloat("F", 0.1f);
  store->SetString("S", "a #b\n\"c\"");
  store->Flush();

  SessionRecorder rec;
  std::string error;
  ASSERT_TRUE(rec.Open(dir / "s.scn", {"2026-12-23T10:00:00Z", 77, "Asia/Seoul", ""}, *store, error)) << error;
  rec.Focus(true);
  // Launch ran frame 1; the focus came before frame 2.
  rec.FrameStarting();  // 2
  rec.FrameStarting();  // 3
  rec.FrameStarting();  // 4
  rec.Pointer({PointerEvent::Kind::Down, {100.25f, 200.0f}});
  rec.Pointer({PointerEvent::Kind::Move, {101.0f, 0.1f}, 3});
  rec.Key("space");
  rec.Pointer({PointerEvent::Kind::Up, {101.0f, 0.1f}, 3});
  rec.FrameStarting();  // 5, with them
  rec.Pointer({PointerEvent::Kind::Wheel, {360.0f, 900.0f}, 0, -1.5f});
  rec.FrameStarting();  // 6
  rec.FrameStarting();  // 7
  rec.Pause(true);      // after the last frame: the window was closed next
  rec.Close({"expect-state room 0"});

  EXPECT_EQ(ReadFile(dir / "s.scn").substr(ReadFile(dir / "s.scn").find("seed")),
            "seed 77\n"
            "clock-set 2026-12-23T10:00:00Z\n"
            "time-zone Asia/Seoul\n"
            "device-language -  # the desktop named none; \"-\" matches no language either\n"
            "set-pref F F 0.1\n"
            "set-pref KEY_30 I 2\n"
            "set-pref S S a \\#b\\n\\\"c\\\"\n"
            "launch\n"
            "focus on\n"
            "frames 3  # to frame 4\n"
            "pointer down 100.25 200\n"
            "pointer move 101 0.1 3\n"
            "key space 0\n"
            "pointer up 101 0.1 3\n"
            "frames 1  # to frame 5\n"
            "pointer wheel 360 900 -1.5\n"
            "frames 2  # to frame 7\n"
            "pause on\n"
            "expect-state room 0\n");
}

// The commands a recording is written with play the way the window played: a key that hands its
// tap to the frame with more to come, raw presses, and the seed and zone of the session.
TEST(SessionRecorder, TheReplayCommandsPlayAsTheWindowDid) {
  TempDir dir("replay-commands");
  // The seed line gives the launch the same draws as --seed does.
  LaunchOptions seeded = HeadlessOptions(dir / "a");
  seeded.seed = 41;
  // Item 0 owned: the tutorial was seen on an earlier start, so the taps reach the ticket.
  const std::string play = "clock-set 2026-12-23T10:00:00Z\nset-pref KEY_20 I 1\nlaunch\nkey space 0\nkey space 0\nframes 1\n"
                           "pointer down 360 600\npointer up 360 600\nframes 1\nkey space\nkey space\nkey space\nstate\n";
  const ScriptResult a = RunScript(seeded, play);
  ASSERT_EQ(a.code, 0) << a.err;
  const ScriptResult b = RunScript(HeadlessOptions(dir / "b"), "seed 41\n" + play);
  ASSERT_EQ(b.code, 0) << b.err;
  EXPECT_EQ(a.out, b.out);
  // Five scratches of a four-point ticket: one paid, the next one scratched once.
  EXPECT_NE(a.out.find("\"hp\":3"), std::string::npos) << a.out;

  const struct {
    const char* line;
    const char* error;
  } bad[] = {
      {"pointer press 1 2", "usage: pointer"},
      {"pointer down 1", "usage: pointer"},
      {"pointer wheel 1 2", "usage: pointer"},
      {"pointer down 1 2 -1", "usage: pointer"},
      {"key space -1", "usage: key"},
      {"time-zone Mars/Olympus", "unknown time zone \"Mars/Olympus\""},
      {"seed 5", "seed must come before launch"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.line);
    const ScriptResult r = RunScript(HeadlessOptions(dir / "c"), std::string("launch\n") + c.line + "\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.rfind(std::string("t.scn:2: ") + c.error, 0), 0u) << r.err;
  }
}

TEST(CommandLine, ARecordingIsOfAWindowSession) {
  LaunchOptions o;
  std::string error;
  ASSERT_TRUE(CommandLine::Parse({"--record", "bug.scn"}, o, error)) << error;
  EXPECT_EQ(o.recordFile, "bug.scn");
  LaunchOptions h;
  EXPECT_FALSE(CommandLine::Parse({"--headless", "--record", "bug.scn", "--script", "-"}, h, error));
  EXPECT_EQ(error, "--record writes a window session; a headless run is a script already");
  EXPECT_FALSE(CommandLine::Parse({"--record", ""}, h, error));
  EXPECT_EQ(error, "--record takes a file");
}

// A real window on a virtual screen of its own, played with xdotool's clicks, wheel and keys,
// records its session; the recording replays headless to the window's state (the checks it ends
// with) and to the same picture of the last frame.
TEST(SessionRecording, AWindowSessionReplaysHeadlessToTheSameStateAndPicture) {
  if (!std::filesystem::exists(kXvfbRun)) GTEST_SKIP() << "xvfb-run is not installed";
  if (!std::filesystem::exists("/usr/bin/xdotool")) GTEST_SKIP() << "xdotool is not installed";
  const TempDir dir("record-window");
  const std::filesystem::path driver = dir / "drive.sh";
  std::ofstream(driver) << R"SH(#!/bin/sh
# The game in its window, played by xdotool once the window shows; the game closes itself.
# (Leak checks are off as for every window run: the display libraries keep a few allocations.)
game="$1"; data="$2"; rec="$3"
SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$game" --data-dir "$data" --seed 9 --record "$rec" --quit-after-frames 240 &
pid=$!
id=$(xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$id")"
# A canvas point (720 x 1280, scaled to fit the window and centred) in the window's pixels.
at() { awk -v w="$WIDTH" -v h="$HEIGHT" -v x="$1" -v y="$2" 'BEGIN { s = w / 720; if (h / 1280 < s) s = h / 1280;
  printf "%d %d", (w - 720 * s) / 2 + x * s, (h - 1280 * s) / 2 + y * s }'; }
xdotool mousemove --window "$id" $(at 360 600) click --repeat 6 --delay 60 1
xdotool key --delay 60 space space
xdotool mousemove --window "$id" $(at 72 1240) click 1
xdotool mousemove --window "$id" $(at 360 1000) click --repeat 2 --delay 60 5
wait "$pid"
)SH";
  const std::filesystem::path recording = dir / "session.scn";
  const std::string command = "XDG_CACHE_HOME=" + ShellQuoted((dir / "cache").string()) + " timeout 120 " +
                              kXvfbRun.string() + " -a -s '-screen 0 800x1400x24' sh " + ShellQuoted(driver.string()) +
                              " " + ShellQuoted(SG_GAME_BINARY) + " " + ShellQuoted((dir / "window").string()) + " " +
                              ShellQuoted(recording.string()) + " > " + ShellQuoted((dir / "log.txt").string()) + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(dir / "log.txt");

  const std::string text = ReadFile(recording);
  ASSERT_NE(text.find("\nlaunch\n"), std::string::npos) << text;
  // What xdotool did is in it: the presses, the keys and the wheel.
  EXPECT_GE(Count(text, "\npointer down "), 7u) << text;
  EXPECT_EQ(Count(text, "\nkey space 0\n"), 2u) << text;
  EXPECT_EQ(Count(text, "\npointer wheel "), 2u) << text;
  EXPECT_GE(Count(text, "\nexpect-state "), 20u) << text;
  ASSERT_TRUE(std::filesystem::exists(dir / "session.last.png")) << text;

  const std::filesystem::path replayShot = dir / "replay.png";
  const ScriptResult replay =
      RunScript(HeadlessOptions(dir / "replay"), text + "screenshot " + replayShot.string() + "\n", "session.scn");
  ASSERT_EQ(replay.code, 0) << replay.err;
  EXPECT_TRUE(ReadFile(dir / "session.last.png") == ReadFile(replayShot)) << "the replay's last frame differs";
}

}  // namespace
