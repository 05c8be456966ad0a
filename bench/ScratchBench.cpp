#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "core/GameManager.h"
#include "platform/runtime/Room.h"

namespace {

// One tap on the scratch button in the real first room, store writes and flushes included.
void BM_ScratchTap(benchmark::State& state) {
  BenchGame game("sg-bench-scratch");
  GameManager* gm = GameManager::Instance(*game.App().GetEngine().CurrentRoom());
  for (auto _ : state) gm->OnClickedScratchButton();
  state.counters["money"] = gm->GetMoney();
}
BENCHMARK(BM_ScratchTap)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
