/*
 * Runs a real Engine and Room and checks which callbacks reach components and hooks, in what order
 * and in which frame. Probes and hooks append short tags to a shared call log; a test registers
 * room builders, loads a room, queues input or arms a handler, runs frames of a chosen length and
 * compares the log with an exact sequence. Clearing the log just before the frames of interest
 * keeps setup callbacks out of the comparison. The hierarchy tests drive the room directly
 * instead, checking active state, path search and transforms. Hooks live on the test's stack, so
 * they must be removed from the engine before they go out of scope.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/FrameHook.h"
#include "platform/runtime/LogCapture.h"
#include "platform/runtime/Room.h"
#include "platform/runtime/Time.h"

namespace {

// Shorter than the 0.02 s fixed step, so a frame of this length holds either no fixed step or one,
// depending on the time carried over.
constexpr double kFrame = 1.0 / 60.0;

using CallLog = std::vector<std::string>;

// Records every callback it receives, tagged with its name.
class Probe : public Component {
public:
  Probe(CallLog& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  void Awake() override { log_.push_back(tag_ + ".Awake"); }
  void OnEnable() override { log_.push_back(tag_ + ".OnEnable"); }
  void OnDisable() override { log_.push_back(tag_ + ".OnDisable"); }
  void Start() override {
    log_.push_back(tag_ + ".Start");
    RunOnce(onStart);
  }
  void Update() override {
    log_.push_back(tag_ + ".Update");
    // Unlike the run-once handlers, this one stays set and repeats in each Update until it clears
    // itself. Calling a copy keeps the closure and its captures alive when the handler assigns
    // nullptr to onUpdate while running.
    if (onUpdate) {
      auto run = onUpdate;  // the handler may clear itself
      run();
    }
  }
  void FixedUpdate() override {
    log_.push_back(tag_ + ".FixedUpdate");
    RunOnce(onFixedUpdate);
  }
  // A tap that reached this component (the test's stand-in for a click handler).
  void Tap() { log_.push_back(tag_ + ".Tap"); }
  // The call that starts this routine only reaches the wait; the action runs when the routine
  // resumes in a later frame's routine step.
  Routine AfterAFrame(std::function<void()> then) {
    co_await NextFrame();
    then();
  }
  void OnApplicationPause(bool p) override { log_.push_back(tag_ + (p ? ".Pause" : ".Resume")); }
  void OnApplicationFocus(bool f) override { log_.push_back(tag_ + (f ? ".Focus" : ".Blur")); }
  std::function<void()> onUpdate;
  std::function<void()> onStart;        // each of these runs once, then clears itself
  std::function<void()> onFixedUpdate;

  // The handler is taken out of its slot before it runs, so a handler that arms a new one, or
  // leads back here, neither repeats itself nor has its replacement wiped. The explicit nullptr is
  // needed because a moved-from std::function is left in an unspecified state.
  static void RunOnce(std::function<void()>& f) {
    if (!f) return;
    auto run = std::move(f);
    f = nullptr;
    run();
  }

private:
  CallLog& log_;
  std::string tag_;
};

class HookProbe : public FrameHook {
public:
  explicit HookProbe(CallLog& log) : log_(log) {}
  bool OnPointer(const PointerEvent&) override {
    log_.push_back("hook.Pointer");
    return true;
  }
  void OnPhysicsStep(double) override { log_.push_back("hook.Physics"); }
  void OnAnimate(double) override { log_.push_back("hook.Animate"); }
  void OnDraw() override { log_.push_back("hook.Draw"); }
  // The room index goes into the tag so that the log tells which of two rooms was reported.
  void OnRoomLoaded(Room& r) override { log_.push_back("hook.Loaded" + std::to_string(r.Index())); }

private:
  CallLog& log_;
};

class RoutineProbe : public Component {
public:
  explicit RoutineProbe(CallLog& log) : log_(log) {}
  // Splits its work over one wait: step1 is logged inside the start call, step2 in the routine
  // step of the next frame, which places that step among the other callbacks.
  Routine Once() {
    log_.push_back("routine.step1");
    co_await NextFrame();
    log_.push_back("routine.step2");
  }

private:
  CallLog& log_;
};

// Hands every pointer event to one probe, as a button hands its click to its handler. The tap
// may run an action first (the handler opening a panel); the target is chosen before that action,
// as a press picks its button before anything it opens exists.
class TapHook : public FrameHook {
public:
  bool OnPointer(const PointerEvent&) override {
    // Copied before onTap runs, because that action may repoint target. The event in hand then
    // still reaches the old target and the next event reaches the new one.
    Probe* t = target;
    Probe::RunOnce(onTap);
    if (t) t->Tap();
    return true;
  }
  void OnAnimate(double) override { Probe::RunOnce(onAnimate); }
  Probe* target = nullptr;
  std::function<void()> onTap;
  std::function<void()> onAnimate;
};

// Shared setup for the frame tests. The engine is built from ctx, so ctx has to be declared first;
// that order also makes it outlive the engine.
struct Fixture : ::testing::Test {
  AppContext ctx;
  Engine engine{ctx};
  CallLog log;

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
  }
  static int Count(const CallLog& l, const std::string& s) {
    return static_cast<int>(std::count(l.begin(), l.end(), s));
  }
  // The log without physics steps, for tests about the other callbacks.
  static CallLog NoFixed(const CallLog& l) {
    // Whether a 1/60 s frame holds a fixed step depends on the time accumulated before it, so
    // tests of other callbacks drop those entries rather than count on their place.
    CallLog out;
    for (const auto& s : l)
      if (s.find(".FixedUpdate") == std::string::npos) out.push_back(s);
    return out;
  }
};

using EngineFrame = Fixture;

TEST_F(EngineFrame, OneFrameRunsTheStepsInOrder) {
  HookProbe hook(log);
  engine.AddHook(&hook);
  RoutineProbe* rp = nullptr;
  engine.Rooms().Register(0, "R0", [&](Room& room) {
    room.CreateObject("a").AddComponent<Probe>(log, "a");
    rp = &room.CreateObject("r").AddComponent<RoutineProbe>(log);
  });
  engine.Rooms().Register(1, "R1", [&](Room& room) { room.CreateObject("b").AddComponent<Probe>(log, "b"); });
  // Builds the room inside the call, without a frame: Awake and OnEnable have run and the hook has
  // been told by the time it returns, while Start still waits for the first frame.
  engine.LoadRoomNow(0);
  EXPECT_EQ(log, (CallLog{"a.Awake", "a.OnEnable", "hook.Loaded0"}));

  log.clear();
  rp->StartRoutine("Once", rp->Once());
  EXPECT_EQ(log, (CallLog{"routine.step1"}));  // the first step runs inside the start call

  log.clear();
  engine.PushPointer({PointerEvent::Kind::Down, {1, 1}});
  // This only asks for the room. The frame below still runs its start, pointer, update, routine
  // and animation steps on R0, then builds R1, and draws only after that.
  engine.Rooms().Load(1);
  // The first frame of 1/60 s holds no fixed step yet (0.0167 < 0.02); the second holds one.
  engine.RunFrame(kFrame);
  // There is no a.OnDisable in the list: replacing a room does not report a disable to the
  // components that go with it.
  EXPECT_EQ(log, (CallLog{"a.Start", "hook.Pointer", "a.Update", "routine.step2", "hook.Animate", "b.Awake",
                      "b.OnEnable", "hook.Loaded1", "hook.Draw"}));

  log.clear();
  engine.RunFrame(kFrame);
  // Time left over from the frame run under R0 counts on after the room change: 0.0167 + 0.0167 =
  // 0.0333 s, which holds one 0.02 s step, so b gets a FixedUpdate in its very first frame.
  // Components take the step before the hook does.
  EXPECT_EQ(log, (CallLog{"b.Start", "b.FixedUpdate", "hook.Physics", "b.Update", "hook.Animate", "hook.Draw"}));
  engine.RemoveHook(&hook);  // the hook goes before the fixture's engine does
}

TEST_F(EngineFrame, FixedStepsFollowGameTimeAtFiftyPerSecond) {
  engine.Rooms().Register(0, "R0", [&](Room& room) { room.CreateObject("a").AddComponent<Probe>(log, "a"); });
  engine.LoadRoomNow(0);
  // 60 frames of 1/60 s make one second of game time, and 1 / 0.02 gives 50 fixed steps against 60
  // updates.
  Frames(60);
  EXPECT_EQ(Count(log, "a.FixedUpdate"), 50);
  EXPECT_EQ(Count(log, "a.Update"), 60);

  log.clear();
  ctx.GetTime().SetTimeScale(0.0f);
  Frames(30);
  EXPECT_EQ(Count(log, "a.FixedUpdate"), 0);  // time scale 0 stops the physics clock
  EXPECT_EQ(Count(log, "a.Update"), 30);
}

TEST_F(EngineFrame, RoomLoadTakesEffectAfterTheCurrentFrame) {
  Probe* a = nullptr;
  engine.Rooms().Register(0, "R0", [&](Room& room) {
    a = &room.CreateObject("a").AddComponent<Probe>(log, "a");
    room.CreateObject("a2").AddComponent<Probe>(log, "a2");
  });
  engine.Rooms().Register(1, "R1", [&](Room& room) { room.CreateObject("b").AddComponent<Probe>(log, "b"); });
  engine.LoadRoomNow(0);
  // Gets a.Start and a2.Start out of the way, so the log of the next frame holds only updates and
  // the room change.
  Frames(1);
  // Asks for the load from inside a's own Update, when a2 has yet to be updated. Swapping rooms on
  // the spot would destroy the component whose handler is still running.
  a->onUpdate = [&] { engine.Rooms().Load("R1"); };
  log.clear();
  Frames(1);
  // a2 still updates in the frame in which the load was asked for.
  EXPECT_EQ(NoFixed(log), (CallLog{"a.Update", "a2.Update", "b.Awake", "b.OnEnable"}));
  EXPECT_EQ(engine.CurrentRoom()->Name(), "R1");
  EXPECT_EQ(engine.CurrentRoom()->Find("a"), nullptr);
  EXPECT_EQ(engine.Rooms().CurrentIndex(), 1);
}

TEST_F(EngineFrame, UnknownRoomIsRefusedAndTheRoomStays) {
  engine.Rooms().Register(0, "R0", [&](Room& room) { room.CreateObject("a"); });
  engine.LoadRoomNow(0);
  // Created after the room is loaded, so that the text compared below holds just the two refusals.
  LogCapture capture;
  EXPECT_FALSE(engine.Rooms().Load(7));
  EXPECT_FALSE(engine.Rooms().Load("Nowhere"));
  EXPECT_EQ(capture.Text(LogLevel::Warning),
            "room 7 does not exist; staying in the current room\n"
            "room \"Nowhere\" does not exist; staying in the current room\n");
  // A load takes effect during a frame, so one has to run before the surviving object proves that
  // neither refusal left a load pending.
  Frames(1);
  EXPECT_NE(engine.CurrentRoom()->Find("a"), nullptr);
}

TEST_F(EngineFrame, AwakeWaitsUntilTheRoomIsBuiltSoReferencesAreWired) {
  struct NeedsPeer : Component {
    Component* peer = nullptr;
    bool sawPeer = false;
    void Awake() override { sawPeer = peer != nullptr; }
  };
  NeedsPeer* n = nullptr;
  engine.Rooms().Register(0, "R0", [&](Room& room) {
    n = &room.CreateObject("n").AddComponent<NeedsPeer>();
    // The peer is wired after AddComponent has returned. Were Awake called inside AddComponent
    // during the build, it would see a null peer and sawPeer would stay false.
    n->peer = &room.CreateObject("p").AddComponent<Probe>(log, "p");
  });
  engine.LoadRoomNow(0);
  EXPECT_TRUE(n->sawPeer);
}

TEST_F(EngineFrame, StartWaitsUntilTheObjectIsShown) {
  GameObject* hidden = nullptr;
  engine.Rooms().Register(0, "R0", [&](Room& room) {
    GameObject& parent = room.CreateObject("parent");
    hidden = &room.CreateObject("child", &parent);
    hidden->AddComponent<Probe>(log, "c");
    // Hides the parent while the room is still being built, so the child is inactive through its
    // ancestor although its own flag was never touched.
    parent.SetActive(false);
  });
  engine.LoadRoomNow(0);
  Frames(3);
  EXPECT_EQ(log, (CallLog{"c.Awake"}));  // awake at creation, but never enabled, started or updated
  hidden->Parent()->SetActive(true);
  Frames(1);
  // Showing the parent adds OnEnable, Start and Update but no second Awake, which already ran
  // while the object was hidden.
  EXPECT_EQ(NoFixed(log), (CallLog{"c.Awake", "c.OnEnable", "c.Start", "c.Update"}));
}

TEST_F(EngineFrame, ComponentsCreatedDuringUpdateStartNextFrame) {
  Probe* a = nullptr;
  engine.Rooms().Register(0, "R0", [&](Room& room) { a = &room.CreateObject("a").AddComponent<Probe>(log, "a"); });
  engine.LoadRoomNow(0);
  Frames(1);
  a->onUpdate = [&] {
    // Two frames follow, so without this a second "late" would be made in the second one.
    a->onUpdate = nullptr;
    engine.CurrentRoom()->CreateObject("late").AddComponent<Probe>(log, "late");
  };
  log.clear();
  Frames(2);
  // "late" comes after a in the room, yet gets no Update in the frame that made it; its Start
  // falls between a's two updates.
  EXPECT_EQ(NoFixed(log),
            (CallLog{"a.Update", "late.Awake", "late.OnEnable", "late.Start", "a.Update", "late.Update"}));
}

// A frame as long as a fixed step holds exactly one, so every frame below has one.
constexpr double kFrameWithAStep = Time::kFixedDeltaTime;

// One tap is two pointer events, and TapHook answers both, so a single call yields two ".Tap"
// entries in the log.
void PushTap(Engine& engine) {
  engine.PushPointer({PointerEvent::Kind::Down, {1, 1}});
  engine.PushPointer({PointerEvent::Kind::Up, {1, 1}});
}

TEST_F(EngineFrame, TapQueuedBeforeARoomsFirstFrameFindsTheRoomStarted) {
  TapHook hook;
  engine.AddHook(&hook);
  Probe* a = nullptr;
  engine.Rooms().Register(0, "R0", [&](Room& room) { a = &room.CreateObject("a").AddComponent<Probe>(log, "a"); });
  engine.LoadRoomNow(0);
  hook.target = a;
  PushTap(engine);
  log.clear();
  engine.RunFrame(kFrameWithAStep);
  // Start comes before the queued input, so a handler may rely on what Start set up even when the
  // tap was queued before the room's first frame.
  EXPECT_EQ(log, (CallLog{"a.Start", "a.Tap", "a.Tap", "a.FixedUpdate", "a.Update"}));
  engine.RemoveHook(&hook);
}

TEST_F(EngineFrame, RoomLoadAskedForInATapStartsFirstThingNextFrame) {
  TapHook hook;
  engine.AddHook(&hook);
  Probe* b = nullptr;
  engine.Rooms().Register(0, "R0",
                          [&](Room& room) { hook.target = &room.CreateObject("a").AddComponent<Probe>(log, "a"); });
  engine.Rooms().Register(1, "R1", [&](Room& room) { b = &room.CreateObject("b").AddComponent<Probe>(log, "b"); });
  engine.LoadRoomNow(0);
  engine.RunFrame(kFrameWithAStep);
  hook.onTap = [&] { engine.Rooms().Load(1); };
  // A lone Up event, hence one a.Tap below rather than the two that PushTap gives.
  engine.PushPointer({PointerEvent::Kind::Up, {1, 1}});
  log.clear();
  engine.RunFrame(kFrameWithAStep);
  // The load is asked for before a.Tap is even logged, yet the old room still gets its tap, fixed
  // step and update before R1 is built.
  EXPECT_EQ(log, (CallLog{"a.Tap", "a.FixedUpdate", "a.Update", "b.Awake", "b.OnEnable"}));

  // The very next frame's tap goes to the new room, which has started by then.
  hook.target = b;
  // b was filled in by R1's builder during the last frame. The previous target was destroyed with
  // R0, so the hook had to be repointed before another event could be delivered.
  PushTap(engine);
  log.clear();
  engine.RunFrame(kFrameWithAStep);
  EXPECT_EQ(log, (CallLog{"b.Start", "b.Tap", "b.Tap", "b.FixedUpdate", "b.Update"}));
  engine.RemoveHook(&hook);
}

// Wherever in a frame a component is made (or first shown), nothing of a frame reaches it before
// its Start: no tap, no FixedUpdate, no Update. What a tap or a FixedUpdate makes starts in the
// same frame, before the next tap and before Update; what comes later in the frame (Update, a
// routine, an animation event) starts at the beginning of the next one.
TEST(EngineStartOrder, ComponentsMadeDuringAFrameHearNothingBeforeTheirStart) {
  enum class Site { Start, Tap, FixedUpdate, Update, Routine, Animation, ShownByTap, ShownByUpdate };
  struct Case {
    const char* name;
    Site site;
    int startFrame;  // the frame in which "late" must start
  };
  // The making or showing is armed for frame 2, except for the Start case, which acts in frame 1.
  // A start frame of 2 therefore means the same frame as the action, and 3 means the one after it.
  const Case cases[] = {
      {"made by a Start", Site::Start, 1},           {"made by a tap", Site::Tap, 2},
      {"made by a FixedUpdate", Site::FixedUpdate, 2}, {"made by an Update", Site::Update, 3},
      {"made by a routine", Site::Routine, 3},       {"made by an animation event", Site::Animation, 3},
      {"shown by a tap", Site::ShownByTap, 2},       {"shown by an Update", Site::ShownByUpdate, 3},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    AppContext ctx;
    Engine engine(ctx);
    TapHook hook;
    engine.AddHook(&hook);
    CallLog log;
    Probe* a = nullptr;
    Probe* hidden = nullptr;
    engine.Rooms().Register(0, "R0", [&](Room& room) {
      a = &room.CreateObject("a").AddComponent<Probe>(log, "a");
      GameObject& panel = room.CreateObject("panel");
      // Present in every case under the same tag as the object that may be made. Where nothing
      // shows it, it stays hidden and never starts, so its entries cannot be mistaken for those of
      // the new one.
      hidden = &panel.AddComponent<Probe>(log, "late");
      panel.SetActive(false);
    });
    engine.LoadRoomNow(0);
    hook.target = a;
    const bool shows = tc.site == Site::ShownByTap || tc.site == Site::ShownByUpdate;
    // Brings "late" into play in one of two ways and turns the taps towards it at once, so that
    // the very next pointer event tests whether it has started.
    const std::function<void()> make = [&] {
      if (shows) {
        hidden->GetGameObject().SetActive(true);
        hook.target = hidden;
      } else {
        hook.target = &engine.CurrentRoom()->CreateObject("late").AddComponent<Probe>(log, "late");
      }
    };
    // Setting this after the load is early enough, because Start waits for the first frame.
    if (tc.site == Site::Start) a->onStart = make;
    // Frame 1 settles the room, frame 2 performs the action, and frame 3 gives a component that
    // starts late a frame in which to be tapped and updated.
    for (int frame = 1; frame <= 3; ++frame) {
      if (frame == 2) {
        switch (tc.site) {
          case Site::Tap:
          // The Down event of frame 2 runs the action and taps a; the Up event then goes to
          // "late", which must have been started between the two.
          case Site::ShownByTap: hook.onTap = make; break;
          case Site::FixedUpdate: a->onFixedUpdate = make; break;
          case Site::Update:
          case Site::ShownByUpdate:
            a->onUpdate = [&] {
              a->onUpdate = nullptr;
              make();
            };
            break;
          case Site::Animation: hook.onAnimate = make; break;
          // Started between frames, it resumes in frame 2's routine step.
          case Site::Routine: a->StartRoutine("Make", a->AfterAFrame(make)); break;
          case Site::Start: break;
        }
      }
      // Marks the frame in the log itself, so the pass below can tell in which frame an entry was
      // written.
      log.push_back("frame" + std::to_string(frame));
      PushTap(engine);
      engine.RunFrame(kFrameWithAStep);
    }

    int frame = 0;
    int startedIn = 0;
    int taps = 0;
    int updates = 0;
    // Replays the log with a running frame number. startedIn stays 0 until late.Start is seen, so
    // a tap or update met while it is 0 came too early. Awake and OnEnable entries are passed
    // over, as they may precede Start.
    for (const std::string& s : log) {
      // rfind with position 0 tests for a prefix; the digits follow the five letters, so "frame2"
      // gives 2.
      if (s.rfind("frame", 0) == 0) frame = std::stoi(s.substr(5));
      if (s.rfind("late.", 0) != 0) continue;
      if (s == "late.Start") {
        EXPECT_EQ(startedIn, 0) << "started twice";
        startedIn = frame;
      } else if (s == "late.Tap" || s == "late.FixedUpdate" || s == "late.Update") {
        EXPECT_NE(startedIn, 0) << s << " in frame " << frame << " before Start";
        taps += s == "late.Tap";
        updates += s == "late.Update";
      }
    }
    // Also catches a component that never started, since startedIn would still be 0.
    EXPECT_EQ(startedIn, tc.startFrame);
    // Not vacuous: it was tapped and updated once it had started.
    EXPECT_GT(taps, 0);
    EXPECT_GT(updates, 0);
    engine.RemoveHook(&hook);
  }
}

TEST_F(EngineFrame, PausedApplicationRunsNoFramesAndGameTimeStandsStill) {
  engine.Rooms().Register(0, "R0", [&](Room& room) { room.CreateObject("a").AddComponent<Probe>(log, "a"); });
  engine.LoadRoomNow(0);
  Frames(6);
  const double game = ctx.GetTime().GameTime();
  const double real = ctx.GetTime().RealTime();
  engine.SendApplicationFocus(false);
  engine.SendApplicationPause(true);
  log.clear();
  // 60 frames of 1/60 s are handed over while paused: real time gains the full second, game time
  // nothing.
  Frames(60);
  EXPECT_EQ(log, (CallLog{}));
  EXPECT_DOUBLE_EQ(ctx.GetTime().GameTime(), game);
  EXPECT_NEAR(ctx.GetTime().RealTime(), real + 1.0, 1e-9);
  engine.SendApplicationPause(false);
  engine.SendApplicationFocus(true);
  Frames(1);
  EXPECT_EQ(NoFixed(log), (CallLog{"a.Resume", "a.Focus", "a.Update"}));
  // The missed second is not made up on return; game time moves on by the one frame just run.
  EXPECT_NEAR(ctx.GetTime().GameTime(), game + kFrame, 1e-9);
}

TEST_F(EngineFrame, PauseAndFocusReachOnlyActiveComponents) {
  engine.Rooms().Register(0, "R0", [&](Room& room) {
    room.CreateObject("a").AddComponent<Probe>(log, "a");
    GameObject& h = room.CreateObject("h");
    h.AddComponent<Probe>(log, "h");
    h.SetActive(false);
  });
  engine.LoadRoomNow(0);
  log.clear();
  engine.SendApplicationPause(true);
  engine.SendApplicationFocus(false);
  // No frame has run yet, so these events reach an active component even before its Start.
  EXPECT_EQ(log, (CallLog{"a.Pause", "a.Blur"}));
}

TEST_F(EngineFrame, DestroyedObjectsStopAtOnceAndVanishAtTheEndOfTheFrame) {
  Probe* a = nullptr;
  GameObject* victim = nullptr;
  engine.Rooms().Register(0, "R0", [&](Room& room) {
    a = &room.CreateObject("a").AddComponent<Probe>(log, "a");
    victim = &room.CreateObject("victim");
    victim->AddComponent<Probe>(log, "v");
    room.CreateObject("child", victim).AddComponent<Probe>(log, "vc");
  });
  engine.LoadRoomNow(0);
  Frames(1);
  a->onUpdate = [&] {
    a->onUpdate = nullptr;
    // The victim is destroyed before its turn in this same Update pass. It and its child are
    // disabled, parent first, and neither is updated. The frame's end frees both, so afterwards
    // the test looks them up by name and does not touch the old pointer.
    engine.CurrentRoom()->Destroy(*victim);
  };
  log.clear();
  Frames(2);
  EXPECT_EQ(NoFixed(log), (CallLog{"a.Update", "v.OnDisable", "vc.OnDisable", "a.Update"}));
  EXPECT_EQ(engine.CurrentRoom()->Find("victim"), nullptr);
  EXPECT_EQ(engine.CurrentRoom()->Find("child"), nullptr);
}

TEST(GameObjectHierarchy, ActiveInHierarchyFollowsEveryAncestor) {
  AppContext ctx;
  Engine engine(ctx);
  // No room is registered under 0, yet the load still provides a current room in which to build a
  // hierarchy by hand.
  engine.LoadRoomNow(0);
  Room& room = *engine.CurrentRoom();
  GameObject& a = room.CreateObject("a");
  GameObject& b = room.CreateObject("b", &a);
  GameObject& c = room.CreateObject("c", &b);
  c.SetActive(false);
  a.SetActive(false);
  // Sets c's own flag while a is hidden. The flag is kept but has no visible effect until a is
  // shown again.
  c.SetActive(true);
  EXPECT_FALSE(c.ActiveInHierarchy());
  EXPECT_TRUE(c.ActiveSelf());
  a.SetActive(true);
  EXPECT_TRUE(c.ActiveInHierarchy());
  b.SetActive(false);
  EXPECT_FALSE(c.ActiveInHierarchy());
  // Moving under an active parent shows it again.
  c.SetParent(&a);
  // c's own flag is still set and only b was hiding it, so leaving b for the active a is enough.
  EXPECT_TRUE(c.ActiveInHierarchy());
}

TEST(GameObjectHierarchy, FindWalksPathsDepthFirstAndSiblingOrderMoves) {
  AppContext ctx;
  Engine engine(ctx);
  engine.LoadRoomNow(0);
  Room& room = *engine.CurrentRoom();
  GameObject& panel = room.CreateObject("Panel");
  GameObject& list0 = room.CreateObject("List", &panel);
  room.CreateObject("Cell", &list0);
  GameObject& list1 = room.CreateObject("List", &panel);
  GameObject& cell1 = room.CreateObject("Cell", &list1);
  GameObject& btn = room.CreateObject("Btn", &cell1);
  // Cell is a grandchild of Panel, not a child: each name of a path is looked for among all
  // descendants of the object before it, and the first in depth-first order wins.
  EXPECT_EQ(room.Find("Panel/Cell"), list0.Children()[0]);
  EXPECT_EQ(room.Find("Btn"), &btn);
  EXPECT_EQ(room.Find("Panel/List/Btn"), nullptr);  // the first List holds no Btn
  EXPECT_EQ(room.Find("Panel/Missing"), nullptr);
  list0.SetAsLastSibling();
  EXPECT_EQ(panel.Children().back(), &list0);
  EXPECT_EQ(list0.SiblingIndex(), 1);
  // With list0 moved to the end, "List" now resolves to list1, whose Cell holds the button.
  EXPECT_EQ(room.Find("Panel/List/Btn"), &btn);
  list0.SetSiblingIndex(0);
  EXPECT_EQ(panel.Children().front(), &list0);
}

// Find remembers its answers while the hierarchy stands still: every change that can alter
// an answer must be seen by the next search, asked for the same path.
TEST(GameObjectHierarchy, FindAnswersAgainAfterEveryKindOfHierarchyChange) {
  struct Case {
    const char* change;
    // Makes the change and returns what Find must give afterwards. Each case starts from
    // Top/A/Target (first) and B/Target (second), with Top ahead of B, so first is the initial
    // answer.
    std::function<GameObject*(Room&, GameObject& first, GameObject& second)> apply;  // the object expected after
  };
  const std::vector<Case> cases = {
      {"the object found is renamed",
       [](Room&, GameObject& first, GameObject& second) {
         first.SetName("Other");
         return &second;
       }},
      {"another takes its name",
       [](Room&, GameObject& first, GameObject&) {
         // This is Top, a root. Depth-first search meets an object before its descendants, so once
         // renamed it comes ahead of first.
         GameObject& earlier = *first.Parent()->Parent();
         earlier.SetName("Target");
         return &earlier;
       }},
      {"the object found is destroyed",
       [](Room& room, GameObject& first, GameObject& second) {
         // Find must skip the object as soon as it is destroyed, while its memory stays until the
         // end of the frame.
         room.Destroy(first);
         return &second;
       }},
      {"the object found is moved under the other branch",
       [](Room&, GameObject& first, GameObject& second) {
         first.SetParent(second.Parent());
         return &second;  // now after `second` under the same parent
       }},
      {"an object of the name is made in front",
       [](Room& room, GameObject&, GameObject&) {
         GameObject& made = room.CreateObject("Target");
         made.SetAsFirstSibling();
         return &made;
       }},
      {"the second branch moves in front",
       [](Room&, GameObject&, GameObject& second) {
         second.Parent()->SetAsFirstSibling();
         return &second;
       }},
      {"the branch holding the object found is destroyed",
       [](Room& room, GameObject& first, GameObject& second) {
         room.Destroy(*first.Parent()->Parent());
         return &second;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    AppContext ctx;
    Engine engine(ctx);
    engine.LoadRoomNow(0);
    Room& room = *engine.CurrentRoom();
    GameObject& top = room.CreateObject("Top");
    GameObject& a = room.CreateObject("A", &top);
    GameObject& first = room.CreateObject("Target", &a);
    GameObject& b = room.CreateObject("B");
    GameObject& second = room.CreateObject("Target", &b);
    // Asks once before the change, so that an answer, and a miss on the next line, are there to be
    // remembered. Without this the later searches could not reveal a stale one.
    ASSERT_EQ(room.Find("Target"), &first);
    ASSERT_EQ(room.Find("Missing"), nullptr);
    GameObject* expected = c.apply(room, first, second);
    EXPECT_EQ(room.Find("Target"), expected);
    // The same answer again, and again once the frame has taken the destroyed objects away.
    EXPECT_EQ(room.Find("Target"), expected);
    // Removes destroyed objects for good; a remembered pointer to one of them would dangle from
    // here on.
    engine.RunFrame(kFrame);
    EXPECT_EQ(room.Find("Target"), expected);
  }
}

// A path of several names: a change to an object bearing any of them, or to the order of the
// hierarchy, is seen by the next search; an object of some other name coming or going is not a
// change to the answer.
TEST(GameObjectHierarchy, FindFollowsEveryNameOfAPath) {
  struct Case {
    const char* change;
    // The object expected after, given Top/A/Target (first) and B/Target (second).
    std::function<GameObject*(Room&, GameObject& a, GameObject& first, GameObject& second)> apply;
  };
  const std::vector<Case> cases = {
      {"the first name's object is renamed",
       [](Room&, GameObject& a, GameObject&, GameObject&) {
         // No other object is called A, so the path fails at its first name although both Targets
         // still exist.
         a.SetName("Other");
         return nullptr;
       }},
      {"an object takes the first name in front",
       [](Room&, GameObject&, GameObject&, GameObject& second) {
         second.Parent()->SetName("A");
         // Needed for the new answer: behind Top, this object would lose to the original A, which
         // the search would meet first.
         second.Parent()->SetAsFirstSibling();
         return &second;
       }},
      {"an object of the last name is made in front below the first",
       [](Room& room, GameObject& a, GameObject&, GameObject&) {
         GameObject& made = room.CreateObject("Target", &a);
         made.SetAsFirstSibling();
         return &made;
       }},
      {"an object of the last name is made deeper, in front",
       [](Room& room, GameObject& a, GameObject&, GameObject&) {
         // Target ends up one level deeper than first, but Holder's whole subtree is searched
         // before the later sibling, so depth does not count against it.
         GameObject& holder = room.CreateObject("Holder", &a);
         holder.SetAsFirstSibling();
         return &room.CreateObject("Target", &holder);
       }},
      {"the first name's object is destroyed",
       [](Room& room, GameObject& a, GameObject&, GameObject&) {
         room.Destroy(a);
         return nullptr;
       }},
      {"the object found is moved away",
       [](Room&, GameObject&, GameObject& first, GameObject& second) {
         // A is still found but no longer has a Target below it, and the search does not go on
         // outside A.
         first.SetParent(second.Parent());
         return nullptr;
       }},
      {"another branch is moved in under the first name's object, in front",
       [](Room&, GameObject& a, GameObject&, GameObject& second) {
         second.Parent()->SetParent(&a);
         second.Parent()->SetAsFirstSibling();
         return &second;
       }},
      {"objects of other names come and go",
       [](Room& room, GameObject& a, GameObject& first, GameObject&) {
         // Coin and Spark are not names in the path, so creating, destroying and renaming such
         // objects must leave the answer as it was.
         room.Destroy(room.CreateObject("Coin", &a));
         room.CreateObject("Coin").SetName("Spark");
         return &first;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    AppContext ctx;
    Engine engine(ctx);
    engine.LoadRoomNow(0);
    Room& room = *engine.CurrentRoom();
    GameObject& top = room.CreateObject("Top");
    GameObject& a = room.CreateObject("A", &top);
    GameObject& first = room.CreateObject("Target", &a);
    GameObject& b = room.CreateObject("B");
    GameObject& second = room.CreateObject("Target", &b);
    ASSERT_EQ(room.Find("A/Target"), &first);
    ASSERT_EQ(room.Find("B/Target"), &second);
    GameObject* expected = c.apply(room, a, first, second);
    EXPECT_EQ(room.Find("A/Target"), expected);
    engine.RunFrame(kFrame);
    EXPECT_EQ(room.Find("A/Target"), expected);
  }
}

// A path asked before its object exists finds it as soon as it is made.
TEST(GameObjectHierarchy, FindSeesAnObjectMadeAfterAMiss) {
  AppContext ctx;
  Engine engine(ctx);
  engine.LoadRoomNow(0);
  Room& room = *engine.CurrentRoom();
  GameObject& panel = room.CreateObject("Panel");
  // The miss may be remembered too, so creating the object has to invalidate it.
  EXPECT_EQ(room.Find("Panel/Close"), nullptr);
  GameObject& close = room.CreateObject("Close", &panel);
  EXPECT_EQ(room.Find("Panel/Close"), &close);
}

TEST(GameObjectHierarchy, WorldTransformComposesTheParentChain) {
  AppContext ctx;
  Engine engine(ctx);
  engine.LoadRoomNow(0);
  Room& room = *engine.CurrentRoom();
  GameObject& p = room.CreateObject("p");
  GameObject& c = room.CreateObject("c", &p);
  p.GetTransform().SetLocalPosition({10, 5});
  p.GetTransform().SetLocalScale({2, 2});
  c.GetTransform().SetLocalPosition({1.5f, -1});
  // Parent position plus scaled local position: 10 + 2 * 1.5 = 13 and 5 + 2 * -1 = 3.
  EXPECT_EQ(c.GetTransform().Position(), (Vec2{13, 3}));
  c.GetTransform().SetPosition({0, 0});
  // Setting a world position solves back for the local one: (0 - 10) / 2 = -5 and (0 - 5) / 2 =
  // -2.5.
  EXPECT_EQ(c.GetTransform().LocalPosition(), (Vec2{-5, -2.5f}));
  // Angles are in degrees, counterclockwise. The local (-5, -2.5) is scaled to (-10, -5), turned
  // to (5, -10), then shifted by (10, 5) to (15, -5).
  p.GetTransform().SetLocalRotation(90);
  const Vec2 w = c.GetTransform().Position();
  EXPECT_NEAR(w.x, 10 + 5, 1e-4);
  EXPECT_NEAR(w.y, 5 - 10, 1e-4);
}

TEST(RoomInstance, FindsTheRoomsComponentOnceAndForgetsItWithTheRoom) {
  AppContext ctx;
  Engine engine(ctx);
  CallLog log;
  engine.Rooms().Register(0, "R0", [&](Room& room) { room.CreateObject("x").AddComponent<Probe>(log, "x"); });
  engine.LoadRoomNow(0);
  Probe* first = engine.CurrentRoom()->Instance<Probe>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(engine.CurrentRoom()->Instance<Probe>(), first);
  // Loading the index that is already current still builds the room afresh, so first is destroyed
  // during the next frame.
  engine.Rooms().Load(0);
  engine.RunFrame(kFrame);
  Probe* second = engine.CurrentRoom()->Instance<Probe>();
  ASSERT_NE(second, nullptr);
  // Checks which room the component belongs to instead of comparing it with first: the new object
  // may be given the old one's address, so differing pointers cannot be relied on.
  EXPECT_EQ(&second->GetGameObject().GetRoom(), engine.CurrentRoom());
}

}  // namespace
