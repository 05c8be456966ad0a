/*
 * Allocates the frames of routines and gives each back to where it came from. Allocate hides a
 * header in front of the frame, and operator delete steps back to it to learn which pool, if any,
 * to use.
 */
#include "platform/runtime/Routine.h"

#include <new>

#include "platform/runtime/Component.h"
#include "platform/runtime/RoutinePool.h"

namespace {
// Each frame starts with a small header naming the pool it came from (null: the general heap).
struct alignas(std::max_align_t) FrameHeader {
  RoutinePool* pool;
};
// The header's alignment makes this a multiple of max_align_t's alignment, so a frame placed after
// it stays as well aligned as the raw block.
constexpr std::size_t kHeader = sizeof(FrameHeader);
}  // namespace

RoutinePool* Routine::promise_type::PoolOf(const Component& c) { return c.RoutineFramePool(); }

void* Routine::promise_type::Allocate(std::size_t size, RoutinePool* pool) {
  void* raw = pool ? pool->Allocate(size + kHeader) : ::operator new(size + kHeader);
  auto* h = static_cast<FrameHeader*>(raw);
  h->pool = pool;
  return static_cast<char*>(raw) + kHeader;
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
  void* raw = static_cast<char*>(p) - kHeader;
  RoutinePool* pool = static_cast<FrameHeader*>(raw)->pool;
  if (pool)
    pool->Free(raw, size + kHeader);
  else
    ::operator delete(raw);
}
