/*
 * Replaces the global operator new and delete with malloc and free, tallying calls per process and
 * per thread; freeing lowers neither tally, so a caller subtracts two readings.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Instrumentation of the benchmark process itself, not game state.
std::atomic<std::size_t> gAllocations{0};
thread_local std::size_t tAllocations = 0;
}  // namespace

std::size_t AllocationCounter::Count() { return gAllocations.load(std::memory_order_relaxed); }
std::size_t AllocationCounter::CountOnThisThread() { return tAllocations; }

void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  ++tAllocations;
  // malloc(0) may return null, which would be taken here for exhausted memory, so a zero size asks
  // for one byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Counted once, by the operator it forwards to.
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
