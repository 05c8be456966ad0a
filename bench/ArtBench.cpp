#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "platform/render/FontCatalog.h"
#include "platform/render/SpriteLibrary.h"

namespace {

// The whole shipped art set, read, baked and painted, as at every start of the game.
void BM_ArtBuildShippedSet(benchmark::State& state) {
  const FontCatalog fonts;
  const std::filesystem::path art = std::filesystem::path(SG_SOURCE_DIR) / "data" / "art";
  size_t sprites = 0;
  for (auto _ : state) {
    std::unique_ptr<SpriteLibrary> library = SpriteLibrary::Build(art, fonts);
    sprites = library->Count();
    benchmark::DoNotOptimize(library);
  }
  state.counters["sprites"] = static_cast<double>(sprites);
}
BENCHMARK(BM_ArtBuildShippedSet)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
