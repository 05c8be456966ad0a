/*
 * Spreads one 64-bit seed over the generator's four state words and turns its raw draws into
 * ranges, fractions and GUIDs. The draws share one state, so the order of calls decides what each
 * one gets.
 */
#include "platform/runtime/Random.h"

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) {
  // SplitMix advances `seed` through its reference, so the four words differ even for seed 0; with
  // an all-zero state the generator would return 0 forever.
  for (auto& s : s_) s = SplitMix(seed);
}

int32_t Random::Range(int32_t min, int32_t maxExclusive) {
  if (maxExclusive <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Multiply-shift on 32 random bits; the bias is below 2^-32 per value for any int32 span.
  const uint64_t r = NextU64() >> 32;
  // For a span of 6, r = 0x80000000 picks 3 and the largest r picks 5, so maxExclusive itself is
  // never returned.
  const uint64_t pick = (r * span) >> 32;
  return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(pick));
}

// 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24 and rounding cannot lift
// it to 1.
float Random::Value01() { return static_cast<float>(NextU64() >> 40) / static_cast<float>(1u << 24); }

std::string Random::NewGuid() {
  static constexpr char kHex[] = "0123456789abcdef";
  uint64_t hi = NextU64();
  uint64_t lo = NextU64();
  unsigned char bytes[16];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(hi >> (56 - 8 * i));
  for (int i = 0; i < 8; ++i) bytes[8 + i] = static_cast<unsigned char>(lo >> (56 - 8 * i));
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
  std::string out;
  out.reserve(36);
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 0x0f]);
  }
  return out;
}
