#pragma once

#include <cstddef>

// Counts calls of the global operator new in the benchmark program, so a benchmark can show
// that a steady frame allocates nothing. Only the benchmarks link it.
class AllocationCounter {
public:
  static std::size_t Count();
};
