#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A fast 64-bit hash of bytes, fed in pieces. It names cache entries by what they were made
// from and tells a damaged entry from a sound one; it is no defence against someone who wants to
// forge a match (the cache is the player's own folder, and a forged entry is only a picture).
// The same bytes give the same value however they are split between calls.
class ContentHash {
public:
  explicit ContentHash(uint64_t seed = 0);
  void Add(const void* data, size_t size);
  void Add(std::string_view text) { Add(text.data(), text.size()); }
  // Adds a number as its eight bytes, low first, so the value is the same on every machine.
  void AddNumber(uint64_t value);
  uint64_t Value() const;

  // The hash of one block of bytes.
  static uint64_t Of(const void* data, size_t size, uint64_t seed = 0);

private:
  void Stripe(const uint8_t* p);

  uint64_t lanes_[4];
  uint8_t pending_[32];
  size_t pendingSize_ = 0;
  uint64_t total_ = 0;
};
