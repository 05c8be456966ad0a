/*
 * Counts the cores in the calling thread's affinity mask, answering at least 1 so that the pool
 * size of threads - 1 in Run cannot wrap.
 */
#include "platform/runtime/ParallelJobs.h"

#include <sched.h>

unsigned ParallelJobs::UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}
