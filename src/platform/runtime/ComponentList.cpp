#include "platform/runtime/ComponentList.h"

#include <algorithm>

#include "platform/runtime/Component.h"

size_t ComponentList::LowerBound(uint64_t serial) const {
  // Most additions are the newest component, which belongs at the end.
  if (entries_.empty() || entries_.back().serial < serial) return entries_.size();
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), serial,
                                   [](const Entry& e, uint64_t s) { return e.serial < s; });
  return static_cast<size_t>(it - entries_.begin());
}

void ComponentList::Add(Component& c, void (*call)(Component*)) {
  const size_t at = LowerBound(c.serial_);
  if (at < entries_.size() && entries_[at].serial == c.serial_) {
    if (entries_[at].component) return;
    // Back into its own hole: the cursor does not move.
    entries_[at].component = &c;
    entries_[at].call = call;
    ++live_;
    return;
  }
  // Everything from `at` on moves one place; the entry being visited must stay under the walk.
  size_t cursor = walking_ ? static_cast<size_t>(at_ - entries_.data()) : 0;
  entries_.insert(entries_.begin() + static_cast<ptrdiff_t>(at), Entry{c.serial_, &c, call});
  ++live_;
  ++changes_;
  if (walking_) {
    if (at <= cursor) ++cursor;
    // After a clear the walk's place may lie past the end: it then stops there.
    at_ = entries_.data() + std::min(cursor, entries_.size());
  }
}

void ComponentList::Remove(Component& c) {
  const size_t at = LowerBound(c.serial_);
  if (at >= entries_.size() || entries_[at].serial != c.serial_ || entries_[at].component != &c) return;
  entries_[at].component = nullptr;
  entries_[at].call = &SkipHole;
  --live_;
  holes_ = true;
}

bool ComponentList::Contains(const Component& c) const {
  const size_t at = LowerBound(c.serial_);
  return at < entries_.size() && entries_[at].component == &c;
}

void ComponentList::Clear() {
  entries_.clear();
  ++changes_;
  live_ = 0;
  holes_ = false;
}

void ComponentList::CallRestAfterChange() {
  uint64_t seen = changes_;
  const Entry* p = at_;
  const Entry* end = entries_.data() + entries_.size();
  if (p >= end) return;
  for (++p; p < end; ++p) {
    const Entry* lookAheadEnd = LookAheadEnd();
    if (p < lookAheadEnd) __builtin_prefetch(p[kLookAhead].component);
    at_ = p;
    p->call(p->component);
    if (changes_ != seen) {
      seen = changes_;
      p = at_;
      end = entries_.data() + entries_.size();
      if (p >= end) break;
    }
  }
}

void ComponentList::EndWalk() {
  walking_ = false;
  Compact();
}

void ComponentList::Compact() {
  if (!holes_ || walking_) return;
  holes_ = false;
  std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
}
