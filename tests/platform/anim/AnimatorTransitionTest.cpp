/*
 * Checks when an animator leaves a state and what it carries into the next one. Each test writes a
 * small controller as JSON, sets parameters between frames, and steps up to the frame before a
 * change and then onto it, so that both early and late moves fail. The rules covered are how
 * triggers are consumed, how conditions compare, where exit times fall in loops, and which
 * transition goes first when several could. Frames are a sixtieth of a second unless a test passes
 * its own step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AnimScene.h"

namespace {

// Adds nothing to the scene fixture; it gives these tests a suite name of their own.
class AnimatorTransitions : public AnimScene {};

// Idle waits for the trigger and Hop comes back by itself at its end, so a trigger that was not
// consumed would start another hop.
constexpr const char* kHop = R"({
  "parameters": [{"name": "Go", "kind": "trigger"}],
  "states": [{"name": "Idle", "length": 1.0, "loop": true}, {"name": "Hop", "length": 0.5}],
  "transitions": [{"from": "Idle", "to": "Hop", "conditions": [{"param": "Go"}]},
                  {"from": "Hop", "to": "Idle", "exitTime": 1.0}]})";

TEST_F(AnimatorTransitions, TriggerMovesToItsStateOnTheNextStepAndIsConsumed) {
  Animator& a = Animated(Controller(kHop));
  Frames(10);
  a.SetTrigger("Go");
  EXPECT_TRUE(a.IsInState("Idle")) << "nothing moves before the animator steps";
  EXPECT_TRUE(a.GetBool("Go"));
  Frames(1);
  EXPECT_TRUE(a.IsInState("Hop"));
  EXPECT_FALSE(a.GetBool("Go"));
  EXPECT_EQ(a.StateTime(), 0.0) << "taken at the end of the step; Hop moves from the next one";
  // 30 frames are 0.5 s, the length of Hop, so its exit at 1.0 falls on the last of them.
  Frames(30);
  EXPECT_TRUE(a.IsInState("Idle"));
  Frames(120);
  EXPECT_TRUE(a.IsInState("Idle")) << "a consumed trigger does not hop again";
}

// State A has no transition at all, so 100 steps leave the trigger set, and the first step in B
// uses it up to move to C. Nothing leads from A to B or out of C, which is why Play does those
// moves.
TEST_F(AnimatorTransitions, TriggerStaysSetUntilATransitionTestsItOrItIsReset) {
  Animator& a = Animated(Controller(R"({
    "parameters": [{"name": "Go", "kind": "trigger"}],
    "states": [{"name": "A", "length": 1.0, "loop": true}, {"name": "B", "length": 1.0, "loop": true},
               {"name": "C", "length": 1.0, "loop": true}],
    "transitions": [{"from": "B", "to": "C", "conditions": [{"param": "Go"}]}]})"));
  a.SetTrigger("Go");
  Frames(100);  // nothing in A tests it
  EXPECT_TRUE(a.GetBool("Go"));
  a.Play("B");
  Frames(1);
  EXPECT_TRUE(a.IsInState("C"));
  EXPECT_FALSE(a.GetBool("Go"));

  a.SetTrigger("Go");
  // Reset before any step could test it, so B stays put although the trigger was set a moment ago.
  a.ResetTrigger("Go");
  a.Play("B");
  Frames(5);
  EXPECT_TRUE(a.IsInState("B"));
}

// The operator is written as it appears in the JSON; the threshold is the transition's value, and
// the other number is what the game sets.
struct IntCase {
  const char* op;
  int threshold;
  int value;
  bool moves;
};

// Greater and less are both tried with a value equal to the threshold, where they must not hold.
// The last case has a negative value, -1 below 0.
TEST_F(AnimatorTransitions, IntConditionsCompareAsWritten) {
  const IntCase cases[] = {{"equals", 3, 3, true},     {"equals", 3, 4, false},   {"notEquals", 3, 4, true},
                           {"notEquals", 3, 3, false}, {"greater", 3, 4, true},   {"greater", 3, 3, false},
                           {"less", 3, 2, true},       {"less", 3, 3, false},     {"less", 0, -1, true}};
  for (const IntCase& c : cases) {
    const std::string json = std::string(R"({"parameters": [{"name": "N", "kind": "int"}],
      "states": [{"name": "A", "length": 1.0, "loop": true}, {"name": "B", "length": 1.0, "loop": true}],
      "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "N", "op": ")") +
                             c.op + R"(", "value": )" + std::to_string(c.threshold) + "}]}]}";
    Animator& a = Animated(Controller(json));
    // Set before the first frame, so a single step is enough to decide the case.
    a.SetInteger("N", c.value);
    Frames(1);
    EXPECT_EQ(a.IsInState("B"), c.moves) << c.op << " " << c.threshold << " with " << c.value;
    EXPECT_EQ(a.GetInteger("N"), c.value) << "ints are not consumed";
    a.GetGameObject().SetActive(false);
  }
}

TEST_F(AnimatorTransitions, BoolConditionsAndAllConditionsOfATransitionMustHold) {
  Animator& a = Animated(Controller(R"({
    "parameters": [{"name": "IsMove", "kind": "bool"}, {"name": "Class", "kind": "int", "default": 1}],
    "states": [{"name": "Stand", "length": 1.0, "loop": true}, {"name": "Walk", "length": 1.0, "loop": true}],
    "transitions": [
      {"from": "Stand", "to": "Walk", "conditions": [{"param": "IsMove", "value": true}, {"param": "Class", "op": "greater", "value": 1}]},
      {"from": "Walk", "to": "Stand", "conditions": [{"param": "IsMove", "value": false}]}]})"));
  // One of the two conditions now holds. Three steps in Stand show that this is not enough: Class
  // is 1 and must be greater than 1.
  a.SetBool("IsMove", true);
  Frames(3);
  EXPECT_TRUE(a.IsInState("Stand")) << "Class is still 1";
  a.SetInteger("Class", 2);
  Frames(1);
  EXPECT_TRUE(a.IsInState("Walk"));
  Frames(10);
  EXPECT_TRUE(a.IsInState("Walk")) << "a bool holds; it is not consumed";
  a.SetBool("IsMove", false);
  Frames(1);
  EXPECT_TRUE(a.IsInState("Stand"));
}

TEST_F(AnimatorTransitions, EndTransitionIsTakenOnTheFrameTheStateReachesItsEnd) {
  Animator& a = Animated(Controller(R"({"states": [{"name": "A", "length": 0.5}, {"name": "B", "length": 1.0}],
                                        "transitions": [{"from": "A", "to": "B", "exitTime": 1.0}]})"));
  // One frame short of the end: 29 sixtieths of a second in a state of 0.5 s is 29/30 of its
  // length.
  Frames(29);
  EXPECT_TRUE(a.IsInState("A"));
  EXPECT_NEAR(a.NormalizedTime(), 29.0 / 30.0, 1e-6);
  Frames(1);
  EXPECT_TRUE(a.IsInState("B"));
  // The end falls exactly on the frame, so there is no overshoot to carry over.
  EXPECT_NEAR(a.StateTime(), 0.0, 1e-9);
}

// The frame count includes the one on which B is entered.
struct CarryCase {
  float animatorSpeed;
  float nextSpeed;
  int frames;
  double expectedNextTime;
};

// The time in B is what A ran past its end, times the speed of B. With the animator at double
// speed, two steps of 0.1 s take A to 0.4 s, which is 0.15 s past 0.25 s; with B at double speed,
// three steps give 0.05 s past the end and 0.10 s in B. The animator's speed is already part of
// A's time and must not be applied twice.
TEST_F(AnimatorTransitions, TheNewStateCarriesTheOvershootThroughTheSpeeds) {
  // Steps of 0.1 s into a 0.25 s state.
  const CarryCase cases[] = {
      {1.0f, 1.0f, 3, 0.05},   // ends 0.05 s into the third frame
      {1.0f, 2.0f, 3, 0.10},   // the rest of the frame runs twice as fast in B
      {2.0f, 1.0f, 2, 0.15},   // A reaches its end after 0.125 s: 0.075 s at double speed
  };
  for (const CarryCase& c : cases) {
    const std::string json = R"({"states": [{"name": "A", "length": 0.25},
        {"name": "B", "length": 1.0, "speed": )" +
                             std::to_string(c.nextSpeed) + R"(}],
        "transitions": [{"from": "A", "to": "B", "exitTime": 1.0}]})";
    Animator& a = Animated(Controller(json));
    a.SetSpeed(c.animatorSpeed);
    // Up to the last whole step before the end of A: 0.2 s in each case, whether as two steps at
    // normal speed or one at double speed.
    Frames(c.frames - 1, 0.1);
    EXPECT_TRUE(a.IsInState("A"));
    Frames(1, 0.1);
    EXPECT_TRUE(a.IsInState("B"));
    EXPECT_NEAR(a.StateTime(), c.expectedNextTime, 1e-9) << c.animatorSpeed << " x " << c.nextSpeed;
    a.GetGameObject().SetActive(false);
  }
}

TEST_F(AnimatorTransitions, OneTransitionPerFrameAndTheNextStateStillLeavesOnTime) {
  Animator& a = Animated(Controller(R"({"states": [{"name": "A", "length": 0.25}, {"name": "B", "length": 0.05},
                                                     {"name": "C", "length": 1.0}],
      "transitions": [{"from": "A", "to": "B", "exitTime": 1.0}, {"from": "B", "to": "C", "exitTime": 1.0}]})"));
  // A ends at 0.25 s and leaves 0.05 s for B, which is exactly B's length. The move to C would be
  // due too, but the step has already taken its one transition.
  Frames(1, 0.3);  // long enough to pass both ends
  EXPECT_TRUE(a.IsInState("B"));
  EXPECT_NEAR(a.StateTime(), 0.05, 1e-9) << "B waits on its exit point";
  // B goes on from 0.05 s to 0.06 s and leaves with 0.01 s of overshoot. Its exit point was
  // reached on the frame before, yet must not count as missed.
  Frames(1, 0.01);
  EXPECT_TRUE(a.IsInState("C"));
  EXPECT_NEAR(a.StateTime(), 0.01, 1e-9);
}

// The exit-time transition is listed first, so taking the other one shows that conditions go ahead
// of exit times whatever the order in the list.
TEST_F(AnimatorTransitions, ConditionsAreTriedBeforeExitTimes) {
  Animator& a = Animated(Controller(R"({"parameters": [{"name": "Go", "kind": "trigger"}],
      "states": [{"name": "A", "length": 1.0, "loop": true}, {"name": "ByEnd", "length": 1.0},
                 {"name": "ByTrigger", "length": 1.0}],
      "transitions": [{"from": "A", "to": "ByEnd", "exitTime": 1.0},
                      {"from": "A", "to": "ByTrigger", "conditions": [{"param": "Go"}]}]})"));
  Frames(59);
  a.SetTrigger("Go");
  Frames(1);  // A's end and the trigger meet on frame 60
  EXPECT_TRUE(a.IsInState("ByTrigger"));
}

// Cheer is tested both by A's own transition, listed first, and by one from any state, so reaching
// Party proves which group is tried first. Only Party may be entered again from itself; the
// transition to Sulk leaves that setting out.
TEST_F(AnimatorTransitions, AnyStateGoesFirstAndDoesNotRestartItsTargetUnlessAllowed) {
  Animator& a = Animated(Controller(R"({
    "parameters": [{"name": "Sad", "kind": "bool"}, {"name": "Cheer", "kind": "trigger"}],
    "states": [{"name": "A", "length": 1.0, "loop": true}, {"name": "Own", "length": 1.0, "loop": true},
               {"name": "Sulk", "length": 1.0, "loop": true}, {"name": "Party", "length": 1.0, "loop": true}],
    "transitions": [
      {"from": "A", "to": "Own", "conditions": [{"param": "Cheer"}]},
      {"from": "any", "to": "Party", "conditions": [{"param": "Cheer"}], "canTransitionToSelf": true},
      {"from": "any", "to": "Sulk", "conditions": [{"param": "Sad", "value": true}]}]})"));
  a.SetTrigger("Cheer");
  Frames(1);
  EXPECT_TRUE(a.IsInState("Party")) << "any state before the state's own";
  Frames(10);
  // Party has been running for ten frames, so a state time of exactly 0 after the next step can
  // only come from a restart.
  a.SetTrigger("Cheer");
  Frames(1);
  EXPECT_TRUE(a.IsInState("Party"));
  EXPECT_EQ(a.StateTime(), 0.0) << "allowed to restart itself";

  a.SetBool("Sad", true);
  // The first of these frames enters Sulk and the other 19 run it. Had the held bool restarted
  // Sulk, its time would be back at 0.
  Frames(20);
  EXPECT_TRUE(a.IsInState("Sulk"));
  EXPECT_NEAR(a.StateTime(), 19 * kFrame, 1e-9) << "a held bool does not re-enter Sulk every frame";
}

TEST_F(AnimatorTransitions, ExitTimeBelowOneComesRoundOnEveryLoop) {
  Animator& a = Animated(Controller(R"({"parameters": [{"name": "IsMove", "kind": "bool", "default": true}],
      "states": [{"name": "Walk", "length": 1.0, "loop": true}, {"name": "Stand", "length": 1.0, "loop": true}],
      "transitions": [{"from": "Walk", "to": "Stand", "exitTime": 0.5,
                       "conditions": [{"param": "IsMove", "value": false}]}]})"));
  // The exit point at 0.5 s came on frame 30 while IsMove was still true, so it was let go.
  Frames(36);  // past 0.5 of the first loop
  a.SetBool("IsMove", false);
  // Up to frame 89. The next exit point is at 1.5 s, which is frame 90, so the condition alone
  // must not end the walk here.
  Frames(53);
  EXPECT_TRUE(a.IsInState("Walk")) << "waits for 1.5";
  Frames(1);
  EXPECT_TRUE(a.IsInState("Stand"));
  EXPECT_NEAR(a.StateTime(), 0.0, 1e-9);
}

// Exit points are looked for once and then kept until the state's time passes them; whichever
// waits, the next one in time is still the one taken.
TEST_F(AnimatorTransitions, TheNextExitPointInTimeIsTakenWhicheverTransitionWaits) {
  // A parameter set after the very frame of an exit point has missed it: A set after frame 15
  // waits for frame 75, while A set after frame 14 still makes frame 15.
  struct Case {
    const char* param;
    int setAfter;  // frames run before the parameter is set
    int expectedFrame;
    const char* state;
  };
  // A's exit points: 0.25, 1.25, 2.25 s (frames 15, 75, 135); B's: 0.75, 1.75 s (45, 105).
  const Case cases[] = {
      {"A", 0, 15, "ByA"},  {"B", 0, 45, "ByB"},   {"A", 14, 15, "ByA"}, {"A", 15, 75, "ByA"},
      {"A", 20, 75, "ByA"}, {"B", 50, 105, "ByB"}, {"B", 45, 105, "ByB"}, {"A", 76, 135, "ByA"},
  };
  // One controller serves all the cases, each with its own animator, so a bool set in one case
  // must not show up in the next.
  const AnimatorController* c = Controller(R"({
    "parameters": [{"name": "A", "kind": "bool"}, {"name": "B", "kind": "bool"}],
    "states": [{"name": "Loop", "length": 1.0, "loop": true}, {"name": "ByA", "length": 1.0}, {"name": "ByB", "length": 1.0}],
    "transitions": [
      {"from": "Loop", "to": "ByA", "exitTime": 0.25, "conditions": [{"param": "A", "value": true}]},
      {"from": "Loop", "to": "ByB", "exitTime": 0.75, "conditions": [{"param": "B", "value": true}]}]})");
  for (const Case& k : cases) {
    Animator& a = Animated(c);
    Frames(k.setAfter);
    a.SetBool(k.param, true);
    // Starts from the frames already run, so it counts from the start of the animator and not from
    // when the parameter was set.
    int frame = k.setAfter;
    // The limit is well past the latest expected frame, 135, so a transition that is never taken
    // fails the checks below and does not hang the test.
    while (a.IsInState("Loop") && frame < 200) {
      Frames(1);
      ++frame;
    }
    EXPECT_EQ(frame, k.expectedFrame) << k.param << " set after frame " << k.setAfter;
    EXPECT_EQ(a.CurrentStateName(), k.state) << k.param << " set after frame " << k.setAfter;
    a.GetGameObject().SetActive(false);
  }
}

// 45 frames are 0.75 s, one and a half times the state's length, and the normalized time says so
// although no loop is set. The rotation stays at its last key, since time past the end does not
// move the pose.
TEST_F(AnimatorTransitions, NonLoopingStateHoldsItsEndWhileItsTimeGoesOn) {
  Animator& a = Animated(Controller(R"({"states": [{"name": "A", "length": 0.5,
      "tracks": [{"property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 0.5, "v": 90}]}]}]})"));
  Frames(45);
  EXPECT_NEAR(a.NormalizedTime(), 1.5, 1e-6);
  EXPECT_FLOAT_EQ(a.GetGameObject().GetTransform().LocalRotation(), 90.0f);
}

// A state that has waited a long time for its conditions must still notice, on the very next
// step, whichever way they come to hold: a parameter set by the game between frames, one set by
// the state's own event within the step, or a state entered again (by Play) with them holding,
// where only the state it leaves from had turned the transition down.
TEST_F(AnimatorTransitions, ALongWaitStillLeavesOnTheFirstStepItsConditionsHold) {
  // There are two ways to Done: the trigger from Wait itself, or Ready together with N above 2
  // from any state. Tick falls in the middle of every loop and does nothing unless a test reacts
  // to it.
  constexpr const char* kWait = R"({
    "parameters": [{"name": "Go", "kind": "trigger"}, {"name": "Ready", "kind": "bool"}, {"name": "N", "kind": "int"}],
    "states": [{"name": "Wait", "length": 1.0, "loop": true, "events": [{"time": 0.5, "function": "Tick"}]},
               {"name": "Done", "length": 1.0, "loop": true}],
    "transitions": [{"from": "Wait", "to": "Done", "conditions": [{"param": "Go"}]},
                    {"from": "any", "to": "Done", "conditions": [{"param": "Ready", "value": true}, {"param": "N", "op": "greater", "value": 2}]}]})";
  // The change is made after 200 frames of waiting, and the flag says whether the very next step
  // must leave Wait.
  struct Case {
    const char* name;
    std::function<void(Animator&)> meddle;  // once the wait is long under way, between frames
    bool leaves;
  };
  const Case cases[] = {
      {"trigger between frames", [](Animator& a) { a.SetTrigger("Go"); }, true},
      {"the second of two conditions comes to hold", [](Animator& a) { a.SetInteger("N", 3); }, true},
      {"set and reset again", [](Animator& a) {
         a.SetTrigger("Go");
         a.ResetTrigger("Go");
       },
       false},
      {"a wait in Done turned the way down, Play leaves it",
       [](Animator& a) {
         // Ready already holds, so this completes the pair and the next frame goes to Done.
         a.SetInteger("N", 3);
         // The engine is reached through the animator's object because this lambda captures
         // nothing and so has no fixture to call Frames on. A failed ASSERT in here leaves the
         // lambda, not the whole test.
         a.GetGameObject().GetRoom().GetEngine().RunFrame(kFrame);  // to Done
         ASSERT_TRUE(a.IsInState("Done"));
         a.GetGameObject().GetRoom().GetEngine().RunFrame(kFrame);  // any state does not restart it
         ASSERT_TRUE(a.IsInState("Done"));
         // Back in Wait with both conditions still holding and no parameter changed since. Done
         // had turned the transition down because it was already the target, and that answer must
         // not be kept for Wait.
         a.Play("Wait");
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Animator& a = Animated(Controller(kWait));
    // N is left alone, so the transition from any state stays one condition short while the wait
    // lasts.
    a.SetBool("Ready", true);  // one condition of two, for the whole wait
    // More than three loops of Wait, so its tests have been turned down many times before anything
    // changes.
    Frames(200);
    ASSERT_TRUE(a.IsInState("Wait"));
    c.meddle(a);
    Frames(1);
    EXPECT_EQ(a.IsInState("Done"), c.leaves);
    // The outcome must last: a trigger that was reset stays without effect for two more loops, and
    // Done is not left again.
    Frames(120);
    EXPECT_EQ(a.IsInState("Done"), c.leaves);
    a.GetGameObject().SetActive(false);
  }

  // The state's own event sets the trigger during the step: the step takes it.
  Animator& a = Animated(Controller(kWait));
  // Runs inside the animator's step, when Tick is reached. The trigger is taken in that same step,
  // so events have to be sent before the transitions are tested.
  Log(a).react = [&a](std::string_view name) {
    if (name == "Tick") a.SetTrigger("Go");
  };
  // Frame 29 is just short of Tick; the next frame reaches 0.5 s and both sends the event and
  // leaves Wait.
  Frames(29);
  EXPECT_TRUE(a.IsInState("Wait"));
  Frames(1);  // Tick at 0.5 s
  EXPECT_TRUE(a.IsInState("Done"));
}

}  // namespace
