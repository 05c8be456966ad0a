#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLibrary.h"
#include "support/TempDir.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

// Writes `clip` as a 16-bit PCM WAV file, the format the sound device plays it in; `times`
// copies one after another, so a loop's join lies inside the file.
void WriteWav(const AudioClip& clip, const fs::path& file, int times = 1) {
  const auto samples = clip.Samples();
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2 * static_cast<size_t>(times));
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto channels = static_cast<uint16_t>(clip.Channels());
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(channels);
  u32(AudioClip::kSampleRate);
  u32(AudioClip::kSampleRate * 2u * channels);
  u16(static_cast<uint16_t>(2 * channels));
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (int t = 0; t < times; ++t)
    for (float s : samples) {
      const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
      out.write(reinterpret_cast<const char*>(&v), 2);
    }
}

// The sox program, or nothing where it is not installed.
std::optional<std::string> FindSox() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const fs::path p = fs::path(dir) / "sox";
    if (::access(p.c_str(), X_OK) == 0) return p.string();
  }
  return std::nullopt;
}

// What `sox FILE -n EFFECTS... stats` reports on its error stream, one "name value" a line.
std::map<std::string, double> SoxStats(const std::string& sox, const fs::path& wav, const fs::path& report,
                                       std::vector<std::string> effects = {}) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string file = wav.string();
  effects.push_back("stats");
  std::vector<char*> argv = {const_cast<char*>(sox.c_str()), file.data(), const_cast<char*>("-n")};
  for (std::string& e : effects) argv.push_back(e.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, sox.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  std::map<std::string, double> stats;
  if (spawned != 0) return stats;
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::ifstream in(report);
  for (std::string line; std::getline(in, line);) {
    // "Pk lev dB      -3.21": the name, then the first column (all channels together).
    std::istringstream words(line);
    std::string name, word;
    double value = 0.0;
    while (words >> word) {
      char* end = nullptr;
      const double v = std::strtod(word.c_str(), &end);
      if (end && *end == '\0' && !word.empty()) {
        value = v;
        break;
      }
      name += (name.empty() ? "" : " ") + word;
    }
    if (!name.empty()) stats[name] = value;
  }
  return stats;
}

// The largest jump between neighbouring frames of one channel inside [from, to).
float LargestStep(const AudioClip& clip, size_t from, size_t to) {
  const auto s = clip.Samples();
  const auto ch = static_cast<size_t>(clip.Channels());
  float most = 0.0f;
  for (size_t f = from + 1; f < to; ++f)
    for (size_t c = 0; c < ch; ++c) most = std::max(most, std::fabs(s[f * ch + c] - s[(f - 1) * ch + c]));
  return most;
}

class ClipLevels : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    lib_ = std::make_unique<AudioLibrary>(AudioLibrary::LoadFrom(fs::path(SG_SOURCE_DIR) / "data"));
  }
  static void TearDownTestSuite() { lib_.reset(); }
  inline static std::unique_ptr<AudioLibrary> lib_;
};

bool IsMusic(const AudioClip& c) { return c.Name() == "BGM" || c.Name() == "BGMFever"; }

// Every clip as the player hears it, measured by sox: nothing clips, nothing is far louder or
// quieter than the rest, and the music sits under the effects.
TEST_F(ClipLevels, EveryClipPeaksBelowFullScaleAtAnEvenLoudness) {
  const std::optional<std::string> sox = FindSox();
  if (!sox) GTEST_SKIP() << "sox is not installed (scripts/install-deps installs it); the levels go unmeasured";
  TempDir temp("levels");
  // SG_CLIP_WAV_DIR keeps the files, to listen to them.
  const char* keep = std::getenv("SG_CLIP_WAV_DIR");
  const fs::path dir = keep && *keep ? fs::path(keep) : temp.Path();
  fs::create_directories(dir);
  struct Level {
    std::string name;
    double peak, loudness;
  };
  std::vector<Level> effects, music;
  std::ostringstream table;
  for (std::string_view name : lib_->Names()) {
    const AudioClip& clip = *lib_->Find(name);
    const fs::path wav = dir / (std::string(name) + ".wav");
    WriteWav(clip, wav);
    const auto stats = SoxStats(*sox, wav, dir / (std::string(name) + ".txt"));
    // Loudness: the RMS level of the part that sounds, the quiet ends (below -40 dB) trimmed, so a
    // short effect with a long fading tail is measured as it is heard.
    const auto sounding = SoxStats(*sox, wav, dir / (std::string(name) + ".sounding.txt"),
                                   {"silence", "1", "0.002", "-40d", "reverse", "silence", "1", "0.002", "-40d", "reverse"});
    ASSERT_TRUE(stats.count("Pk lev dB") && sounding.count("RMS lev dB")) << "sox gave no stats for " << name;
    const Level l{std::string(name), stats.at("Pk lev dB"), sounding.at("RMS lev dB")};
    table << l.name << " peak " << l.peak << " dBFS, loudness " << l.loudness << " dBFS\n";
    (IsMusic(clip) ? music : effects).push_back(l);
  }
  RecordProperty("levels", table.str());
  std::cout << table.str();
  ASSERT_FALSE(effects.empty());
  std::vector<double> loud;
  for (const Level& l : effects) loud.push_back(l.loudness);
  std::sort(loud.begin(), loud.end());
  const double median = loud[loud.size() / 2];
  for (const Level& l : effects) {
    // A little headroom: several effects sound at once over the music.
    EXPECT_LE(l.peak, -1.0) << l.name << " peaks too close to full scale";
    EXPECT_LE(l.loudness, median + 5.0) << l.name << " is much louder than the other effects (median " << median << ")";
    EXPECT_GE(l.loudness, median - 5.0) << l.name << " is much quieter than the other effects (median " << median << ")";
  }
  for (const Level& l : music) {
    EXPECT_LE(l.peak, -4.0) << l.name << " leaves the effects no room";
    EXPECT_LE(l.loudness, median - 3.0) << l.name << " would cover the effects (their median " << median << ")";
    EXPECT_GE(l.loudness, median - 9.0) << l.name << " is hard to hear under the effects (their median " << median << ")";
  }
}

// A one-shot starts and ends at rest, so neither edge clicks.
TEST_F(ClipLevels, OneShotsStartAndEndWithoutAClick) {
  for (std::string_view name : lib_->Names()) {
    const AudioClip& clip = *lib_->Find(name);
    if (clip.Loops()) continue;
    const auto s = clip.Samples();
    const auto ch = static_cast<size_t>(clip.Channels());
    for (size_t c = 0; c < ch; ++c) {
      EXPECT_LE(std::fabs(s[c]), 0.02f) << name << " starts with a jump";
      EXPECT_LE(std::fabs(s[s.size() - ch + c]), 0.01f) << name << " is cut off while it still sounds";
    }
  }
}

// Where a loop's end meets its start the wave goes on as smoothly as anywhere inside it: the
// step across the join is no larger than the steps around it.
TEST_F(ClipLevels, LoopsJoinWithoutAClick) {
  for (std::string_view name : lib_->Names()) {
    const AudioClip& clip = *lib_->Find(name);
    if (!clip.Loops()) continue;
    const auto s = clip.Samples();
    const auto ch = static_cast<size_t>(clip.Channels());
    const size_t frames = clip.FrameCount();
    const size_t near = std::min<size_t>(frames / 2, AudioClip::kSampleRate / 20);  // 50 ms each side
    const float around = std::max(LargestStep(clip, 0, near), LargestStep(clip, frames - near, frames));
    for (size_t c = 0; c < ch; ++c) {
      const float join = std::fabs(s[c] - s[(frames - 1) * ch + c]);
      EXPECT_LE(join, std::max(around, 0.002f)) << name << " clicks where it repeats (channel " << c << ")";
    }
  }
}

}  // namespace
