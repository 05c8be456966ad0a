#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Component;

// A dense list of components kept in creation order, that may change while it is being walked,
// the way the frame's walks need it: the engine keeps one of the components that want Update,
// one of those that want FixedUpdate and one of those waiting for their Start, so a frame visits
// only what takes part in it instead of asking every component of the room whether it is active.
//
// Removing leaves a hole that is closed after the walk; adding puts the component at its place
// by creation number. During a walk, a component added after the cursor is visited in the same
// walk and one added before it is not, exactly as a walk over every component in creation order
// that skips the inactive ones would behave.
class ComponentList {
public:
  ComponentList() { entries_.reserve(256); }
  ComponentList(const ComponentList&) = delete;
  ComponentList& operator=(const ComponentList&) = delete;

  // Adds `c` at its place by creation number; does nothing when it is listed already. `call` is
  // what CallEach calls it with.
  void Add(Component& c, void (*call)(Component*) = nullptr);
  // Takes `c` out (a hole until the walk ends); does nothing when it is not listed.
  void Remove(Component& c);
  bool Contains(const Component& c) const;
  void Clear();
  // Components listed (holes not counted).
  size_t Size() const { return live_; }
  bool Empty() const { return live_ == 0; }

  // Calls visit(Component&) for each listed component in creation order, stopping before the
  // first whose creation number is above `lastSerial`. `visit` may add and remove components.
  template <class Visit>
  void Walk(Visit&& visit, uint64_t lastSerial = UINT64_MAX) {
    struct Guard {
      ComponentList& list;
      ~Guard() { list.EndWalk(); }
    } guard{*this};
    walking_ = true;
    // The walk runs on a pointer kept in a register, with the end of the entries; an addition or
    // a clear, the changes that move them, are counted, and only then are both read back (the
    // pointer from the one an addition moves with the entries).
    const Entry* p = entries_.data();
    const Entry* end = p + entries_.size();
    const Entry* lookAheadEnd = LookAheadEnd();
    uint64_t seen = changes_;
    for (; p < end; ++p) {
      const Entry e = *p;
      if (e.serial > lastSerial) break;
      if (!e.component) continue;
      // The components lie wherever they were allocated: asking for one a few places ahead
      // while this one runs hides most of the wait for its memory.
      if (p < lookAheadEnd) __builtin_prefetch(p[kLookAhead].component);
      at_ = p;
      visit(*e.component);
      if (changes_ != seen) {
        seen = changes_;
        p = at_;
        end = entries_.data() + entries_.size();
        lookAheadEnd = LookAheadEnd();
        if (p >= end) break;
      }
    }
  }

  // Calls each listed component's `call`, in creation order; the calls may add and remove
  // components, as in Walk. The frame's update walks: the tightest loop of the engine.
  void CallEach() {
    struct Guard {
      ComponentList& list;
      ~Guard() { list.EndWalk(); }
    } guard{*this};
    walking_ = true;
    const Entry* p = entries_.data();
    const Entry* end = p + entries_.size();
    const Entry* lookAheadEnd = LookAheadEnd();
    const uint64_t seen = changes_;
    // Two loops, so the one that runs over nearly every entry asks no question about the
    // look-ahead: the entries with one kLookAhead places after them, then the last few.
    for (; p < lookAheadEnd; ++p) {
      __builtin_prefetch(p[kLookAhead].component);
      at_ = p;
      p->call(p->component);  // a hole calls SkipHole: no test for one here
      if (changes_ != seen) [[unlikely]] {
        CallRestAfterChange();
        return;
      }
    }
    for (; p < end; ++p) {
      at_ = p;
      p->call(p->component);
      if (changes_ != seen) [[unlikely]] {
        CallRestAfterChange();
        return;
      }
    }
  }

private:
  static constexpr size_t kLookAhead = 8;
  struct Entry {
    uint64_t serial;
    Component* component;  // null: a hole left by a removal during a walk
    void (*call)(Component*);  // SkipHole in a hole
  };
  static void SkipHole(Component*) {}
  // The rest of CallEach once a call added to the list or cleared it: the entries may have
  // moved, so every step reads the place back. Out of line, as it seldom runs.
  void CallRestAfterChange();
  // The end of the entries that have one kLookAhead places after them.
  const Entry* LookAheadEnd() const {
    return entries_.data() + (entries_.size() > kLookAhead ? entries_.size() - kLookAhead : 0);
  }
  // The first entry whose creation number is not below `serial`.
  size_t LowerBound(uint64_t serial) const;
  void EndWalk();
  void Compact();

  std::vector<Entry> entries_;
  size_t live_ = 0;
  const Entry* at_ = nullptr;  // the entry being visited, during a walk
  uint64_t changes_ = 0;  // additions and clears so far, so a walk knows when its entries moved
  bool walking_ = false;
  bool holes_ = false;
};
