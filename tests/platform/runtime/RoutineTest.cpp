#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/LogCapture.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Room.h"
#include "platform/runtime/Time.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A component whose routines note the frame on which each step ran.
class Stepper : public Component {
public:
  std::vector<std::string> log;
  int64_t Frame() const { return GetTime().FrameCount(); }
  void Note(const std::string& s) { log.push_back(s + "@" + std::to_string(Frame())); }

  Routine WaitSeconds(double s) {
    Note("begin");
    co_await Seconds(s);
    Note("end");
  }
  Routine WaitReal(double s) {
    co_await RealSeconds(s);
    Note("real");
  }
  Routine EveryFrame(int n) {
    for (int i = 0; i < n; ++i) {
      Note("tick");
      co_await NextFrame();
    }
    Note("done");
  }
  Routine WaitFrames(int n) {
    co_await Frames(n);
    Note("frames");
  }
  Routine WaitUntil(const bool& flag) {
    co_await Until([&flag] { return flag; });
    Note("until");
  }
  Routine WaitWhile(const bool& flag) {
    co_await While([&flag] { return flag; });
    Note("while");
  }
  Routine Child(int frames) {
    Note("child.begin");
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    Note("child.end");
  }
  Routine Parent(int childFrames) {
    Note("parent.begin");
    co_await Child(childFrames);
    Note("parent.after");
    co_await NextFrame();
    Note("parent.end");
  }
  Routine StopsItself() {
    Note("self.begin");
    co_await NextFrame();
    StopRoutine("Self");
    Note("self.after-stop");  // the step in progress completes; nothing after its next wait does
    co_await NextFrame();
    Note("self.never");
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
  Routine Quick() {
    co_await NextFrame();
  }
};

struct RoutineFixture : ::testing::Test {
  AppContext ctx;
  Engine engine{ctx};
  Stepper* s = nullptr;
  GameObject* obj = nullptr;

  void SetUp() override {
    engine.Rooms().Register(0, "R", [this](Room& room) {
      obj = &room.CreateObject("stepper");
      s = &obj->AddComponent<Stepper>();
    });
    engine.LoadRoomNow(0);
    Run(1);  // frame 1: everything started
  }
  void Run(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
  }
};

struct SecondsCase {
  double seconds;
  int framesLater;
};

void PrintTo(const SecondsCase& c, std::ostream* os) { *os << c.seconds << " s"; }

class SecondsWait : public RoutineFixture, public ::testing::WithParamInterface<SecondsCase> {};

// A wait begun at game time t ends on the first frame whose game time is at least t + s.
TEST_P(SecondsWait, ResumesOnTheFirstFrameAtOrAfterTheTarget) {
  const SecondsCase c = GetParam();
  s->StartRoutine("w", s->WaitSeconds(c.seconds));
  Run(c.framesLater + 2);
  ASSERT_EQ(s->log.size(), 2u);
  EXPECT_EQ(s->log[0], "begin@1");
  EXPECT_EQ(s->log[1], "end@" + std::to_string(1 + c.framesLater));
}

INSTANTIATE_TEST_SUITE_P(Waits, SecondsWait,
                         ::testing::Values(SecondsCase{0.0, 1}, SecondsCase{0.01, 1}, SecondsCase{1.0 / 60.0, 1},
                                           SecondsCase{0.02, 2}, SecondsCase{0.04, 3}, SecondsCase{0.05, 3},
                                           // a wait computed in single precision still lands on its frame
                                           SecondsCase{static_cast<double>(0.1f / 3.0f), 2},
                                           SecondsCase{static_cast<double>(0.05f), 3}, SecondsCase{0.1, 6},
                                           SecondsCase{1.0, 60}));

TEST_F(RoutineFixture, TheFirstStepRunsInsideTheStartCall) {
  s->StartRoutine("t", s->EveryFrame(2));
  EXPECT_EQ(s->log, (std::vector<std::string>{"tick@1"}));
  Run(3);
  EXPECT_EQ(s->log, (std::vector<std::string>{"tick@1", "tick@2", "done@3"}));
  EXPECT_FALSE(s->IsRoutineRunning("t"));
}

TEST_F(RoutineFixture, TimeScaleZeroFreezesSecondsButNotFrames) {
  ctx.GetTime().SetTimeScale(0.0f);
  s->StartRoutine("w", s->WaitSeconds(0.05));
  s->StartRoutine("t", s->EveryFrame(1));
  s->StartRoutine("r", s->WaitReal(0.05));
  Run(100);
  EXPECT_EQ(s->log, (std::vector<std::string>{"begin@1", "tick@1", "done@2", "real@4"}));
  ctx.GetTime().SetTimeScale(1.0f);
  Run(3);
  EXPECT_EQ(s->log.back(), "end@104");
}

TEST_F(RoutineFixture, FramesUntilAndWhile) {
  bool flag = false;
  bool busy = true;
  s->StartRoutine("f", s->WaitFrames(3));
  s->StartRoutine("u", s->WaitUntil(flag));
  s->StartRoutine("w", s->WaitWhile(busy));
  Run(5);
  EXPECT_EQ(s->log, (std::vector<std::string>{"frames@4"}));
  flag = true;
  busy = false;
  Run(1);
  EXPECT_EQ(s->log, (std::vector<std::string>{"frames@4", "until@7", "while@7"}));
}

TEST_F(RoutineFixture, StopByNameStopsOnlyThatName) {
  s->StartRoutine("a", s->EveryFrame(10));
  s->StartRoutine("a", s->EveryFrame(10));
  s->StartRoutine("b", s->EveryFrame(10));
  s->StopRoutine("a");
  EXPECT_FALSE(s->IsRoutineRunning("a"));
  EXPECT_TRUE(s->IsRoutineRunning("b"));
  s->log.clear();
  Run(2);
  EXPECT_EQ(s->log, (std::vector<std::string>{"tick@2", "tick@3"}));
  s->StopAllRoutines();
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(RoutineFixture, HidingTheObjectStopsItsRoutinesForGood) {
  s->StartRoutine("t", s->EveryFrame(10));
  obj->SetActive(false);
  EXPECT_FALSE(s->IsRoutineRunning("t"));
  obj->SetActive(true);
  s->log.clear();
  Run(3);
  EXPECT_TRUE(s->log.empty());
  // Nor can a hidden object start one; the attempt is a fault worth a line.
  obj->SetActive(false);
  LogCapture capture;
  EXPECT_FALSE(s->StartRoutine("t", s->EveryFrame(1)));
  EXPECT_TRUE(s->log.empty());
  EXPECT_EQ(capture.Count("routine \"t\" not started", LogLevel::Warning), 1) << capture.Text();
}

TEST_F(RoutineFixture, HidingAParentStopsTheChildsRoutines) {
  GameObject& child = engine.CurrentRoom()->CreateObject("child", obj);
  Stepper& cs = child.AddComponent<Stepper>();
  cs.StartRoutine("t", cs.EveryFrame(10));
  obj->SetActive(false);
  EXPECT_FALSE(cs.IsRoutineRunning("t"));
}

TEST_F(RoutineFixture, AwaitingARoutineContinuesTheFrameItEnds) {
  s->StartRoutine("p", s->Parent(2));
  Run(4);
  EXPECT_EQ(s->log, (std::vector<std::string>{"parent.begin@1", "child.begin@1", "child.end@3", "parent.after@3",
                                              "parent.end@4"}));
}

TEST_F(RoutineFixture, AwaitingARoutineThatEndsAtOnceDoesNotWait) {
  s->StartRoutine("p", s->Parent(0));
  EXPECT_EQ(s->log, (std::vector<std::string>{"parent.begin@1", "child.begin@1", "child.end@1", "parent.after@1"}));
  Run(1);
  EXPECT_EQ(s->log.back(), "parent.end@2");
}

TEST_F(RoutineFixture, StoppingTheParentStopsTheAwaitedRoutine) {
  s->StartRoutine("p", s->Parent(5));
  Run(1);
  s->StopRoutine("p");
  Run(10);
  EXPECT_EQ(s->log, (std::vector<std::string>{"parent.begin@1", "child.begin@1"}));
}

TEST_F(RoutineFixture, ARoutineMayStopItself) {
  s->StartRoutine("Self", s->StopsItself());
  Run(5);
  EXPECT_EQ(s->log, (std::vector<std::string>{"self.begin@1", "self.after-stop@2"}));
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(RoutineFixture, AFailingRoutineEndsAloneAndTheGameGoesOn) {
  LogCapture capture;
  s->StartRoutine("x", s->Throws());
  s->StartRoutine("t", s->EveryFrame(3));
  Run(5);
  EXPECT_FALSE(s->IsRoutineRunning("x"));
  EXPECT_EQ(s->log.back(), "done@4");
  EXPECT_EQ(capture.Text(LogLevel::Error), "routine \"x\" failed: boom\n");
}

TEST_F(RoutineFixture, RoomUnloadDestroysRunningRoutines) {
  s->StartRoutine("t", s->EveryFrame(100));
  s->StartRoutine("w", s->WaitSeconds(100));
  engine.Rooms().Load(0);
  Run(1);
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
  EXPECT_EQ(engine.Pool().LiveBlocks(), 0u);
}

// A wait begun in a frame's Update is met at the earliest in the next frame, even when its time
// has already come.
TEST_F(RoutineFixture, AWaitBegunInAnUpdateEndsNextFrameAtTheEarliest) {
  struct Starter : Component {
    Stepper* s = nullptr;
    double seconds = 0.0;
    bool go = false;
    void Update() override {
      if (!go) return;
      go = false;
      s->StartRoutine("w", s->WaitSeconds(seconds));
    }
  };
  Starter& starter = obj->AddComponent<Starter>();
  starter.s = s;
  Run(1);  // started
  for (double seconds : {0.0, -1.0, 0.01}) {
    s->log.clear();
    starter.seconds = seconds;
    starter.go = true;
    Run(1);
    const int64_t f = s->Frame();
    Run(2);
    EXPECT_EQ(s->log, (std::vector<std::string>{"begin@" + std::to_string(f), "end@" + std::to_string(f + 1)}))
        << seconds << " s";
  }
}

// A wait too long to come, or of no length at all (NaN), never ends and holds up nothing.
TEST_F(RoutineFixture, WaitsThatNeverComeHoldUpNothing) {
  s->StartRoutine("far", s->WaitSeconds(1e300));
  s->StartRoutine("nan", s->WaitSeconds(std::numeric_limits<double>::quiet_NaN()));
  s->StartRoutine("inf", s->WaitReal(std::numeric_limits<double>::infinity()));
  s->StartRoutine("near", s->WaitSeconds(0.5));
  Run(40);
  EXPECT_EQ(s->log.back(), "end@31");
  Run(600);
  EXPECT_EQ(s->log.size(), 4u);  // the begins of far, nan and near, the end of near: nothing else
  EXPECT_TRUE(s->IsRoutineRunning("far"));
  EXPECT_TRUE(s->IsRoutineRunning("nan"));
  EXPECT_TRUE(s->IsRoutineRunning("inf"));
}

// Real time goes on in the background; a real-time wait that came due there ends on the first
// frame back, however long the pause (longer than any wheel of wake times turns in one go).
TEST_F(RoutineFixture, RealWaitsDueDuringAPauseEndOnTheFirstFrameBack) {
  s->StartRoutine("r1", s->WaitReal(3.0));
  s->StartRoutine("r2", s->WaitReal(500.0));
  s->StartRoutine("r3", s->WaitReal(2000.0));
  engine.SendApplicationPause(true);
  for (int i = 0; i < 10; ++i) engine.RunFrame(100.0);  // 1,000 s away, no frame runs
  engine.SendApplicationPause(false);
  EXPECT_TRUE(s->log.empty());
  Run(1);
  EXPECT_EQ(s->log, (std::vector<std::string>{"real@2", "real@2"}));
  EXPECT_TRUE(s->IsRoutineRunning("r3"));
}

// Hundreds of routines waiting on game time, real time, frame counts and the next frame, over
// frames of uneven length, a time scale going to 0 and back, and routines stopped and started
// all the while: each one resumes on exactly the frame its wait names, and the routines that
// resume in one frame do so in the order they were started.
TEST(RoutineWakes, EveryWaitEndsOnItsFrameInStartOrder) {
  AppContext ctx;
  Engine engine(ctx);
  Time& time = ctx.GetTime();
  Random random(11);
  struct Wake {
    int id;
    int64_t frame;
  };
  struct Pending {
    int kind = 0;          // 0 game seconds, 1 real seconds, 2 frames, 3 next frame
    int64_t since = 0;     // frame the wait began in
    double from = 0.0;     // time it began at
    double amount = 0.0;   // seconds or frames
    bool open = false;
  };
  std::vector<Wake> wakes;
  std::vector<Pending> pending;
  std::vector<double> gameAt{0.0};  // times reached by each frame, from frame 0
  std::vector<double> realAt{0.0};

  struct Sleeper : Component {
    std::vector<Wake>* wakes = nullptr;
    std::vector<Pending>* pending = nullptr;
    Random* random = nullptr;
    Routine Run(int id) {
      for (;;) {
        Pending& p = (*pending)[static_cast<size_t>(id)];
        p.kind = random->Range(0, 4);
        p.since = GetTime().FrameCount();
        p.open = true;
        switch (p.kind) {
          case 0:
            p.from = GetTime().GameTime();
            p.amount = random->Range(0.0f, 0.6f);
            co_await Seconds(p.amount);
            break;
          case 1:
            p.from = GetTime().RealTime();
            p.amount = random->Range(0.0f, 0.6f);
            co_await RealSeconds(p.amount);
            break;
          case 2:
            p.amount = random->Range(1, 40);
            co_await Frames(static_cast<int64_t>(p.amount));
            break;
          default: co_await NextFrame(); break;
        }
        (*pending)[static_cast<size_t>(id)].open = false;
        wakes->push_back({id, GetTime().FrameCount()});
      }
    }
  };
  Sleeper* sleeper = nullptr;
  engine.Rooms().Register(0, "R", [&](Room& room) {
    sleeper = &room.CreateObject("s").AddComponent<Sleeper>();
    sleeper->wakes = &wakes;
    sleeper->pending = &pending;
    sleeper->random = &random;
  });
  engine.LoadRoomNow(0);
  std::vector<bool> stopped;
  const auto start = [&] {
    const int id = static_cast<int>(pending.size());
    pending.emplace_back();
    stopped.push_back(false);
    sleeper->StartRoutine("s" + std::to_string(id), sleeper->Run(id));
  };
  for (int i = 0; i < 300; ++i) start();

  // The first frame at or after `since` + 1 whose time reaches `from + amount`.
  const auto expected = [&](const Pending& p) -> int64_t {
    if (p.kind == 2) return p.since + static_cast<int64_t>(p.amount);
    if (p.kind == 3) return p.since + 1;
    const std::vector<double>& at = p.kind == 0 ? gameAt : realAt;
    for (int64_t k = p.since + 1; k < static_cast<int64_t>(at.size()); ++k)
      if (at[static_cast<size_t>(k)] + 1e-6 >= p.from + p.amount) return k;
    return std::numeric_limits<int64_t>::max();
  };

  int checkedWakes = 0;
  for (int frame = 1; frame <= 900; ++frame) {
    // Frames of uneven length, a long hitch now and then, and spells of time standing still.
    double dt = random.Range(0.004f, 0.05f);
    if (frame % 97 == 0) dt = 0.9;
    time.SetTimeScale(frame % 200 < 20 ? 0.0f : 1.0f);
    std::vector<Pending> before = pending;
    wakes.clear();
    engine.RunFrame(dt);
    gameAt.push_back(time.GameTime());
    realAt.push_back(time.RealTime());
    const int64_t now = time.FrameCount();
    ASSERT_EQ(now, frame);
    for (size_t k = 1; k < wakes.size(); ++k) ASSERT_LT(wakes[k - 1].id, wakes[k].id) << "frame " << frame;
    std::vector<bool> woke(pending.size(), false);
    for (const Wake& w : wakes) {
      ASSERT_FALSE(stopped[static_cast<size_t>(w.id)]) << "a stopped routine woke";
      const Pending& p = before[static_cast<size_t>(w.id)];
      EXPECT_EQ(expected(p), now) << "routine " << w.id << " kind " << p.kind << " frame " << frame;
      woke[static_cast<size_t>(w.id)] = true;
      ++checkedWakes;
    }
    // Nothing due was left asleep.
    for (size_t id = 0; id < before.size(); ++id) {
      if (!stopped[id] && before[id].open && !woke[id]) {
        EXPECT_GT(expected(before[id]), now) << "routine " << id;
      }
    }
    // Some stop, others start; the started ones come later in the start order.
    for (int k = 0; k < 6; ++k) {
      const auto id = static_cast<size_t>(random.Range(0, static_cast<int32_t>(pending.size())));
      if (stopped[id]) continue;
      sleeper->StopRoutine("s" + std::to_string(id));
      stopped[id] = true;
    }
    for (int k = 0; k < 6; ++k) start();
  }
  EXPECT_GT(checkedWakes, 20000);
  EXPECT_EQ(engine.RunningRoutineCount(), static_cast<size_t>(std::count(stopped.begin(), stopped.end(), false)));
}

TEST_F(RoutineFixture, FramesComeFromThePoolOnceItHasGrown) {
  for (int i = 0; i < 50; ++i) s->StartRoutine("q", s->Quick());
  Run(2);
  const size_t grown = engine.Pool().SystemAllocations();
  EXPECT_GT(grown, 0u);
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 50; ++i) s->StartRoutine("q", s->Quick());
    Run(2);
  }
  EXPECT_EQ(engine.Pool().SystemAllocations(), grown);
  EXPECT_EQ(engine.Pool().LiveBlocks(), 0u);
}

}  // namespace
