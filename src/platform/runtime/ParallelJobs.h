#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

// Start-up work cut into independent jobs (reading art entries, painting bands, synthesising
// clips), shared among the cores this process may use. Jobs are handed out in index order, so
// the caller puts the longest first.
class ParallelJobs {
public:
  // The cores this process may run on (a CPU set or taskset narrows them), not the machine's.
  static unsigned UsableCores();

  // Runs job(i, state) for every i in [0, count) on up to UsableCores() threads, this one among
  // them. Each thread makes its own State first (working buffers it reuses from job to job).
  // When jobs throw, the others still run and the failure of the lowest index is rethrown, so
  // which fault is reported never depends on timing.
  template <class State, class Job>
  static void Run(size_t count, Job&& job) {
    if (count == 0) return;
    std::vector<std::exception_ptr> failures(count);
    std::atomic<size_t> next{0};
    std::mutex setupLock;
    std::exception_ptr setupFailure;
    auto work = [&]() noexcept {
      std::optional<State> state;
      try {
        state.emplace();
      } catch (...) {
        // This thread takes no job; the others take them all.
        const std::lock_guard<std::mutex> lock(setupLock);
        if (!setupFailure) setupFailure = std::current_exception();
        return;
      }
      for (size_t i = next++; i < count; i = next++) {
        try {
          job(i, *state);
        } catch (...) {
          failures[i] = std::current_exception();
        }
      }
    };
    const size_t threads = std::min<size_t>(UsableCores(), count);
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    for (size_t t = 1; t < threads; ++t) {
      try {
        pool.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // no more threads to be had: the ones running share the jobs
      }
    }
    work();
    for (std::thread& t : pool) t.join();
    if (next.load() < count && setupFailure) std::rethrow_exception(setupFailure);
    for (const std::exception_ptr& failure : failures)
      if (failure) std::rethrow_exception(failure);
  }

  // The same for jobs that need no state of their own.
  template <class Job>
  static void Run(size_t count, Job&& job) {
    Run<NoState>(count, [&](size_t i, NoState&) { job(i); });
  }

private:
  struct NoState {};
};
