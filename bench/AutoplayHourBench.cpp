#include <benchmark/benchmark.h>

#include "BenchGame.h"

#include <filesystem>
#include <sstream>

#include "app/HeadlessRunner.h"
#include "app/LaunchOptions.h"

namespace {

// An hour of steady play, exactly as `scratch_game --headless` runs the script
// "launch / autoplay 3600" on a fresh data folder: start-up, 216,000 frames, six taps a second,
// the shopping and the minute lines. This is the figure that says how fast the balance of hours
// of play can be simulated.
void BM_AutoplayHour(benchmark::State& state) {
  const auto dir = BenchGame::Folder("sg-bench-autoplay-hour");
  LaunchOptions options;
  options.headless = true;
  options.dataDir = dir;
  int failures = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream script("launch\nautoplay 3600\n");
    state.ResumeTiming();
    {
      HeadlessRunner runner(options, out, err);
      failures += runner.Run(script, "hour") != 0;
    }
    benchmark::DoNotOptimize(out);
  }
  std::filesystem::remove_all(dir);
  if (failures) state.SkipWithError("the hour of play stopped early");
}
BENCHMARK(BM_AutoplayHour)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
