/*
 * Files sleepers into buckets as chains of pool indices, taking nodes from the free list before
 * growing the pool.
 */
#include "platform/runtime/WakeWheel.h"

#include <bit>

// A power-of-two size lets `& mask_` replace the modulo: 100 buckets become 128, mask 127.
WakeWheel::WakeWheel(double tickLength, size_t bucketCount)
    : ticksPerSecond_(1.0 / tickLength), mask_(std::bit_ceil(bucketCount < 2 ? size_t{2} : bucketCount) - 1) {
  heads_.assign(mask_ + 1, kNone);
  nodes_.reserve(256);
}

void WakeWheel::Add(double when, uint32_t index, int64_t sinceFrame) {
  uint32_t n = free_;
  if (n != kNone) {
    free_ = nodes_[n].next;
  } else {
    n = static_cast<uint32_t>(nodes_.size());
    nodes_.push_back({});
  }
  nodes_[n] = Node{when, sinceFrame, index, kNone};
  Push(static_cast<size_t>(TickOf(when)) & mask_, n);
  ++size_;
}

void WakeWheel::Clear() {
  heads_.assign(mask_ + 1, kNone);
  nodes_.clear();
  free_ = kNone;
  size_ = 0;
}
