#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Sleeping routines sorted by the moment they wake (a game time, a real time or a frame number),
// so that a frame touches only the routines whose moment has come, not every one that waits.
//
// A timing wheel: the time line is cut into ticks, tick t goes to bucket t modulo the bucket
// count, and a frame looks only at the buckets of the ticks it passed. A wake further away than
// one turn of the wheel sits in its bucket and is passed over once a turn until its turn comes.
// We picked this over a heap: a frame wakes routines in start order anyway (the engine sorts
// them with a bit set), so the wheel need not keep an order, and it wakes a routine in a few
// steps where a heap of a thousand sleepers takes twenty badly predicted ones.
//
// Entries live in one pool that grows to the most sleepers seen at once and then stays, so a
// steady game allocates nothing here.
class WakeWheel {
public:
  // Ticks of `tickLength` (seconds, or frames); `bucketCount` is rounded up to a power of two.
  WakeWheel(double tickLength, size_t bucketCount);
  WakeWheel(const WakeWheel&) = delete;
  WakeWheel& operator=(const WakeWheel&) = delete;

  // Files routine `index`, whose wait began in frame `sinceFrame`, to wake at `when`. A moment
  // already past wakes at the next TakeDue.
  void Add(double when, uint32_t index, int64_t sinceFrame) {
    // Inline and lean: a routine is filed here at every wait; the pool grows out of line.
    uint32_t n = free_;
    if (n != kNone)
      free_ = nodes_[n].next;
    else
      n = NewNode();
    uint32_t& head = heads_[static_cast<size_t>(TickOf(when)) & mask_];
    nodes_[n] = Node{when, sinceFrame, index, head};
    head = n;
    ++size_;
  }
  // Hands every entry whose moment is at or before `now` to `take(index, sinceFrame)`; an entry
  // for which take returns true is kept for the next call (its routine may not wake yet), the
  // others leave the wheel. `now` never goes back.
  template <class Take>
  void TakeDue(double now, Take&& take);
  void Clear();
  size_t Size() const { return size_; }

private:
  static constexpr uint32_t kNone = UINT32_MAX;
  struct Node {
    double when;
    int64_t sinceFrame;
    uint32_t index;
    uint32_t next;
  };
  int64_t TickOf(double when) const {
    const double t = when * ticksPerSecond_;
    // Far or undefined moments (a wait of 1e300 s, or NaN, which never comes) park far ahead.
    if (!(t < 1e15)) return int64_t{1} << 50;
    // Truncation is the floor here: anything below the last tick is taken up to it.
    return t < static_cast<double>(lastTick_) ? lastTick_ : static_cast<int64_t>(t);
  }
  uint32_t NewNode();
  void Push(size_t bucket, uint32_t node) {
    nodes_[node].next = heads_[bucket];
    heads_[bucket] = node;
  }

  double ticksPerSecond_;
  size_t mask_;
  int64_t lastTick_ = 0;  // the tick of the last TakeDue; its bucket is looked at again next time
  std::vector<uint32_t> heads_;
  std::vector<Node> nodes_;
  uint32_t free_ = kNone;
  size_t size_ = 0;
};

template <class Take>
void WakeWheel::TakeDue(double now, Take&& take) {
  if (size_ == 0) {
    const int64_t tick = TickOf(now);
    if (tick > lastTick_) lastTick_ = tick;
    return;
  }
  const int64_t nowTick = TickOf(now);
  const int64_t buckets = static_cast<int64_t>(mask_) + 1;
  const int64_t last = nowTick - lastTick_ >= buckets ? lastTick_ + buckets - 1 : nowTick;
  // The pool, the free list and the count stay in locals while the buckets are emptied: `take`
  // writes to memory the compiler could not otherwise tell apart from them.
  Node* const nodes = nodes_.data();
  uint32_t* const heads = heads_.data();
  uint32_t freeList = free_;
  size_t size = size_;
  uint32_t held = kNone;
  for (int64_t tick = lastTick_; tick <= last; ++tick) {
    uint32_t* link = &heads[static_cast<size_t>(tick) & mask_];
    while (*link != kNone) {
      const uint32_t n = *link;
      Node& node = nodes[n];
      if (!(node.when <= now)) {
        link = &node.next;  // a later tick, or a later turn of the wheel
        continue;
      }
      *link = node.next;
      if (take(node.index, node.sinceFrame)) {
        node.next = held;
        held = n;
      } else {
        node.next = freeList;
        freeList = n;
        --size;
      }
    }
  }
  free_ = freeList;
  size_ = size;
  lastTick_ = nowTick;
  // What must wait a little longer goes where the next call looks first.
  while (held != kNone) {
    const uint32_t n = held;
    held = nodes[n].next;
    Push(static_cast<size_t>(lastTick_) & mask_, n);
  }
}
