/*
 * Sizes and empties the wheel, and grows its node pool when no freed node is left.
 */
#include "platform/runtime/WakeWheel.h"

#include <bit>

// Asking for 100 buckets gives 128, so mask_ is 127.
WakeWheel::WakeWheel(double tickLength, size_t bucketCount)
    : ticksPerSecond_(1.0 / tickLength), mask_(std::bit_ceil(bucketCount < 2 ? size_t{2} : bucketCount) - 1) {
  heads_.assign(mask_ + 1, kNone);
  nodes_.reserve(256);
}

uint32_t WakeWheel::NewNode() {
  const auto n = static_cast<uint32_t>(nodes_.size());
  nodes_.push_back({});
  return n;
}

void WakeWheel::Clear() {
  heads_.assign(mask_ + 1, kNone);
  nodes_.clear();
  // Freed indices would point into the emptied pool.
  free_ = kNone;
  size_ = 0;
}
