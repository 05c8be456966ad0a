#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchGame.h"
#include "core/GameManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "scratch/CoinAnimation.h"

namespace {

// One tap on the scratch button in the real first room, store writes and flushes included.
void BM_ScratchTap(benchmark::State& state) {
  BenchGame game("sg-bench-scratch");
  GameManager* gm = GameManager::Instance(*game.App().GetEngine().CurrentRoom());
  for (auto _ : state) gm->OnClickedScratchButton();
  state.counters["money"] = gm->GetMoney();
}
BENCHMARK(BM_ScratchTap)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A whole coin burst of 25 sprites, from launch to the last coin in the bag, in the real first
// room. Once the pools have grown for it, a burst makes nothing new: allocs_per_burst is 0.
void BM_CoinBurst(benchmark::State& state) {
  BenchGame game("sg-bench-burst");
  Room& room = *game.App().GetEngine().CurrentRoom();
  CoinAnimation* canim = room.Instance<CoinAnimation>();
  auto burst = [&] {
    canim->ShowCoinAnimation({0, -4.6f}, 149);
    int frames = 0;
    for (GameObject* c = canim->ContainerPool().front(); c->ActiveSelf() && frames < 2000; ++frames) game.Frames(1);
    return frames;
  };
  burst();
  const std::size_t before = AllocationCounter::Count();
  int frames = 0;
  for (auto _ : state) frames = burst();
  state.counters["frames"] = frames;
  state.counters["allocs_per_burst"] =
      static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CoinBurst)->Unit(benchmark::kMillisecond);

}  // namespace
