#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipRecipe.h"

// Turns clip recipes into sound. Every layer is a plain loop over its samples (band-limited
// square and saw, polynomial sine, filtered noise, ADSR envelope, exponential pitch glides),
// so the whole game's palette builds in a few tens of milliseconds.
class AudioSynth {
public:
  // The clip `recipe` describes; the same recipe always gives the same samples. A mix that
  // would go past full scale is scaled down as a whole, so no sample leaves [-1, 1].
  static AudioClip Render(const ClipRecipe& recipe);

  // The same clip made in pieces, so a long one can be shared among threads: Start, then
  // RenderFrames for ranges of frames that together cover the clip (each range on one thread
  // at a time, different ranges at once), then Finish. The samples are those of Render to the
  // bit, however the frames are split.
  struct Mix {
    std::vector<float> samples;  // interleaved, `channels` a frame
    int channels = 1;
    int64_t frames = 0;
  };
  static Mix Start(const ClipRecipe& recipe);
  // The frames and channels Start would give, without the samples (no memory taken).
  static Mix Measure(const ClipRecipe& recipe);
  // The samples of Render alone, for a clip made on first use.
  static std::vector<float> RenderSamples(const ClipRecipe& recipe);
  // Adds every note's sound to the frames [firstFrame, endFrame) of `mix` and to no other.
  static void RenderFrames(const ClipRecipe& recipe, int64_t firstFrame, int64_t endFrame, Mix& mix);
  static AudioClip Finish(const ClipRecipe& recipe, Mix mix);

private:
  static int64_t ClipFrames(const ClipRecipe& recipe);
  static void Normalise(std::vector<float>& samples);
};
