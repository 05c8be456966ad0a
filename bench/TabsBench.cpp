#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchGame.h"
#include "core/GameManager.h"
#include "platform/runtime/Room.h"
#include "tabs/Tap.h"
#include "tabs/TapView.h"

namespace {

// Refreshing all five lists of the real first room with the lottery tab open, as every money
// credit does while the panel is up. Argument: the ticket the list is scrolled to.
void BM_InitTapView(benchmark::State& state) {
  BenchGame game("sg-bench-tabs");
  GameManager* gm = GameManager::Instance(*game.App().GetEngine().CurrentRoom());
  gm->_TapView->OnClickedTapButton(TapView::_INDEX_LOTTERY);
  game.Frames(30);
  gm->_TapView->_Arr_Tap[0]->ShowWithIndex(static_cast<int>(state.range(0)));
  gm->InitTapView();  // the first fill of each row looks its name up
  // The game's thread: the services' worker may be making the first cloud save meanwhile.
  const std::size_t before = AllocationCounter::CountOnThisThread();
  for (auto _ : state) gm->InitTapView();
  const std::size_t allocs = AllocationCounter::CountOnThisThread() - before;
  state.counters["allocs_per_refresh"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  if (allocs != 0) state.SkipWithError("refreshing the lists allocated");
}
BENCHMARK(BM_InitTapView)->Arg(0)->Arg(20)->Arg(38)->Unit(benchmark::kMicrosecond);

// A whole money credit with the panel up: the wallet, the alerts and the five lists.
void BM_AddMoneyWithPanelOpen(benchmark::State& state) {
  BenchGame game("sg-bench-tabs-credit");
  GameManager* gm = GameManager::Instance(*game.App().GetEngine().CurrentRoom());
  gm->_TapView->OnClickedTapButton(TapView::_INDEX_LOTTERY);
  game.Frames(30);
  for (auto _ : state) gm->AddMoney(0.01);
}
BENCHMARK(BM_AddMoneyWithPanelOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
