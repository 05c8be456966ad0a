#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Room.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kObjects = 1000;
constexpr int kFramesPerRun = 3000;

// The workload we hold ourselves to against other engines, so the figure can be put beside
// theirs: every object walks its x by half a unit a frame and turns round past +-100, and runs
// one routine that sleeps a random 0.05 to 0.5 s of game time, over and over.
class Walker : public Component {
public:
  explicit Walker(bool naps = true) : napping_(naps) {}
  void Start() override {
    if (napping_) StartRoutine("Nap", Nap());
  }
  void Update() override {
    Transform& t = GetGameObject().GetTransform();
    Vec2 p = t.LocalPosition();
    p.x += step_;
    if (p.x > 100.0f || p.x < -100.0f) step_ = -step_;
    t.SetLocalPosition(p);
  }
  long naps = 0;

private:
  Routine Nap() {
    for (;;) {
      co_await Seconds(GetRandom().Range(0.05f, 0.5f));
      ++naps;
    }
  }
  float step_ = 0.5f;
  bool napping_;
};

// The routines alone, on objects with no Update of their own.
class Sleeper : public Component {
public:
  void Start() override { StartRoutine("Nap", Nap()); }

private:
  Routine Nap() {
    for (;;) co_await Seconds(GetRandom().Range(0.05f, 0.5f));
  }
};

enum class Part { Whole, UpdatesOnly, RoutinesOnly };

void Build(Room& room, Part part) {
  for (int i = 0; i < kObjects; ++i) {
    GameObject& o = room.CreateObject("walker");
    // Spread over the track so the turns do not all fall on the same frame.
    o.GetTransform().SetLocalPosition({static_cast<float>(i % 200) - 100.0f, 0.0f});
    if (part == Part::RoutinesOnly)
      o.AddComponent<Sleeper>();
    else
      o.AddComponent<Walker>(part == Part::Whole);
  }
}

// One iteration is 3,000 frames of 1/60 s; `frame` is the wall time of one of them. Argument 0
// is the whole workload; 1 and 2 split it into its updates and its routines.
void BM_PeerWorkload(benchmark::State& state) {
  AppContext ctx;
  Engine engine(ctx);
  const Part part = static_cast<Part>(state.range(0));
  engine.Rooms().Register(0, "Peer", [part](Room& room) { Build(room, part); });
  engine.LoadRoomNow(0);
  engine.RunFrame(kFrame);  // every Start, every first nap
  const std::size_t before = AllocationCounter::Count();
  for (auto _ : state) {
    for (int i = 0; i < kFramesPerRun; ++i) engine.RunFrame(kFrame);
  }
  const std::size_t allocs = AllocationCounter::Count() - before;
  state.counters["frame"] = benchmark::Counter(static_cast<double>(kFramesPerRun),
                                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["routines"] = static_cast<double>(engine.RunningRoutineCount());
  state.counters["allocs"] = static_cast<double>(allocs);
}
BENCHMARK(BM_PeerWorkload)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
