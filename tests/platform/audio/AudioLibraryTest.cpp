#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <fstream>
#include <span>
#include <string>
#include <thread>

#include "platform/audio/AudioLibrary.h"

namespace {

// The shipped sounds are built once for the whole suite: every test looks at the same clips.
class AudioLibraryShipped : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    lib_ = std::make_unique<AudioLibrary>(AudioLibrary::LoadFrom(std::filesystem::path(SG_SOURCE_DIR) / "data"));
  }
  static void TearDownTestSuite() { lib_.reset(); }
  // Throws on an unknown name, so a missing clip shows up as a failed test instead of a read
  // through a null pointer.
  static const AudioClip& Clip(const char* name) {
    const AudioClip* c = lib_->Find(name);
    if (!c) throw std::runtime_error(std::string("no clip ") + name);
    return *c;
  }
  inline static std::unique_ptr<AudioLibrary> lib_;
};

struct Expected {
  const char* name;
  // Seconds, and both bounds are themselves allowed.
  float minLength, maxLength;
  bool loops;
};

// What the game asks for by name, with the length each is meant to have: effects within
// 3 s but the wheel's spin, which a second spin jumps to its 3-second mark; music loops of 8 to 16 s.
constexpr Expected kShipped[] = {
    {"Scratch_0", 0.08f, 0.2f, false},   {"Scratch_1", 0.08f, 0.2f, false},  {"CatScratch_0", 0.1f, 0.5f, false},
    {"CatScratch_1", 0.1f, 0.5f, false}, {"FirstPrize", 1.5f, 2.5f, false},  {"CatSFX_0", 0.15f, 1.0f, false},
    {"CatSFX_1", 0.15f, 1.0f, false},    {"CatSFX_2", 0.15f, 1.0f, false},   {"Stamp", 0.05f, 0.5f, false},
    {"CoinGet", 0.05f, 0.5f, true},      {"CoinAppear", 0.05f, 0.5f, false}, {"GemGet", 0.1f, 1.0f, false},
    {"GemAppear", 0.1f, 1.0f, false},    {"BtnOK", 0.03f, 0.4f, false},      {"BtnClassUp", 0.03f, 0.4f, false},
    {"BtnPurchase", 0.03f, 0.5f, false}, {"Success", 0.3f, 1.5f, false},     {"ChangeSpoon", 0.3f, 1.5f, false},
    {"Spin", 3.5f, 6.5f, false},         {"Rabbit", 0.1f, 0.6f, false},      {"BGM", 8.0f, 16.0f, true},
    {"BGMFever", 8.0f, 16.0f, true},
};

TEST_F(AudioLibraryShipped, EveryClipHasItsLengthAndSoundWithinFullScale) {
  for (const Expected& e : kShipped) {
    const AudioClip* clip = lib_->Find(e.name);
    ASSERT_NE(clip, nullptr) << e.name;
    EXPECT_EQ(clip->Name(), e.name);
    EXPECT_GE(clip->Length(), e.minLength) << e.name;
    EXPECT_LE(clip->Length(), e.maxLength) << e.name;
    EXPECT_EQ(clip->Loops(), e.loops) << e.name;
    float peak = 0.0f;
    bool finite = true;
    for (float s : clip->Samples()) {
      // Finiteness needs its own flag: std::max(peak, NaN) keeps the old peak, so a NaN sample
      // would slip past both peak checks below.
      finite = finite && std::isfinite(s);
      peak = std::max(peak, std::fabs(s));
    }
    EXPECT_TRUE(finite) << e.name;
    EXPECT_GT(peak, 0.2f) << e.name << " is too quiet";
    EXPECT_LE(peak, 1.0f) << e.name << " clips";
  }
}

TEST_F(AudioLibraryShipped, MusicSoundsAllTheWayThrough) {
  // A loop with a silent stretch would sound like the music broke off.
  for (const char* name : {"BGM", "BGMFever"}) {
    const AudioClip& clip = Clip(name);
    // Half a second of samples. Channels are interleaved, so a stereo window holds twice as many
    // floats as a mono one for the same time.
    const size_t window = AudioClip::kSampleRate / 2 * static_cast<size_t>(clip.Channels());
    // Only whole windows are measured; a remainder shorter than half a second at the end is left
    // out, which also keeps the inner loop inside the buffer.
    for (size_t from = 0; from + window <= clip.Samples().size(); from += window) {
      float peak = 0.0f;
      for (size_t i = from; i < from + window; ++i) peak = std::max(peak, std::fabs(clip.Samples()[i]));
      EXPECT_GT(peak, 0.05f) << name << " is silent around " << from / clip.Channels() / double(AudioClip::kSampleRate) << " s";
    }
  }
}

TEST_F(AudioLibraryShipped, TakesAndButtonsSoundDifferent) {
  auto differ = [](const AudioClip& a, const AudioClip& b) {
    // The sizes are compared first because the three-iterator std::equal reads as many samples
    // from b as a has.
    return a.Samples().size() != b.Samples().size() ||
           !std::equal(a.Samples().begin(), a.Samples().end(), b.Samples().begin());
  };
  const char* groups[][3] = {{"Scratch_0", "Scratch_1", nullptr},
                             {"CatScratch_0", "CatScratch_1", nullptr},
                             {"CatSFX_0", "CatSFX_1", "CatSFX_2"},
                             {"BtnOK", "BtnClassUp", "BtnPurchase"},
                             {"GemGet", "GemAppear", nullptr},
                             {"CoinGet", "CoinAppear", nullptr}};
  for (const auto& g : groups) {
    // Compares every pair once: a group of three gives 0-1, 0-2 and 1-2. A nullptr fills up a
    // shorter group and ends both loops.
    for (int i = 0; i < 3 && g[i]; ++i)
      for (int j = i + 1; j < 3 && g[j]; ++j) EXPECT_TRUE(differ(Clip(g[i]), Clip(g[j]))) << g[i] << " / " << g[j];
  }
}

// A headless run makes each clip only when something asks for its samples; what it then makes
// must be the clip the window would have made at start, to the bit, from any thread first.
TEST_F(AudioLibraryShipped, ClipsMadeOnFirstUseAreTheClipsMadeAtLoad) {
  const AudioLibrary lazy =
      AudioLibrary::LoadFrom(std::filesystem::path(SG_SOURCE_DIR) / "data", AudioLibrary::Synthesis::OnFirstUse);
  ASSERT_EQ(lazy.Names(), lib_->Names());
  for (std::string_view name : lazy.Names()) {
    const AudioClip& clip = *lazy.Find(name);
    EXPECT_FALSE(clip.Made()) << name << " was made before anything asked for it";
  }
  // Two threads asking at once for the longest clip get the same samples, made once.
  const AudioClip& music = *lazy.Find("BGM");
  std::span<const float> first, second;
  std::thread other([&] { first = music.Samples(); });
  second = music.Samples();
  other.join();
  EXPECT_EQ(first.data(), second.data());
  for (std::string_view name : lazy.Names()) {
    const AudioClip& made = *lazy.Find(name);
    const AudioClip& loaded = *lib_->Find(name);
    EXPECT_EQ(made.FrameCount(), loaded.FrameCount()) << name;
    EXPECT_EQ(made.Channels(), loaded.Channels()) << name;
    EXPECT_EQ(made.Loops(), loaded.Loops()) << name;
    ASSERT_EQ(made.Samples().size(), loaded.Samples().size()) << name;
    EXPECT_TRUE(std::equal(made.Samples().begin(), made.Samples().end(), loaded.Samples().begin())) << name;
    EXPECT_TRUE(made.Made()) << name;
  }
}

// A recipe that is broken stops the start just the same when nothing is made yet.
TEST(AudioLibraryOnFirstUse, ABrokenRecipeIsReportedAtLoad) {
  const auto dir = std::filesystem::temp_directory_path() / "sg-audio-lazy-broken";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "audio");
  { std::ofstream(dir / "audio" / "bad.json") << "{ this is not a recipe"; }
  EXPECT_THROW(AudioLibrary::LoadFrom(dir, AudioLibrary::Synthesis::OnFirstUse), std::runtime_error);
  std::filesystem::remove_all(dir);
}

}  // namespace
