/*
 * Renders small JSON recipes and measures the resulting samples instead of comparing them with
 * stored sounds. Render() wraps the JSON of one clip into a recipe file and synthesizes it; Window
 * then looks at a stretch of one channel and works out its peak, pitch or roughness. Most tests
 * check one feature of the synthesizer this way, with windows placed where that feature alone
 * decides the value. The last test makes clips in pieces through Start, RenderFrames and Finish
 * and expects exactly what a single Render gives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/audio/AudioSynth.h"
#include "platform/audio/ClipRecipeReader.h"

namespace {

// The clip of a one-clip recipe file whose clip is `clip` (a JSON object).
AudioClip Render(const std::string& clip) {
  // The text leaves the outer object and "clips" open, and the two braces at the end close them.
  // at(0) throws if the reader returns no recipe.
  const auto recipes = ClipRecipeReader::ReadText(R"({"clips": {"Test": )" + clip + "}}", "test.json");
  return AudioSynth::Render(recipes.at(0));
}

// Channel `ch` of `clip` between `from` and `to` seconds.
struct Window {
  // Held by reference, so the clip must outlive the window; the tests keep each rendered clip in a
  // variable of its own.
  const AudioClip& clip;
  double from, to;
  int ch = 0;
  size_t First() const { return static_cast<size_t>(from * AudioClip::kSampleRate); }
  // Frames run from First() up to but not including Last(). The end is cut to the clip, so a
  // window may ask for 1.0 s of a 0.3 s clip.
  size_t Last() const { return std::min(clip.FrameCount(), static_cast<size_t>(to * AudioClip::kSampleRate)); }
  // Samples are interleaved by frame: in stereo, frame 10 of channel 1 is sample 21.
  float At(size_t f) const { return clip.Samples()[f * clip.Channels() + ch]; }
  float Peak() const {
    float p = 0.0f;
    for (size_t f = First(); f < Last(); ++f) p = std::max(p, std::fabs(At(f)));
    return p;
  }
  // Pitch from the spacing of upward zero crossings, each placed between its two samples.
  double Hz() const {
    int crossings = 0;
    double first = 0.0, last = 0.0;
    // Starts one frame in, because each step also reads the frame before it.
    for (size_t f = First() + 1; f < Last(); ++f) {
      const float a = At(f - 1), b = At(f);
      // Zero counts as the upper side only, so a wave that touches exactly 0 on its way up is
      // counted once.
      if (!(a < 0.0f && b >= 0.0f)) continue;
      // The straight line between the two samples gives the fraction: a = -0.1 and b = 0.3 cross a
      // quarter of a frame after f - 1.
      const double t = static_cast<double>(f - 1) + a / (a - b);
      if (crossings++ == 0) first = t;
      last = t;
    }
    // n crossings enclose n - 1 periods: 11 crossings spread over 0.1 s are 10 periods, so 100 Hz.
    // With fewer than two there is no period to measure and the result is 0.
    return crossings < 2 ? 0.0 : (crossings - 1) * AudioClip::kSampleRate / (last - first);
  }
  // How much of the signal is fast change: the share of high frequencies.
  double Roughness() const {
    double diff = 0.0, level = 0.0;
    for (size_t f = First() + 1; f < Last(); ++f) {
      diff += std::pow(At(f) - At(f - 1), 2);
      level += std::pow(At(f), 2);
    }
    // Dividing by the level cancels the gain, so loud and quiet clips compare fairly. The window
    // must hold some sound; silence gives 0 / 0, and a NaN fails the comparisons.
    return diff / level;
  }
};

TEST(AudioSynth, EveryOscillatorPlaysItsPitchAtItsGain) {
  for (const char* osc : {"sine", "square", "triangle", "saw"}) {
    const AudioClip clip = Render(std::string(R"({"layers": [{"osc": ")") + osc +
                                  R"(", "freq": "A4", "duration": 0.5, "gain": 0.5,
                                     "envelope": {"attack": 0.01, "decay": 0.01, "sustain": 1.0, "release": 0.01}}]})");
    // Lies after the attack and decay, which end at 0.02 s, and before the release at 0.5 s, so
    // only the held level is measured.
    const Window steady{clip, 0.1, 0.4};
    EXPECT_NEAR(steady.Hz(), 440.0, 440.0 * 0.01) << osc;
    EXPECT_NEAR(steady.Peak(), 0.5f, 0.05f) << osc;
  }
}

TEST(AudioSynth, EnvelopeRisesDecaysHoldsAndReleases) {
  const AudioClip clip = Render(R"({"layers": [{"osc": "sine", "freq": 1000, "duration": 0.4, "gain": 0.8,
      "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.1}}]})");
  // 0.4 s of note plus 0.1 s of release, which comes after the duration and not out of it.
  EXPECT_NEAR(clip.Length(), 0.5f, 0.001f);
  // At 0.05 s the 0.1 s attack is half done: 0.5 * 0.8 = 0.4. The 4 ms window spans four cycles of
  // the 1000 Hz sine, enough to catch its crest.
  EXPECT_NEAR(Window(clip, 0.048, 0.052).Peak(), 0.4f, 0.03f);   // half way up
  EXPECT_NEAR(Window(clip, 0.095, 0.105).Peak(), 0.8f, 0.03f);   // the top
  EXPECT_NEAR(Window(clip, 0.25, 0.39).Peak(), 0.4f, 0.02f);     // sustain
  // A straight fall from 0.4 would still be at 0.2 here, so the bound asks for a release that
  // drops faster at first.
  EXPECT_LT(Window(clip, 0.45, 0.5).Peak(), 0.1f);               // most of the release is done
  EXPECT_LT(Window(clip, 0.499, 0.5).Peak(), 0.005f);            // and it ends in silence
}

TEST(AudioSynth, SlideGlidesThroughEverySemitoneOffset) {
  // The pitch starts at A4, climbs to +12 semitones at 0.5 s and is back at 0 by 1.0 s, which is
  // 24 semitones a second.
  const AudioClip clip = Render(R"({"layers": [{"osc": "sine", "freq": "A4", "duration": 1.0, "slide": [12, 0],
      "envelope": {"sustain": 1.0}}]})");
  // Half a second per octave: 0.025 s is 0.6 semitones along.
  const double nearEnds = 440.0 * std::pow(2.0, 0.6 / 12);
  EXPECT_NEAR(Window(clip, 0.0, 0.05).Hz(), nearEnds, 5.0);
  // This window straddles the turn at 0.5 s. Its frames lie 0.005 s from the top on average, which
  // is 0.12 semitones below 880 Hz.
  EXPECT_NEAR(Window(clip, 0.49, 0.51).Hz(), 880.0 * std::pow(2.0, -0.12 / 12), 8.0);
  EXPECT_NEAR(Window(clip, 0.95, 1.0).Hz(), nearEnds, 5.0);
}

TEST(AudioSynth, LowPassTakesTheHissOutOfNoise) {
  // Left open at the end so that each clip can add its own filter. The shared seed gives all three
  // the same noise, leaving the filter as the only difference.
  const std::string noise = R"({"layers": [{"osc": "noise", "duration": 0.5, "seed": 7, "envelope": {"sustain": 1.0})";
  const AudioClip open = Render(noise + "}]}");
  const AudioClip dull = Render(noise + R"(, "lowPass": 500}]})");
  const AudioClip thin = Render(noise + R"(, "highPass": 10000}]})");
  const double openRough = Window(open, 0.1, 0.4).Roughness();
  EXPECT_LT(Window(dull, 0.1, 0.4).Roughness(), openRough * 0.05);
  EXPECT_GT(Window(thin, 0.1, 0.4).Roughness(), openRough * 1.2);
  EXPECT_GT(Window(dull, 0.1, 0.4).Peak(), 0.01f);  // quieter, not silent
}

TEST(AudioSynth, LoopWrapsItsTailOntoItsStartAndOneShotDoesNot) {
  // A note in the last half second of a one-second clip, with a long release.
  const std::string layers = R"("length": 1.0, "layers": [{"osc": "sine", "freq": 500, "start": 0.5, "duration": 0.5,
      "envelope": {"sustain": 1.0, "release": 0.3}}])";
  const AudioClip loop = Render("{\"loop\": true, " + layers + "}");
  const AudioClip once = Render("{" + layers + "}");
  EXPECT_TRUE(loop.Loops());
  EXPECT_FALSE(once.Loops());
  // The note ends at 1.0 s and its release runs to 1.3 s; in the loop that tail lands on 0.0 to
  // 0.3 s.
  EXPECT_GT(Window(loop, 0.0, 0.05).Peak(), 0.1f);
  // Compared with exactly 0: nothing may be mixed in before the note starts at 0.5 s.
  EXPECT_EQ(Window(once, 0.0, 0.45).Peak(), 0.0f);
  EXPECT_EQ(Window(loop, 0.35, 0.45).Peak(), 0.0f);  // the tail is over before the note comes again
}

TEST(AudioSynth, PanMakesStereoAndPlacesTheVoice) {
  const AudioClip clip = Render(R"({"layers": [
      {"osc": "sine", "freq": 300, "duration": 0.3, "pan": -1},
      {"osc": "sine", "freq": 700, "duration": 0.3, "pan": 0.5, "start": 0.4}]})");
  ASSERT_EQ(clip.Channels(), 2);
  EXPECT_GT(Window(clip, 0.1, 0.2, 0).Peak(), 0.1f);
  EXPECT_LT(Window(clip, 0.1, 0.2, 1).Peak(), 1e-4f);
  // Taken after the second voice's start at 0.4 s. A pan of 0.5 leans to the right but must leave
  // some of the voice on the left.
  const float left = Window(clip, 0.5, 0.6, 0).Peak(), right = Window(clip, 0.5, 0.6, 1).Peak();
  EXPECT_GT(right, left * 1.5f);
  EXPECT_GT(left, 0.0f);
}

TEST(AudioSynth, LoudMixIsScaledIntoFullScaleAndQuietOneIsLeftAlone) {
  const AudioClip loud = Render(R"({"layers": [{"osc": "square", "chord": ["C4", "E4", "G4", "C5"], "duration": 0.3,
      "gain": 1.0, "envelope": {"sustain": 1.0}}]})");
  const AudioClip quiet = Render(R"({"layers": [{"osc": "sine", "freq": 440, "duration": 0.3, "gain": 0.25,
      "envelope": {"sustain": 1.0}}]})");
  const Window all{loud, 0.0, 1.0};
  // The mix is brought down to a ceiling of 0.95, with a little room for float rounding. The lower
  // bound below shows it is reduced no further than needed.
  EXPECT_LE(all.Peak(), 0.95f + 1e-6f);
  EXPECT_GT(all.Peak(), 0.9f);
  // Stays at its own gain of 0.25: scaling only turns a mix down and never lifts a quiet one.
  EXPECT_NEAR(Window(quiet, 0.0, 1.0).Peak(), 0.25f, 0.01f);
}

TEST(AudioSynth, SameRecipeSameSoundOtherSeedOtherGrain) {
  const std::string a = R"({"layers": [{"osc": "noise", "duration": 0.1, "seed": 1}]})";
  const std::string b = R"({"layers": [{"osc": "noise", "duration": 0.1, "seed": 2}]})";
  const AudioClip a1 = Render(a), a2 = Render(a), b1 = Render(b);
  // The four-iterator std::equal also compares the lengths, so a clip that is merely the start of
  // the other does not pass.
  EXPECT_TRUE(std::equal(a1.Samples().begin(), a1.Samples().end(), a2.Samples().begin(), a2.Samples().end()));
  EXPECT_FALSE(std::equal(a1.Samples().begin(), a1.Samples().end(), b1.Samples().begin(), b1.Samples().end()));
}

TEST(AudioSynth, MadeInPiecesItSoundsTheSameToTheSample) {
  // Long clips are made a stretch at a time on several threads; each stretch works its notes
  // out from their start, so where the cuts fall must change no sample.
  struct Case {
    const char* what;
    const char* clip;
  };
  const Case cases[] = {
      {"a stereo loop whose tails wrap onto its start",
       R"({"loop": true, "layers": [
           {"osc": "saw", "step": 0.125, "pattern": "C4 E4 G4 - C5 . E5 G5", "lowPass": 900, "pan": -0.5,
            "envelope": {"attack": 0.01, "decay": 0.05, "sustain": 0.6, "release": 0.4}},
           {"osc": "square", "freq": "A3", "duration": 0.6, "start": 0.5, "slide": [3, -2], "highPass": 200, "pan": 0.7,
            "envelope": {"release": 0.5}},
           {"osc": "noise", "step": 0.25, "pattern": "x . x x", "gain": 0.2, "lowPass": 3000}]})"},
      {"a one-shot cut short by its length", R"({"length": 0.3, "layers": [
           {"osc": "sine", "chord": ["C5", "E5", "G5"], "duration": 0.8, "envelope": {"release": 0.2}},
           {"osc": "triangle", "freq": 330, "start": 0.1, "duration": 0.05}]})"},
      {"a loop shorter than its note", R"({"loop": true, "length": 0.2, "layers": [
           {"osc": "triangle", "freq": "E4", "duration": 1.0, "start": 0.15, "envelope": {"attack": 0.3, "decay": 0.3, "sustain": 0.5}}]})"},
  };
  for (const Case& c : cases) {
    const auto recipes = ClipRecipeReader::ReadText(R"({"clips": {"Test": )" + std::string(c.clip) + "}}", "test.json");
    const ClipRecipe& recipe = recipes.at(0);
    const AudioClip whole = AudioSynth::Render(recipe);
    for (int64_t piece : {1000, 4410, 9999, 100000}) {
      // A fresh mix for each piece size, since Finish takes the mix over once all its stretches
      // are in.
      AudioSynth::Mix mix = AudioSynth::Start(recipe);
      // The last stretch first, as another thread may well take it first.
      int64_t first = (mix.frames - 1) / piece * piece;
      // With 2500 frames and pieces of 1000 the stretches start at 2000, 1000 and 0. The last one
      // asks for frames up to 3000, so RenderFrames has to accept an end beyond the mix. The index
      // is signed, which lets the loop end below zero.
      for (; first >= 0; first -= piece) AudioSynth::RenderFrames(recipe, first, first + piece, mix);
      const AudioClip pieced = AudioSynth::Finish(recipe, std::move(mix));
      EXPECT_EQ(pieced.Channels(), whole.Channels()) << c.what;
      EXPECT_TRUE(std::equal(pieced.Samples().begin(), pieced.Samples().end(), whole.Samples().begin(), whole.Samples().end()))
          << c.what << ", pieces of " << piece << " frames";
    }
    // Two silent clips would be equal too, so the whole clip must be heard to sound.
    EXPECT_GT(Window(whole, 0.0, 0.2).Peak(), 0.01f) << c.what;
  }
}

}  // namespace
