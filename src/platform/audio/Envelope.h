#pragma once

// How a note's loudness moves: it rises over `attack`, falls over `decay` to the `sustain`
// level (0..1), holds while the note lasts, and fades out over `release` after it ends.
// Times are in seconds.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.05f;
};
