// The scenario language: any script through the headless runner, on a fresh data directory,
// on the runtime's test rooms (or the game's, when the script asks for them with
// `rooms game`). Each run must end with exit code 0 or 1 and, when it fails, one line naming
// the script's line.
//
// A script may ask for any amount of play; the fuzzer would spend its time in long waits
// rather than in odd inputs. So every line is weighed before it runs: commands that run frames
// are counted against a budget of simulated play, launches against a few, and a line that
// would go past either is left out. Commands that reach outside the data directory (a
// screenshot writes wherever it is told, a cloud upload may read any file) are left out too.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "app/HeadlessRunner.h"
#include "app/LaunchOptions.h"

namespace {
namespace fs = std::filesystem;

constexpr double kFrameBudget = 1800;  // 30 s of play at 60 frames a second
constexpr int kLaunchBudget = 3;

// How each command is weighed. Every command of the runner must be listed: a new one is
// decided on here (how much play it runs, whether it reaches outside) before it is fuzzed.
enum class Cost {
  Free,         // set-up and looking: no frames
  Frames,       // frames N
  Seconds,      // wait S, autoplay S: S x 60 frames
  Taps,         // tap PATH [N [GAP]]: N x GAP frames
  DragFrames,   // drag PATH DX DY [FRAMES]: FRAMES frames (10)
  OneFrame,     // tap-at, wheel
  KeyFrames,    // key NAME [FRAMES]: FRAMES frames (1)
  Launch,       // launch, restart, kill
  Upload,       // cloud-put TEXT: free; cloud-put @FILE reads any file (one that never ends,
                // say) and is left out
  Left,         // never run
};

const std::map<std::string, Cost, std::less<>> kCosts = {
    {"clock-set", Cost::Free},
    {"clock", Cost::Free},
    {"device-language", Cost::Free},
    {"network", Cost::Free},
    {"server-time", Cost::Free},
    {"ad-result", Cost::Free},
    {"notifications", Cost::Free},
    {"rooms", Cost::Free},
    {"set-pref", Cost::Free},
    {"del-pref", Cost::Free},
    {"pref", Cost::Free},
    {"expect-pref", Cost::Free},
    {"prefs", Cost::Free},
    {"expect-log", Cost::Free},
    {"cloud-sign-in", Cost::Free},
    {"cloud-put", Cost::Upload},
    {"cloud-get", Cost::Free},
    {"expect-cloud", Cost::Free},
    {"expect-cloud-entry", Cost::Free},
    {"delete-file", Cost::Free},  // inside the data directory only
    {"expect-file", Cost::Free},
    {"expect-snapshot", Cost::Free},
    {"expect-snapshot-keys-in-store", Cost::Free},
    {"launch", Cost::Launch},
    {"frames", Cost::Frames},
    {"wait", Cost::Seconds},
    {"tap", Cost::Taps},
    {"tap-at", Cost::OneFrame},
    {"drag", Cost::DragFrames},
    {"wheel", Cost::OneFrame},
    {"key", Cost::KeyFrames},
    {"pointer", Cost::Free},  // queued for the next frame, which another line runs
    {"seed", Cost::Free},
    {"time-zone", Cost::Free},
    {"focus", Cost::Free},
    {"pause", Cost::Free},
    {"restart", Cost::Launch},
    {"kill", Cost::Launch},
    {"autoplay", Cost::Seconds},
    {"autoplay-days", Cost::Left},  // hours of play a day: far past any budget
    {"roulette-pose", Cost::Free},
    {"start-buf", Cost::Free},
    {"cat-event", Cost::Free},
    {"print", Cost::Free},
    {"expect", Cost::Free},
    {"expect-font", Cost::Free},
    {"expect-alpha", Cost::Free},
    {"expect-sprite", Cost::Free},
    {"expect-active", Cost::Free},
    {"expect-interactable", Cost::Free},
    {"expect-anim", Cost::Free},
    {"expect-x", Cost::Free},
    {"expect-sound", Cost::Free},
    {"state", Cost::Free},
    {"expect-state", Cost::Free},
    {"screenshot", Cost::Left},
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The words of a line as the runner sees them: the comment taken off (a `#` at the start or
// after a blank; `\#` is a plain `#`), split at blanks.
std::vector<std::string> Words(std::string_view line) {
  std::string text;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\' && i + 1 < line.size()) {
      if (line[i + 1] != '#') text.push_back(c);
      text.push_back(line[++i]);
      continue;
    }
    if (c == '#' && (i == 0 || IsBlank(line[i - 1]))) break;
    text.push_back(c);
  }
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    size_t j = i;
    while (j < text.size() && !IsBlank(text[j])) ++j;
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

// Word `i` as a count, or `fallback` when there is none. A word that is no number costs
// nothing: the runner refuses it. Anything the runner might read as more than `limit` (an
// infinity, a number too large) comes back as more than `limit`.
double Count(const std::vector<std::string>& words, size_t i, double fallback) {
  if (i >= words.size()) return fallback;
  const char* text = words[i].c_str();
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || *end != '\0' || std::isnan(v) || v < 0) return 0;
  return v;
}

// The frames a line runs, as far as the runner would let it; -1 for a launch; HUGE_VAL for a
// line that is left out.
double FramesOf(std::string_view line, const std::vector<std::string>& words) {
  const auto it = kCosts.find(words[0]);
  if (it == kCosts.end()) return 0;  // an unknown command: the runner stops there
  switch (it->second) {
    case Cost::Upload: return line.find('@') == std::string_view::npos ? 0 : HUGE_VAL;
    case Cost::Free: return 0;
    case Cost::Frames: return Count(words, 1, 0);
    case Cost::Seconds: return Count(words, 1, 0) * 60;
    case Cost::Taps: return Count(words, 2, 1) * std::max(1.0, Count(words, 3, 1));
    case Cost::DragFrames: return Count(words, 4, 10);
    case Cost::OneFrame: return 1;
    case Cost::KeyFrames: return Count(words, 2, 1);
    case Cost::Launch: return -1;
    case Cost::Left: return HUGE_VAL;
  }
  return HUGE_VAL;
}

// The script with the lines that would go past the budgets left out.
std::string Weighed(std::string_view script) {
  std::string kept;
  double frames = 0;
  int launches = 0;
  size_t start = 0;
  while (start <= script.size()) {
    size_t end = script.find('\n', start);
    if (end == std::string_view::npos) end = script.size();
    const std::string_view line = script.substr(start, end - start);
    start = end + 1;
    const std::vector<std::string> words = Words(line);
    if (!words.empty()) {
      const double cost = FramesOf(line, words);
      if (cost < 0) {
        if (++launches > kLaunchBudget) continue;
        // A launch runs the first frame of the room.
        frames += 1;
      } else {
        if (!(frames + cost <= kFrameBudget)) continue;
        frames += cost;
      }
    }
    kept.append(line);
    kept.push_back('\n');
  }
  return kept;
}

fs::path gDataRoot;
long gRun = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static QuietLog quiet;
  Log::SetSink(&quiet);
  for (const std::string_view name : HeadlessRunner::CommandNames()) {
    if (kCosts.find(name) == kCosts.end()) {
      std::fprintf(stderr, "ScenarioFuzz: the script command \"%.*s\" is new; weigh it in kCosts first\n",
                   static_cast<int>(name.size()), name.data());
      std::exit(1);
    }
  }
  gDataRoot = fs::temp_directory_path() / ("sg-fuzz-scenario-" + std::to_string(::getpid()));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string script = Weighed(std::string_view(reinterpret_cast<const char*>(data), size));
  const fs::path dir = gDataRoot / std::to_string(gRun++);
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);

  LaunchOptions options;
  options.headless = true;
  options.dataDir = dir;
  options.assets = fs::path(SG_SOURCE_DIR) / "data";
  options.roomSet = "test";
  std::ostringstream out, err;
  int code = 0;
  {
    HeadlessRunner runner(options, out, err);
    std::istringstream in(script);
    code = runner.Run(in, "fuzz.scn");
  }
  FUZZ_CHECK(code == 0 || code == 1);
  if (code == 1) {
    // The failure is told once, naming the line: "fuzz.scn:12: ...".
    const std::string e = err.str();
    const size_t at = e.rfind("fuzz.scn:");
    FUZZ_CHECK(at != std::string::npos);
    FUZZ_CHECK(e.find('\n', at) == e.size() - 1);
  }
  fs::remove_all(dir, ec);
  return 0;
}
