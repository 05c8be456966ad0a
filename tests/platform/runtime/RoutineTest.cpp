#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/LogCapture.h"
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
