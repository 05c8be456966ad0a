#pragma once

#include <cstdint>
#include <string>

// The one random generator of the game. A seed reproduces a whole run: the mapping from the
// generator's output to ranges is our own, so it does not change with the standard library.
class Random {
public:
  explicit Random(uint64_t seed = 0x5eed5eedULL) { Seed(seed); }

  void Seed(uint64_t seed);
  // A uniform integer in [min, maxExclusive); min when the range is empty.
  int32_t Range(int32_t min, int32_t maxExclusive);
  // A uniform float in [min, max], both ends included. Inline: routines that sleep a random
  // while draw one at every wake.
  float Range(float min, float max) {
    const float t = static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1u);
    return min + (max - min) * t;
  }
  // A uniform float in [0, 1).
  float Value01();
  // A random version-4 GUID: 36 characters, lower-case hexadecimal with hyphens.
  std::string NewGuid();
  // xoshiro256** : small state, fast, and good enough for a game's draws.
  uint64_t NextU64() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
  }

private:
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t s_[4] = {};
};
