#pragma once

#include <string>
#include <vector>

#include "platform/audio/SynthNote.h"
#include "platform/audio/SynthVoice.h"

// Everything needed to synthesise one clip: its voices and the notes they play.
struct ClipRecipe {
  std::string name;
  // The file the recipe came from, for messages.
  std::string file;
  // A looping clip wraps the tails of its last notes onto its start, so it repeats seamlessly.
  bool loop = false;
  // Seconds; 0 means "until the last note has faded" (or, for a loop, until the last note ends).
  double length = 0.0;
  std::vector<SynthVoice> voices;
  std::vector<SynthNote> notes;
};
