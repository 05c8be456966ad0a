#pragma once

#include <cstddef>
#include <vector>

// Size-classed free lists for routine frames. Blocks are never returned to the system while
// the pool lives: a game starts and ends the same few routines over and over, so after the
// first seconds every frame is a reuse.
class RoutinePool {
public:
  RoutinePool() = default;
  RoutinePool(const RoutinePool&) = delete;
  RoutinePool& operator=(const RoutinePool&) = delete;
  ~RoutinePool();

  void* Allocate(std::size_t size);
  void Free(void* p, std::size_t size) noexcept;

  // Blocks taken from the system so far (for tests and benchmarks).
  std::size_t SystemAllocations() const { return systemAllocations_; }
  std::size_t LiveBlocks() const { return live_; }

  static constexpr std::size_t kGranule = 64;
  static constexpr std::size_t kClasses = 64;  // up to 4 KiB; larger frames go to the system

private:
  struct FreeBlock {
    FreeBlock* next;
  };
  FreeBlock* free_[kClasses] = {};
  std::vector<void*> owned_;
  std::size_t systemAllocations_ = 0;
  std::size_t live_ = 0;
};
