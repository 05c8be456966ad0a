/*
 * Runs batches of jobs whose bodies count themselves in atomics, then checks after Run returns
 * that each job ran once, state stayed with its thread, and failures are reported by job order.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/ParallelJobs.h"

namespace {

TEST(ParallelJobs, RunsEveryJobOnceEachThreadWithItsOwnState) {
  struct Tally {
    // Set on the thread that builds the state, so a job seeing another id has been handed a
    // different thread's tally.
    std::thread::id owner = std::this_thread::get_id();
    int jobs = 0;
  };
  std::vector<std::atomic<int>> runs(500);
  std::atomic<bool> stateShared{false};
  ParallelJobs::Run<Tally>(runs.size(), [&](size_t i, Tally& tally) {
    if (tally.owner != std::this_thread::get_id()) stateShared = true;
    ++tally.jobs;
    ++runs[i];
  });
  for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i], 1) << "job " << i;
  EXPECT_FALSE(stateShared);
  ParallelJobs::Run(0, [](size_t) { FAIL() << "no job to run"; });
}

TEST(ParallelJobs, ReportsTheFailureOfTheFirstJobWhateverFinishedFirst) {
  // The later failure comes first in time: the one reported must not depend on timing.
  std::atomic<int> finished{0};
  std::string message;
  try {
    ParallelJobs::Run(64, [&](size_t i) {
      if (i == 40) throw std::runtime_error("job 40");
      // Holds job 3 back until 60 others are done; with one usable core, waiting could block the
      // very jobs it waits for.
      if (i == 3) {
        while (finished < 60 && ParallelJobs::UsableCores() > 1) std::this_thread::yield();
        throw std::runtime_error("job 3");
      }
      ++finished;
    });
  } catch (const std::runtime_error& e) {
    message = e.what();
  }
  EXPECT_EQ(message, "job 3");
  // Of 64 jobs, 3 and 40 throw before counting.
  EXPECT_EQ(finished, 62);  // the others all ran
}

}  // namespace
