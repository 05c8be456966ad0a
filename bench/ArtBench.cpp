#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/audio/AudioLibrary.h"
#include "platform/render/ArtGlyphs.h"
#include "platform/render/ArtRecipeReader.h"
#include "platform/render/FontCatalog.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/SpriteLibrary.h"

namespace {

std::filesystem::path DataRoot() { return std::filesystem::path(SG_SOURCE_DIR) / "data"; }

std::vector<std::filesystem::path> ArtFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(DataRoot() / "art"))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    const bool pa = a.filename() == "palette.json", pb = b.filename() == "palette.json";
    return pa != pb ? pa : a.filename() < b.filename();
  });
  return files;
}

// Every sprite and every sound clip of data/, built the way the game does at each start: the
// sounds, then the sprites, each sharing its work among the cores. Kept under 300 ms on the
// development machine; run it under `taskset -c 0,1` to see a two-core machine.
void BM_StartupArtAndAudio(benchmark::State& state) {
  const FontCatalog fonts;
  size_t sprites = 0, clips = 0;
  for (auto _ : state) {
    AudioLibrary audio = AudioLibrary::LoadFrom(DataRoot());
    std::unique_ptr<SpriteLibrary> library = SpriteLibrary::Build(DataRoot() / "art", fonts);
    sprites = library->Count();
    clips = audio.Count();
    benchmark::DoNotOptimize(library);
    benchmark::DoNotOptimize(audio);
  }
  state.counters["sprites"] = static_cast<double>(sprites);
  state.counters["clips"] = static_cast<double>(clips);
}
BENCHMARK(BM_StartupArtAndAudio)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The whole shipped art set, read, baked and painted, as at every start of the game.
void BM_ArtBuildShippedSet(benchmark::State& state) {
  const FontCatalog fonts;
  const std::filesystem::path art = DataRoot() / "art";
  size_t sprites = 0;
  for (auto _ : state) {
    std::unique_ptr<SpriteLibrary> library = SpriteLibrary::Build(art, fonts);
    sprites = library->Count();
    benchmark::DoNotOptimize(library);
  }
  state.counters["sprites"] = static_cast<double>(sprites);
}
BENCHMARK(BM_ArtBuildShippedSet)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The parts of a build, each alone, to tell where the time goes.
void BM_ArtReadRecipes(benchmark::State& state) {
  const FontCatalog fonts;
  const std::vector<std::filesystem::path> files = ArtFiles();
  for (auto _ : state) {
    std::vector<ArtRecipe> recipes = ArtRecipeReader::ReadFiles(files, fonts);
    benchmark::DoNotOptimize(recipes);
  }
}
BENCHMARK(BM_ArtReadRecipes)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

// Every sprite painted on this one thread: the work a build shares among the cores.
void BM_ArtPaintOneThread(benchmark::State& state) {
  const FontCatalog fonts;
  std::vector<ArtRecipe> recipes = ArtRecipeReader::ReadFiles(ArtFiles(), fonts);
  ArtGlyphs glyphs(fonts);
  for (ArtRecipe& r : recipes)
    if (r.HasText()) glyphs.Bake(r);
  for (auto _ : state) {
    for (const ArtRecipe& r : recipes) {
      SpriteImage image = Rasterizer::Render(r);
      benchmark::DoNotOptimize(image);
    }
  }
  state.counters["sprites"] = static_cast<double>(recipes.size());
}
BENCHMARK(BM_ArtPaintOneThread)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_AudioBuildShippedSet(benchmark::State& state) {
  for (auto _ : state) {
    AudioLibrary audio = AudioLibrary::LoadFrom(DataRoot());
    benchmark::DoNotOptimize(audio);
  }
}
BENCHMARK(BM_AudioBuildShippedSet)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace
