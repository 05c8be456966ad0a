#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchGame.h"
#include "core/GameManager.h"
#include "platform/runtime/Room.h"

namespace {

// An idle frame of the real first room, nobody tapping, with no friends (argument 0) or all
// four at work (argument 1): what the friends add is the difference of the two. Their
// payouts are part of it, so the frames measured span many whole income cycles.
void BM_IdleFrameWithFriends(benchmark::State& state) {
  BenchGame game(state.range(0) == 0 ? "sg-bench-friends-none" : "sg-bench-friends-four");
  GameManager* gm = GameManager::Instance(*game.App().GetEngine().CurrentRoom());
  if (state.range(0) != 0) {
    for (int type = 0; type < 4; ++type) gm->SaveFriendLevel(type, 10);
    gm->InitFriend();
  }
  game.Frames(600);
  const std::size_t before = AllocationCounter::Count();
  for (auto _ : state) game.Frames(1);
  state.counters["friends_mps"] = gm->GetTotalFriendsMPS();
  state.counters["allocs_per_frame"] =
      static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_IdleFrameWithFriends)->Arg(0)->Arg(1)->MinTime(2.0)->Unit(benchmark::kMicrosecond);

}  // namespace
