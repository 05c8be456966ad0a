/*
 * Pins when animation events fire, in what order and with what state around them, by running an
 * engine frame by frame and reading what the EventLog receivers wrote down. Animators step after
 * Update, and a step walks from the old state time to the new one, firing the events it passes and
 * taking transitions on the way. Receivers are called in the middle of that walk, so several tests
 * let an event play another state, hide the object or show another one, and check what is left of
 * the step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AnimScene.h"
#include "platform/runtime/LogCapture.h"

namespace {

using Frames_ = std::vector<int64_t>;
using Names_ = std::vector<std::string>;

class AnimatorEvents : public AnimScene {};

// The animator is made before frame 1, so frame n is the n-th step of its default state.

TEST_F(AnimatorEvents, NonLoopingEventFiresOnceOnTheFirstFrameThatReachesIt) {
  Animated(Controller(R"({"states": [{"name": "S", "length": 1.0,
                          "events": [{"time": 0.5, "function": "Half"}]}]})"));
  Frames(29);
  // An event fires on the frame that reaches its time, equality included: frame 30 stands at 30/60
  // = 0.5 s.
  EXPECT_TRUE(fired.empty()) << "29/60 s is short of 0.5 s";
  Frames(1);
  EXPECT_EQ(FramesOf("Half"), (Frames_{30}));
  Frames(200);  // past the end, where a non-looping state holds
  EXPECT_EQ(FramesOf("Half"), (Frames_{30}));
}

TEST_F(AnimatorEvents, LoopingEventFiresOncePerLoop) {
  Animated(Controller(R"({"states": [{"name": "S", "length": 1.0, "loop": true,
                          "events": [{"time": 0.5, "function": "Half"}]}]})"));
  // 180 frames are 3 s, or three passes, and the event comes up at 0.5, 1.5 and 2.5 s: frames 30,
  // 90 and 150.
  Frames(180);
  EXPECT_EQ(FramesOf("Half"), (Frames_{30, 90, 150}));
}

TEST_F(AnimatorEvents, FrameAcrossTheLoopBoundaryFiresTheEndOfOneLoopThenTheStartOfTheNext) {
  Animated(Controller(R"({"states": [{"name": "S", "length": 1.0, "loop": true, "events": [
                          {"time": 0.1, "function": "Early"}, {"time": 0.9, "function": "Late"},
                          {"time": 1.0, "function": "End"}, {"time": 0.0, "function": "Start"}]}]})"));
  // Steps of 0.3 s reach 0.3, 0.6, 0.9, 1.2, 1.5: the fourth spans the boundary at 1.0.
  Frames(3, 0.3);
  EXPECT_EQ(Names(), (Names_{"Start", "Early", "Late"}));
  fired.clear();
  Frames(1, 0.3);
  // The step from 0.9 to 1.2 fires End at 1.0, then wraps and fires Start at 0 and Early at 0.1 of
  // the next pass. Late at 0.9 was reached by the third frame and must not fire a second time.
  EXPECT_EQ(Names(), (Names_{"End", "Start", "Early"}));
  EXPECT_EQ(FramesOf("Early"), (Frames_{4}));
}

TEST_F(AnimatorEvents, OneFrameSpanningSeveralLoopsFiresEachLoopsEvents) {
  Animated(Controller(R"({"states": [{"name": "S", "length": 0.1, "loop": true,
                          "events": [{"time": 0.05, "function": "Tick"}]}]})"));
  // The event comes up at 0.05, 0.15 and 0.25 s, all inside one step, so all three carry frame 1.
  // The next step adds those at 0.35, 0.45 and 0.55, which makes six.
  Frames(1, 0.3);  // three passes of the 0.1 s loop
  EXPECT_EQ(FramesOf("Tick"), (Frames_{1, 1, 1}));
  Frames(1, 0.3);
  EXPECT_EQ(FramesOf("Tick").size(), 6u);
}

TEST_F(AnimatorEvents, PassesOfAVeryShortLoopAreCappedPerFrame) {
  Animator& a = Animated(Controller(R"({"states": [{"name": "S", "length": 0.001, "loop": true,
                                        "events": [{"time": 0.0005, "function": "Tick"}]}]})"));
  // 0.1006 s would hold 101 ticks, the last at 0.1005 s. Each pass has one tick, so the number
  // fired equals the number of passes walked, which stops at kMaxLoopsPerStep.
  Frames(1, 0.1006);  // a hundred passes and a bit
  EXPECT_EQ(static_cast<int>(FramesOf("Tick").size()), Animator::kMaxLoopsPerStep);
  // The state time runs on across loops and does not wrap: it reads 0.1006 in a state only 0.001
  // long.
  EXPECT_NEAR(a.StateTime(), 0.1006, 1e-9) << "the time itself is not capped";
}

TEST_F(AnimatorEvents, EventAtTimeZeroFiresOnTheFirstStepAfterEntering) {
  Animator& a = Animated(Controller(R"({"states": [
      {"name": "A", "length": 1.0, "loop": true, "events": [{"time": 0, "function": "AStart"}]},
      {"name": "B", "length": 1.0, "events": [{"time": 0, "function": "BStart"}]}]})"));
  EXPECT_TRUE(fired.empty()) << "entering does not call game code by itself";
  Frames(1);
  EXPECT_EQ(FramesOf("AStart"), (Frames_{1}));

  Frames(4);
  a.Play("B");  // between frames 5 and 6: the next step is frame 6's
  EXPECT_TRUE(FramesOf("BStart").empty());
  Frames(1);
  EXPECT_EQ(FramesOf("BStart"), (Frames_{6}));
  EXPECT_NEAR(a.StateTime(), kFrame, 1e-12) << "frame 6 moved B on from 0";
  // A hundred more frames carry B past its end, where it holds; holding must not bring its start
  // event round again.
  Frames(100);
  EXPECT_EQ(FramesOf("BStart"), (Frames_{6}));
}

TEST_F(AnimatorEvents, PlayDuringUpdateFiresTheStatesStartInTheSameFrame) {
  // Animators step after Update, so a Play from Update is in time for this frame's step.
  class PlaysOnFrame : public Component {
  public:
    PlaysOnFrame(Animator& a, int64_t frame) : a_(a), frame_(frame) {}
    void Update() override {
      // The equality makes this happen on one frame only. Played again on each later frame, B
      // could keep returning to its start.
      if (GetTime().FrameCount() == frame_) a_.Play("B");
    }

  private:
    Animator& a_;
    int64_t frame_;
  };
  Animator& a = Animated(Controller(R"({"states": [{"name": "A", "length": 1.0, "loop": true},
      {"name": "B", "length": 1.0, "events": [{"time": 0, "function": "BStart"}]}]})"));
  a.GetGameObject().AddComponent<PlaysOnFrame>(a, 5);
  Frames(5);
  EXPECT_EQ(FramesOf("BStart"), (Frames_{5}));
  EXPECT_TRUE(a.IsInState("B"));
}

TEST_F(AnimatorEvents, EventAtTheEndFiresBeforeTheEndTransitionAndTheNextStartFiresTheSameFrame) {
  Animated(Controller(R"({"states": [
      {"name": "A", "length": 0.5, "events": [{"time": 0.5, "function": "AEnd"}]},
      {"name": "B", "length": 1.0, "events": [{"time": 0, "function": "BStart"}]}],
    "transitions": [{"from": "A", "to": "B", "exitTime": 1.0}]})"));
  // The exit time 1.0 is a share of A's length, so the exit lies at 0.5 s, the same moment as
  // AEnd. Frame 30 reaches both with no time left over, and B's event at 0 still belongs to that
  // frame. The state noted with each event proves the order: AEnd ran while A was current, BStart
  // after the change.
  Frames(30);
  ASSERT_EQ(Names(), (Names_{"AEnd", "BStart"}));
  EXPECT_EQ(fired[0].state, "A");
  EXPECT_EQ(fired[0].frame, 30);
  EXPECT_EQ(fired[1].state, "B");
  EXPECT_EQ(fired[1].frame, 30);
}

TEST_F(AnimatorEvents, ArgumentsReachTheReceiver) {
  Animated(Controller(R"({"states": [{"name": "S", "length": 1.0, "events": [
      {"time": 0.1, "function": "I", "int": 7}, {"time": 0.1, "function": "F", "float": 2.5},
      {"time": 0.1, "function": "T", "string": "coins"}, {"time": 0.1, "function": "N"}]}]})"));
  Frames(6);
  // Frame 6 stands at 0.1 s and passes all four events in one step. Sorting events by time
  // therefore has to be stable.
  ASSERT_EQ(Names(), (Names_{"I", "F", "T", "N"})) << "equal times keep their file order";
  EXPECT_EQ(fired[0].arg.kind, AnimationEventArg::Kind::Int);
  EXPECT_EQ(fired[0].arg.intValue, 7);
  EXPECT_EQ(fired[1].arg.kind, AnimationEventArg::Kind::Float);
  EXPECT_FLOAT_EQ(fired[1].arg.floatValue, 2.5f);
  EXPECT_EQ(fired[2].arg.kind, AnimationEventArg::Kind::String);
  EXPECT_EQ(fired[2].arg.stringValue, "coins");
  EXPECT_EQ(fired[3].arg.kind, AnimationEventArg::Kind::None);
}

TEST_F(AnimatorEvents, EveryReceiverOnTheObjectHearsTheEvent) {
  Animator& a = Animated(Controller(R"({"states": [{"name": "S", "length": 1.0,
                                        "events": [{"time": 0.1, "function": "Go"}]}]})"));
  std::vector<FiredEvent> second;
  // The first log answers true for the event, and the second must still hear it: an answer of true
  // does not end the delivery.
  a.GetGameObject().AddComponent<EventLog>(second);
  Frames(6);
  EXPECT_EQ(FramesOf("Go"), (Frames_{6}));
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].name, "Go");
}

TEST_F(AnimatorEvents, UnhandledEventLogsOncePerControllerAndEventName) {
  const AnimatorController* c = Controller(R"({"states": [{"name": "S", "length": 0.1, "loop": true,
      "events": [{"time": 0.05, "function": "Nobody"}, {"time": 0.06, "function": "Taken"}]}]})");
  Animator& first = Animated(c, "First");
  Animator& second = Animated(c, "Second");
  // With handles off, a log answers false and writes nothing down, so both events go unanswered
  // unless another receiver on the object takes them.
  Log(first).handles = false;
  Log(second).handles = false;
  // One receiver somewhere on the object answering for "Taken" is enough.
  class TakesTaken : public Component, public AnimationEventReceiver {
  public:
    bool OnAnimationEvent(std::string_view name, const AnimationEventArg&) override { return name == "Taken"; }
  };
  first.GetGameObject().AddComponent<TakesTaken>();
  second.GetGameObject().AddComponent<TakesTaken>();
  LogCapture capture;
  // Nobody goes unheard twenty times here, ten for each animator. They share one controller, so a
  // single line is expected for all of it.
  Frames(60);  // ten loops of two animators
  const std::string err = capture.Text(LogLevel::Warning);
  EXPECT_EQ(capture.Lines().size(), 1u) << capture.Text();
  EXPECT_NE(err.find("\"Nobody\""), std::string::npos) << err;
  EXPECT_EQ(err.find("Taken"), std::string::npos) << err;
}

TEST_F(AnimatorEvents, PlayFromAnEventEndsTheStepOfTheOldState) {
  Animator& a = Animated(Controller(R"({"states": [
      {"name": "A", "length": 1.0, "events": [{"time": 0.1, "function": "Jump"}, {"time": 0.2, "function": "Late"}]},
      {"name": "B", "length": 1.0, "events": [{"time": 0, "function": "BStart"}],
       "tracks": [{"property": "scale", "keys": [{"t": 0, "v": [4, 4]}, {"t": 1, "v": [8, 8]}]}]}]})"));
  Log(a).react = [&a](std::string_view name) {
    if (name == "Jump") a.Play("B");
  };
  // Jump at 0.1 s switches to B in the middle of a step that would go on to 0.25 s. The remaining
  // 0.15 s is dropped, not given to B: Late does not fire, B stays at exactly 0, and its start
  // event waits for the next frame. B's first key is applied at once all the same, so the object
  // does not show A's pose for another frame.
  Frames(1, 0.25);  // passes both of A's events
  EXPECT_EQ(Names(), (Names_{"Jump"}));
  EXPECT_TRUE(a.IsInState("B"));
  EXPECT_EQ(a.StateTime(), 0.0);
  EXPECT_EQ(a.GetGameObject().GetTransform().LocalScale(), (Vec2{4.0f, 4.0f})) << "B shows its first pose";
  Frames(1);
  EXPECT_EQ(Names(), (Names_{"Jump", "BStart"}));
}

TEST_F(AnimatorEvents, HidingFromAnEventStopsTheStep) {
  Animator& a = Animated(Controller(R"({"states": [{"name": "A", "length": 1.0, "loop": true,
      "events": [{"time": 0.1, "function": "Hide"}, {"time": 0.2, "function": "Late"}]}]})"));
  Log(a).react = [&a](std::string_view name) {
    if (name == "Hide") a.GetGameObject().SetActive(false);
  };
  Frames(1, 0.25);
  EXPECT_EQ(Names(), (Names_{"Hide"}));
  // The animator drops out of the system's count as soon as its object is hidden, even though that
  // happened during its own step.
  EXPECT_EQ(animation.AnimatorCount(), 0u);
  Frames(30);
  EXPECT_EQ(Names(), (Names_{"Hide"}));
}

TEST_F(AnimatorEvents, AnimatorsStepInCreationOrderEvenAfterBeingShownAgain) {
  const AnimatorController* c =
      Controller(R"({"states": [{"name": "S", "length": 1.0, "events": [{"time": 0, "function": "Go"}]}]})");
  Animator& first = Animated(c, "First");
  Animated(c, "Second");
  first.GetGameObject().SetActive(false);
  first.GetGameObject().SetActive(true);  // joins again after Second did
  Frames(1);
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[0].object, "First");
  EXPECT_EQ(fired[1].object, "Second");
}

TEST_F(AnimatorEvents, AnimatorShownByAnEventFirstStepsOnTheNextFrameInItsCreationPlace) {
  const AnimatorController* c = Controller(R"({"states": [{"name": "S", "length": 0.5, "loop": true,
                                             "events": [{"time": 0, "function": "Go"}]}]})");
  Animator& late = Animated(c, "Late");
  // Hidden before the first frame, Late has not stepped yet but keeps its place as the first
  // animator made.
  late.GetGameObject().SetActive(false);
  Animator& shower = Animated(Controller(R"({"states": [{"name": "S", "length": 1.0,
                                             "events": [{"time": 0.5, "function": "Show"}]}]})"),
                              "Shower");
  Animator& third = Animated(c, "Third");
  Log(shower).react = [&late](std::string_view) { late.GetGameObject().SetActive(true); };
  // On frame 30 Shower's event puts Late back in front of it while the animators are being
  // stepped. Shower and Third must still have moved by exactly one step each, which the times of
  // 0.5 s show.
  Frames(30);
  EXPECT_EQ(FramesOf("Show"), (Frames_{30}));
  EXPECT_NEAR(shower.StateTime(), 0.5, 1e-9) << "showing one does not step another twice";
  EXPECT_NEAR(third.StateTime(), 0.5, 1e-9);
  fired.clear();
  // Late has made 30 steps by frame 60 and stands at 0.5 s, Third has made 60 and stands at 1.0 s.
  // Both are at a loop boundary, which fires the start event of the next pass.
  Frames(30);  // Late starts on frame 31; both loop round on frame 60
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_EQ(fired[0].object, "Late");
  EXPECT_EQ(fired[0].frame, 31);
  EXPECT_EQ(fired[1].object, "Late") << "Late steps before Third, as it was made first";
  EXPECT_EQ(fired[1].frame, 60);
  EXPECT_EQ(fired[2].object, "Third");
  EXPECT_EQ(fired[2].frame, 60);
}

TEST_F(AnimatorEvents, EventsAfterAnExitPointThatIsNotTakenStillFireThatFrame) {
  Animated(Controller(R"({"parameters": [{"name": "Leave", "kind": "bool"}],
      "states": [{"name": "A", "length": 1.0, "loop": true, "events": [{"time": 0.6, "function": "Late"}]},
                 {"name": "B", "length": 1.0}],
      "transitions": [{"from": "A", "to": "B", "exitTime": 0.5, "conditions": [{"param": "Leave", "value": true}]}]})"));
  // Leave is not set and the transition asks for true, so A is not left at 0.5 s. The walk has to
  // carry on over the remaining 0.1 s of the step, or the event at 0.6 s would be missed.
  Frames(2, 0.3);  // the second frame passes the exit point at 0.5, then the event at 0.6
  EXPECT_EQ(FramesOf("Late"), (Frames_{2}));
}

}  // namespace

namespace {
// Makes an animated object from its Update on the frame given.
class Spawner : public Component {
public:
  std::function<void()> spawn;
  int64_t onFrame = 0;
  void Update() override {
    // An empty spawn is skipped, since calling an empty std::function throws.
    if (GetTime().FrameCount() == onFrame && spawn) spawn();
  }
};
}  // namespace

TEST_F(AnimatorEvents, AnimatorMadeDuringAFrameFirstStepsAfterItsObjectStarted) {
  const AnimatorController* c = Controller(R"({"states": [{"name": "S", "length": 1.0,
                                             "events": [{"time": 0, "function": "Go"}]}]})");
  Spawner& spawner = CurrentRoom().CreateObject("Spawner").AddComponent<Spawner>();
  spawner.onFrame = 3;
  bool startedWhenHeard = false;
  spawner.spawn = [&] {
    Animator& made = Animated(c, "Made");
    // The reaction runs a frame after spawn has returned, so it holds a reference to the EventLog
    // component itself and does not go through spawn's locals. The flag it sets belongs to the
    // test body, which outlives the frames run below.
    Log(made).react = [&, &log = Log(made)](std::string_view) { startedWhenHeard = log.Started(); };
  };
  // The object is made in frame 3's Update, before the animators step. Stepping it in that same
  // frame would send Go to a receiver that has not started, so its first step has to wait for
  // frame 4.
  Frames(3);
  EXPECT_TRUE(fired.empty()) << "nothing of frame 3 reaches an object that has not started";
  Frames(1);
  EXPECT_EQ(FramesOf("Go"), (Frames_{4}));
  EXPECT_TRUE(startedWhenHeard);
}
