#pragma once

// One sounding note of a recipe: which voice plays it, at what pitch, from when, for how long
// (before the release of its envelope). Noise notes ignore the frequency.
struct SynthNote {
  int voice = 0;
  float frequency = 440.0f;
  double start = 0.0;
  double duration = 0.1;
};
