/*
 * Hashes a byte stream in 32-byte stripes spread over four 64-bit lanes and folds the lanes into
 * one number at the end. Add() works whole stripes into the lanes and keeps the 0 to 31 bytes left
 * over for the next call. Value() mixes lanes, total length and leftovers in local variables, so
 * it can be asked midway and more bytes added afterwards.
 */
#include "platform/io/ContentHash.h"

#include <cstring>

namespace {
constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kPrime3 = 0x165667B19E3779F9ull;

// `by` must be 1 to 63: at 0 the right shift would be by 64, which is undefined.
uint64_t Rotl(uint64_t v, int by) { return (v << by) | (v >> (64 - by)); }

uint64_t Word(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | p[i];  // little-endian on every machine
  return v;
}

uint64_t Round(uint64_t lane, uint64_t word) { return Rotl(lane + word * kPrime2, 31) * kPrime1; }

uint64_t Avalanche(uint64_t h) {
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  h *= kPrime3;
  h ^= h >> 32;
  return h;
}
}  // namespace

ContentHash::ContentHash(uint64_t seed)
    : lanes_{seed + kPrime1 + kPrime2, seed + kPrime2, seed, seed - kPrime1}, pending_{} {}

void ContentHash::Stripe(const uint8_t* p) {
  for (int i = 0; i < 4; ++i) lanes_[i] = Round(lanes_[i], Word(p + 8 * i));
}

void ContentHash::Add(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  total_ += size;
  // Leftovers are topped up first, so stripes start at multiples of 32 in the whole stream. With
  // 10 bytes pending and 40 added, 22 complete a stripe and 18 become the new leftovers.
  if (pendingSize_ > 0) {
    const size_t take = size < 32 - pendingSize_ ? size : 32 - pendingSize_;
    std::memcpy(pending_ + pendingSize_, p, take);
    pendingSize_ += take;
    p += take;
    size -= take;
    if (pendingSize_ < 32) return;
    Stripe(pending_);
    pendingSize_ = 0;
  }
  for (; size >= 32; p += 32, size -= 32) Stripe(p);
  std::memcpy(pending_, p, size);
  pendingSize_ = size;
}

void ContentHash::AddNumber(uint64_t value) {
  uint8_t bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  Add(bytes, sizeof bytes);
}

uint64_t ContentHash::Value() const {
  uint64_t h = Rotl(lanes_[0], 1) + Rotl(lanes_[1], 7) + Rotl(lanes_[2], 12) + Rotl(lanes_[3], 18);
  for (uint64_t lane : lanes_) h = (h ^ Round(0, lane)) * kPrime1 + kPrime3;
  h += total_;
  size_t i = 0;
  // With 13 bytes pending this takes one word, and the loop below takes the other 5 singly.
  for (; i + 8 <= pendingSize_; i += 8) h = Rotl(h ^ Round(0, Word(pending_ + i)), 27) * kPrime1 + kPrime3;
  for (; i < pendingSize_; ++i) h = Rotl(h ^ (pending_[i] * kPrime3), 11) * kPrime1;
  return Avalanche(h);
}

uint64_t ContentHash::Of(const void* data, size_t size, uint64_t seed) {
  ContentHash h(seed);
  h.Add(data, size);
  return h.Value();
}
