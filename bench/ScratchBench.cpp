#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Application.h"
#include "core/GameManager.h"
#include "platform/net/ScriptedNetwork.h"
#include "platform/runtime/Room.h"
#include "platform/services/ScriptedShell.h"
#include "platform/time/SimulatedClock.h"

namespace {

// One tap on the scratch button in the real first room, store writes and flushes included.
void BM_ScratchTap(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "sg-bench-scratch";
  std::filesystem::remove_all(dir);
  LaunchOptions options;
  options.headless = true;
  options.dataDir = dir;
  SimulatedClock clock;
  ScriptedNetwork network;
  ScriptedShell shell;
  {
    Application app(options, clock, network, shell, 1);
    app.Start();
    app.RunFrame(1.0 / 60);
    GameManager* gm = GameManager::Instance(*app.GetEngine().CurrentRoom());
    for (auto _ : state) gm->OnClickedScratchButton();
    state.counters["money"] = gm->GetMoney();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ScratchTap)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
