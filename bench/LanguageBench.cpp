#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "BenchGame.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Room.h"
#include "platform/runtime/RoomLoader.h"
#include "platform/store/PreferenceStore.h"
#include "presentation/LanguageControl.h"
#include "presentation/LanguageUI.h"

namespace {

// Choosing another language in the picker: the choice is stored, the room is rebuilt in the new
// language and its first frame runs (every label filled again).
void BM_LanguageSwitch(benchmark::State& state) {
  BenchGame game("sg-bench-language");
  Application& app = game.App();
  int next = 1;
  for (auto _ : state) {
    LanguageUI* picker = app.GetEngine().CurrentRoom()->Instance<LanguageUI>();
    picker->toggleLanguage(next);
    picker->SelectedLanguage();
    app.RunFrame(1.0 / 60);  // the room is rebuilt at the end of this frame
    app.RunFrame(1.0 / 60);  // and starts in the next
    next = 1 - next;
  }
  state.counters["language"] = app.GetEngine().CurrentRoom()->Instance<LanguageControl>()->GetLanguageIndex();
}
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same, with the new room's first frame drawn, as the window shows it: every label of the
// room is laid out and rendered again in the other language's font.
void BM_LanguageSwitchDrawn(benchmark::State& state) {
  BenchGame game("sg-bench-language-drawn");
  Application& app = game.App();
  app.EnsureSprites();
  app.GetRenderer().RenderFrame();
  int next = 1;
  for (auto _ : state) {
    LanguageUI* picker = app.GetEngine().CurrentRoom()->Instance<LanguageUI>();
    picker->toggleLanguage(next);
    picker->SelectedLanguage();
    app.RunFrame(1.0 / 60);
    app.RunFrame(1.0 / 60);
    app.GetRenderer().RenderFrame();
    next = 1 - next;
  }
}
BENCHMARK(BM_LanguageSwitchDrawn)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// One lookup of a numbered key, as every recycled row does when it is filled.
void BM_LanguageLookup(benchmark::State& state) {
  BenchGame game("sg-bench-lookup");
  Application& app = game.App();
  const LanguageControl* lc = app.GetEngine().CurrentRoom()->Instance<LanguageControl>();
  int i = 0;
  size_t total = 0;
  size_t longTexts = 0;  // texts too long to sit inside the string itself need one allocation
  const std::size_t before = AllocationCounter::Count();
  for (auto _ : state) {
    const std::string text = lc->getCurrentLanguageText("ITEM_", i);
    total += text.size();
    longTexts += text.size() > 15;
    i = (i + 1) % 60;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["allocs/lookup"] = static_cast<double>(AllocationCounter::Count() - before) / n;
  state.counters["long texts/lookup"] = static_cast<double>(longTexts) / n;
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_LanguageLookup);

}  // namespace
