#pragma once

#include <cstddef>

// Counts calls of the global operator new in the benchmark program, so a benchmark can show
// that a steady frame allocates nothing. Only the benchmarks link it.
class AllocationCounter {
public:
  // Every thread's.
  static std::size_t Count();
  // The calling thread's only. The whole game's: the services' worker thread does its file and
  // network work (a first cloud save, say) whenever it gets to it, which says nothing about
  // what a frame of the game allocates, and would fall inside a frame's measurement at random.
  static std::size_t CountOnThisThread();
};
