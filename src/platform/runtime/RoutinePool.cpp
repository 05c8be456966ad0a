/*
 * Recycles blocks through one free list per 64-byte size step; oversized requests bypass the
 * lists.
 */
#include "platform/runtime/RoutinePool.h"

#include <new>

RoutinePool::~RoutinePool() {
  // This frees pooled blocks still in use too, so their frames must be finished first.
  for (void* p : owned_) ::operator delete(p);
}

void* RoutinePool::Allocate(std::size_t size) {
  // Rounds up: 65 bytes give class 2, a 128-byte block.
  const std::size_t cls = (size + kGranule - 1) / kGranule;
  ++live_;
  if (cls == 0 || cls > kClasses) {
    ++systemAllocations_;
    return ::operator new(size);
  }
  FreeBlock*& head = free_[cls - 1];
  if (head) {
    FreeBlock* b = head;
    head = b->next;
    return b;
  }
  ++systemAllocations_;
  void* p = ::operator new(cls * kGranule);
  owned_.push_back(p);
  return p;
}

void RoutinePool::Free(void* p, std::size_t size) noexcept {
  const std::size_t cls = (size + kGranule - 1) / kGranule;
  --live_;
  if (cls == 0 || cls > kClasses) {
    ::operator delete(p);
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  b->next = free_[cls - 1];
  free_[cls - 1] = b;
}
