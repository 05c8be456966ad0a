#pragma once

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
};
