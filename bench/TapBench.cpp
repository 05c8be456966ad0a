#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "BenchGame.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/PointerEvent.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiInput.h"

namespace {

// The real first room with a UI input of its own, which takes the events exactly as the one the
// engine hands the window's taps to. The scratch button is found and checked to be reachable.
struct TapRig {
  BenchGame game;
  UiInput input;
  Vec2 point{};
  int clicks = 0;

  explicit TapRig(const char* folder) : game(folder, true), input(game.App().GetEngine()) {}

  bool Aim(benchmark::State& state) {
    Room& room = *game.App().GetEngine().CurrentRoom();
    GameObject* button = room.Find("ScratchButton");
    std::optional<Vec2> at;
    GameObject* hit = nullptr;
    // A fresh start shows the saved-game check over the room until the saved-games worker
    // thread has answered: the taps are measured on the room as the player plays it, once that
    // has gone (a frame a millisecond, for at most five seconds).
    for (int frame = 0; frame < 5000; ++frame) {
      at = button ? UiInput::TapPointOf(*button) : std::nullopt;
      hit = at ? input.HitTest(*at) : nullptr;
      if (hit == button) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      game.Frames(1);
    }
    if (!at || hit != button) {
      std::string chain;
      for (const GameObject* o = hit; o; o = o->Parent()) chain = "/" + o->Name() + chain;
      const std::string why = "the scratch button cannot be reached: " + (hit ? chain : std::string("nothing")) + " is over its centre";
      state.SkipWithError(why.c_str());
      return false;
    }
    point = *at;
    button->GetComponent<Button>()->AddListener([this] { ++clicks; });
    return true;
  }
};

// A tap on the scratch button: the press and the release through the UI, hit tests and all, and
// the game's own scratch that the release runs.
void BM_TapScratchThroughUi(benchmark::State& state) {
  TapRig rig("sg-bench-tap");
  if (!rig.Aim(state)) return;
  const PointerEvent down{PointerEvent::Kind::Down, rig.point, 0};
  const PointerEvent up{PointerEvent::Kind::Up, rig.point, 0};
  for (auto _ : state) {
    rig.input.OnPointer(down);
    rig.input.OnPointer(up);
  }
  if (rig.clicks != static_cast<int>(state.iterations())) state.SkipWithError("a tap did not click the button");
}
BENCHMARK(BM_TapScratchThroughUi)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The UI's part alone: the same press and release on a button that does nothing, so the figure
// is what the hit tests and the press bookkeeping cost.
void BM_TapUiOnly(benchmark::State& state) {
  TapRig rig("sg-bench-tap-ui");
  if (!rig.Aim(state)) return;
  Room& room = *rig.game.App().GetEngine().CurrentRoom();
  room.Find("ScratchButton")->GetComponent<Button>()->SetInteractable(false);
  const PointerEvent down{PointerEvent::Kind::Down, rig.point, 0};
  const PointerEvent up{PointerEvent::Kind::Up, rig.point, 0};
  for (auto _ : state) {
    benchmark::DoNotOptimize(rig.input.OnPointer(down));
    benchmark::DoNotOptimize(rig.input.OnPointer(up));
  }
}
BENCHMARK(BM_TapUiOnly)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same with something changed before each event (as when coins fly over the room), so that
// the press and the release each walk the UI rather than reuse the answer of the one before.
void BM_TapUiOnlyWalking(benchmark::State& state) {
  TapRig rig("sg-bench-tap-walk");
  if (!rig.Aim(state)) return;
  Room& room = *rig.game.App().GetEngine().CurrentRoom();
  room.Find("ScratchButton")->GetComponent<Button>()->SetInteractable(false);
  const PointerEvent down{PointerEvent::Kind::Down, rig.point, 0};
  const PointerEvent up{PointerEvent::Kind::Up, rig.point, 0};
  for (auto _ : state) {
    room.HitTargetsChanged();
    benchmark::DoNotOptimize(rig.input.OnPointer(down));
    room.HitTargetsChanged();
    benchmark::DoNotOptimize(rig.input.OnPointer(up));
  }
}
BENCHMARK(BM_TapUiOnlyWalking)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A tap as the window delivers it: queued on the engine and dispatched by the next frame. The
// frame's own work is in the figure; compare with the idle frame of the same room.
void BM_FrameWithTap(benchmark::State& state) {
  TapRig rig("sg-bench-tap-frame");
  if (!rig.Aim(state)) return;
  Engine& engine = rig.game.App().GetEngine();
  const bool tap = state.range(0) != 0;
  for (auto _ : state) {
    if (tap) {
      engine.PushPointer({PointerEvent::Kind::Down, rig.point, 0});
      engine.PushPointer({PointerEvent::Kind::Up, rig.point, 0});
    }
    rig.game.App().RunFrame(1.0 / 60);
  }
}
BENCHMARK(BM_FrameWithTap)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
