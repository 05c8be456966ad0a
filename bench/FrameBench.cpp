#include <benchmark/benchmark.h>

#include "BenchGame.h"

#include <filesystem>

#include "AllocationCounter.h"
#include "app/Application.h"
#include "platform/net/ScriptedNetwork.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/FrameHook.h"
#include "platform/runtime/Room.h"
#include "platform/services/ScriptedShell.h"
#include "platform/time/SimulatedClock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A component with a little per-frame work and a long-running timed routine, like most of the
// game's controllers.
class Busy : public Component {
public:
  void Start() override { StartRoutine("Tick", Tick()); }
  void Update() override { ++frames_; }

private:
  Routine Tick() {
    for (;;) co_await Seconds(1000.0);
  }
  long frames_ = 0;
};

void BuildBusyRoom(Room& room) {
  for (int i = 0; i < 1000; ++i) room.CreateObject("obj").AddComponent<Busy>();
  GameObject& canvas = room.CreateObject("Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  for (int i = 0; i < 200; ++i) {
    GameObject& e = room.CreateObject("ui", &canvas);
    RectTransform& rt = e.AddComponent<RectTransform>();
    rt.SetAnchoredPosition({static_cast<float>(i % 10) * 60 - 300, static_cast<float>(i / 10) * 60 - 600});
    rt.SetSizeDelta({50, 50});
    e.AddComponent<Image>();
  }
}

// One frame of a room with 1,000 objects, 1,000 routines waiting on seconds and 200 UI elements.
void BM_FrameOfABusyRoom(benchmark::State& state) {
  AppContext ctx;
  Engine engine(ctx);
  UiInput ui(engine);
  engine.AddHook(&ui);
  engine.Rooms().Register(0, "Busy", BuildBusyRoom);
  engine.LoadRoomNow(0);
  for (int i = 0; i < 120; ++i) engine.RunFrame(kFrame);
  const std::size_t before = AllocationCounter::Count();
  for (auto _ : state) engine.RunFrame(kFrame);
  state.counters["routines"] = static_cast<double>(engine.RunningRoutineCount());
  state.counters["allocs_per_frame"] =
      static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameOfABusyRoom)->Unit(benchmark::kMicrosecond);

// A running headless frame of an idle room: the whole application, as the scenario runner drives it.
// Argument 0: the runtime's test room; 1: the game's first room (avatar walking, gauge draining,
// meter refreshing).
void BM_IdleHeadlessFrame(benchmark::State& state) {
  const auto dir = BenchGame::Folder("sg-bench-idle");
  std::filesystem::remove_all(dir);
  LaunchOptions options;
  options.headless = true;
  options.dataDir = dir;
  options.roomSet = state.range(0) == 0 ? "test" : "game";
  SimulatedClock clock;
  ScriptedNetwork network;
  ScriptedShell shell;
  {
    Application app(options, clock, network, shell, 1);
    app.Start();
    // Five minutes of game time first: the first of everything that comes now and then (the
    // avatar's first lines, every line of its pool once, a task) grows the pools and labels it
    // needs once, and that is start-up, not what an idle frame costs.
    for (int i = 0; i < 5 * 60 * 60; ++i) {
      clock.AdvanceFrames(1);
      app.RunFrame(kFrame);
    }
    // What the frame allocates on its own thread (the services' worker saves to the cloud on
    // its own time), up to the end of the engine's frame: after it, every ten minutes of play,
    // the application copies the store to a backup file, which is file work, not a frame's.
    struct FrameEnd : FrameHook {
      std::size_t allocations = 0;
      void OnSettled() override { allocations = AllocationCounter::CountOnThisThread(); }
    } frameEnd;
    app.GetEngine().AddHook(&frameEnd);
    std::size_t allocs = 0;
    std::size_t backups = 0;
    for (auto _ : state) {
      clock.AdvanceFrames(1);
      const std::size_t before = AllocationCounter::CountOnThisThread();
      app.RunFrame(kFrame);
      allocs += frameEnd.allocations - before;
      backups += AllocationCounter::CountOnThisThread() != frameEnd.allocations;
    }
    app.GetEngine().RemoveHook(&frameEnd);
    state.counters["allocs_total"] = static_cast<double>(allocs);
    state.counters["backup_frames"] = static_cast<double>(backups);
    if (allocs != 0) state.SkipWithError("an idle frame allocated");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_IdleHeadlessFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
