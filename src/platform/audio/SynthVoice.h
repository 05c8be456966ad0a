#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/Envelope.h"
#include "platform/audio/Oscillator.h"

// The timbre shared by the notes of one recipe layer.
struct SynthVoice {
  Oscillator oscillator = Oscillator::Sine;
  Envelope envelope;
  float gain = 0.3f;
  // One-pole filter corners in Hz; 0 leaves the band open.
  float lowPass = 0.0f;
  float highPass = 0.0f;
  // -1 (left) .. 1 (right); any non-zero pan makes the clip stereo.
  float pan = 0.0f;
  // The pitch glides through these offsets in semitones, evenly spread over each note.
  std::vector<float> slide;
  // Start of the noise sequence, so each take of a noisy sound is its own.
  uint32_t seed = 1;
};
