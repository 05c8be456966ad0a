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
  // A uniform float in [min, max], both ends included.
  float Range(float min, float max);
  // A uniform float in [0, 1).
  float Value01();
  // A random version-4 GUID: 36 characters, lower-case hexadecimal with hyphens.
  std::string NewGuid();
  uint64_t NextU64();

private:
  uint64_t s_[4] = {};
};
