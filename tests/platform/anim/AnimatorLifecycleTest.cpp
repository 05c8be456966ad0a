/*
 * Checks when an Animator starts, stops and starts over: on Play, when its object is hidden or it
 * is disabled, when time is scaled to zero, when its controller is swapped and when a room is
 * loaded. Most tests build an animator from a JSON controller through the shared scene, run a
 * number of 1/60 s frames, then read the state name, state time, parameters, fired events or the
 * scale the pose wrote. Changes such as Play, showing or SetController take effect inside the
 * call, so several checks come before the next frame. The last test builds its own engine so that
 * the animation system can go first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "AnimScene.h"
#include "platform/runtime/LogCapture.h"

namespace {

using Frames_ = std::vector<int64_t>;

class AnimatorLifecycle : public AnimScene {};

// Idle is the default though Other is listed first, so a start that ignored defaultState would be
// noticed. The scale ranges do not overlap (Idle 1 to 2, Other 3 to 5), so a scale value also
// tells which state wrote it.
constexpr const char* kTwoStates = R"({
  "parameters": [{"name": "Go", "kind": "trigger"}, {"name": "Level", "kind": "int", "default": 1}],
  "defaultState": "Idle",
  "states": [
    {"name": "Other", "length": 1.0, "loop": true,
     "tracks": [{"property": "scale", "keys": [{"t": 0, "v": [3, 3]}, {"t": 1, "v": [5, 5]}]}]},
    {"name": "Idle", "length": 1.0, "loop": true,
     "events": [{"time": 0, "function": "IdleStart"}, {"time": 0.5, "function": "IdleHalf"}],
     "tracks": [{"property": "scale", "keys": [{"t": 0, "v": [1, 1]}, {"t": 1, "v": [2, 2]}]}]}],
  "transitions": [{"from": "Idle", "to": "Other", "conditions": [{"param": "Go"}]}]})";

TEST_F(AnimatorLifecycle, StartsInTheDefaultStateWithTheParameterDefaults) {
  Animator& a = Animated(Controller(kTwoStates));
  EXPECT_EQ(a.CurrentStateName(), "Idle");
  EXPECT_EQ(a.GetInteger("Level"), 1);
  EXPECT_FALSE(a.GetBool("Go"));
  EXPECT_EQ(a.NormalizedTime(), 0.0f);
}

TEST_F(AnimatorLifecycle, PlayJumpsToTheStateAtTimeZeroAlsoWhenItIsTheCurrentOne) {
  Animator& a = Animated(Controller(kTwoStates));
  Frames(20);
  a.Play("Other");
  EXPECT_TRUE(a.IsInState("Other"));
  EXPECT_EQ(a.StateTime(), 0.0);
  Frames(30);
  // 30 frames are half of Other's 1 s, so the scale is 3 + 0.5 * 2 = 4. The 20 frames spent in
  // Idle must not count.
  EXPECT_NEAR(a.GetGameObject().GetTransform().LocalScale().x, 4.0f, 1e-4);
  a.Play("Other");
  EXPECT_EQ(a.StateTime(), 0.0);
  Frames(1);
  EXPECT_NEAR(a.StateTime(), kFrame, 1e-12);
}

TEST_F(AnimatorLifecycle, UnknownNamesLogOnceAndChangeNothing) {
  Animator& a = Animated(Controller(kTwoStates));
  Frames(10);
  const double before = a.StateTime();
  // Created after the setup, so the line count below covers the bad calls alone: nine calls, but
  // one line for each of the three mistakes.
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    a.Play("Nope");
    a.SetInteger("Missing", 4);
    a.SetBool("Level", true);  // an int used as a bool
  }
  const std::string err = log.Text(LogLevel::Warning);
  EXPECT_EQ(log.Lines().size(), 3u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
  EXPECT_NE(err.find("\"Nope\""), std::string::npos) << err;
  EXPECT_NE(err.find("\"Missing\""), std::string::npos) << err;
  EXPECT_TRUE(a.IsInState("Idle"));
  // An exact comparison works here because no frame runs between the two readings.
  EXPECT_EQ(a.StateTime(), before);
  EXPECT_EQ(a.GetInteger("Level"), 1);
}

TEST_F(AnimatorLifecycle, HiddenAnimatorStandsStillAndShowingRestartsTheDefaultStateKeepingParameters) {
  GameObject& group = CurrentRoom().CreateObject("Group");
  Animator& a = Animated(Controller(kTwoStates), "Hero", &group);
  a.SetTrigger("Go");
  a.SetInteger("Level", 3);
  Frames(10);
  // Frame 1 takes Go at its end, so Other has run for the nine frames after it and its time is no
  // longer zero. That lets the checks below tell a stopped clock from a reset one.
  ASSERT_TRUE(a.IsInState("Other"));
  const double timeInOther = a.StateTime();
  // Drops the IdleStart of frame 1, so that what is in the list later was fired while hidden or
  // after showing.
  fired.clear();

  group.SetActive(false);  // hiding a parent hides the animator
  EXPECT_EQ(animation.AnimatorCount(), 0u);
  a.SetTrigger("Go");  // set while hidden: kept like every parameter
  Frames(60);
  EXPECT_EQ(a.StateTime(), timeInOther);
  EXPECT_TRUE(fired.empty());

  group.SetActive(true);
  // The restart happens inside SetActive, before a frame has run. State and time are reset, while
  // the parameters keep their values.
  EXPECT_TRUE(a.IsInState("Idle"));
  EXPECT_EQ(a.StateTime(), 0.0);
  EXPECT_EQ(a.GetInteger("Level"), 3);
  // One step does both things: Idle's event at time 0 fires first, then the kept trigger is tested
  // at the end of the step and moves on to Other.
  Frames(1);
  EXPECT_EQ(FramesOf("IdleStart"), (Frames_{FrameCount()})) << "the default state's start fires again";
  EXPECT_TRUE(a.IsInState("Other")) << "the trigger set while hidden was kept";
}

TEST_F(AnimatorLifecycle, DisablingTheAnimatorWorksLikeHidingIt) {
  Animator& a = Animated(Controller(kTwoStates));
  Frames(10);
  a.SetEnabled(false);
  Frames(30);
  // The time stays readable where it stopped; it is enabling again that sets it to zero.
  EXPECT_NEAR(a.StateTime(), 10 * kFrame, 1e-9);
  EXPECT_TRUE(FramesOf("IdleHalf").empty());
  a.SetEnabled(true);
  EXPECT_EQ(a.StateTime(), 0.0);
  Frames(30);
  // 10 frames before, 30 disabled and 30 after the restart make 70. Had Idle gone on from its old
  // time, its half would have come on frame 60.
  EXPECT_EQ(FramesOf("IdleHalf"), (Frames_{70}));

  // Shown while disabled, it stays out of the frame.
  a.SetEnabled(false);
  // Showing an object must not bring back an animator whose own enabled flag is off; both have to
  // be on for it to be counted.
  a.GetGameObject().SetActive(false);
  a.GetGameObject().SetActive(true);
  EXPECT_EQ(animation.AnimatorCount(), 0u);
}

TEST_F(AnimatorLifecycle, TimeScaleZeroFreezesANormalAnimatorButNotAnUnscaledOne) {
  Animator& normal = Animated(Controller(kTwoStates), "Normal");
  Animator& unscaled = Animated(Controller(kTwoStates), "Unscaled");
  unscaled.SetUpdateMode(Animator::UpdateMode::UnscaledTime);
  Frames(10);
  ctx.GetTime().SetTimeScale(0.0f);
  normal.SetTrigger("Go");
  Frames(40);
  // The frozen one keeps the 10 frames from before the freeze, while the unscaled one counts 10 +
  // 40 = 50, still short of its first loop at 60.
  EXPECT_NEAR(normal.StateTime(), 10 * kFrame, 1e-9);
  EXPECT_TRUE(normal.IsInState("Idle")) << "no transitions while frozen";
  EXPECT_TRUE(normal.GetBool("Go"));
  EXPECT_NEAR(unscaled.StateTime(), 50 * kFrame, 1e-5);
  ASSERT_EQ(fired.size(), 3u);  // both starts, then the unscaled one's half way on frame 30
  EXPECT_EQ(fired[2].object, "Unscaled");
  EXPECT_EQ(fired[2].name, "IdleHalf");

  // A state played while time stands still shows its first pose, and starts when time runs.
  normal.Play("Idle");
  Frames(1);
  // Play replaces the pose left from frame 10, a scale of about 1.17, even though the step adds no
  // time.
  EXPECT_EQ(normal.GetGameObject().GetTransform().LocalScale(), (Vec2{1.0f, 1.0f}));
  EXPECT_EQ(normal.StateTime(), 0.0);
  ctx.GetTime().SetTimeScale(1.0f);
  Frames(1);
  // Go was set during the freeze and outlived the Play, so the first step with running time takes
  // it.
  EXPECT_TRUE(normal.IsInState("Other"));
}

TEST_F(AnimatorLifecycle, ControllerChangeStartsItsDefaultStateWithItsDefaults) {
  Animator& a = Animated(Controller(kTwoStates));
  a.SetInteger("Level", 9);
  Frames(5);
  const AnimatorController* other = Controller(R"({"parameters": [{"name": "Level", "kind": "int", "default": 2}],
                                                  "states": [{"name": "Solo", "length": 1.0}]})");
  a.SetController(other);
  EXPECT_EQ(a.Controller(), other);
  EXPECT_EQ(a.CurrentStateName(), "Solo");
  // Both controllers have a Level, yet the 9 is not carried over: the new default of 2 replaces
  // it.
  EXPECT_EQ(a.GetInteger("Level"), 2);
  a.SetController(nullptr);
  EXPECT_EQ(a.CurrentStateName(), "");
  Frames(2);  // an empty animator is harmless
}

TEST_F(AnimatorLifecycle, ALoadedRoomStartsWithOnlyItsOwnAnimators) {
  const AnimatorController* c = Controller(kTwoStates);
  Animated(c, "Old");
  Animated(c, "Old2");
  EXPECT_EQ(animation.AnimatorCount(), 2u);
  const AnimatorController* quiet = Controller(R"({"states": [{"name": "S", "length": 1.0, "loop": true}]})");
  // The builder runs later, inside LoadRoomNow, so it holds its own copy of the controller
  // pointer.
  engine.Rooms().Register(2, "WithOne", [quiet](Room& room) { room.CreateObject("New").AddComponent<Animator>(quiet); });
  engine.LoadRoomNow(2);
  // The count goes from 2 to 1, which shows that the old room's animators left the system as well
  // as that the new one joined.
  EXPECT_EQ(animation.AnimatorCount(), 1u);
  Frames(30);
  EXPECT_NEAR(engine.CurrentRoom()->Find("New")->GetComponent<Animator>()->StateTime(), 0.5, 1e-9);
}

// Uses no fixture, because the test has to decide itself when the system is destroyed.
TEST(AnimatorWithoutSystem, ObjectsOutlivingTheSystemTearDownCleanly) {
  AppContext ctx;
  Engine engine(ctx);
  AnimatorLibrary library;
  const AnimatorController& c =
      library.Add(AnimatorController::Parse(R"({"states": [{"name": "S", "length": 1.0}]})", "c", "c.json"));
  auto system = std::make_unique<AnimationSystem>(engine);
  engine.Rooms().Register(0, "R", [&c](Room& room) { room.CreateObject("A").AddComponent<Animator>(&c); });
  engine.LoadRoomNow(0);
  engine.RunFrame(1.0 / 60);
  system.reset();  // before the room, unlike the game
  EXPECT_EQ(ctx.Service<AnimationSystem>(), nullptr);
  GameObject& a = *engine.CurrentRoom()->Find("A");
  // Hiding and showing run the animator's leave and join steps, now with no system to be found.
  a.SetActive(false);
  a.SetActive(true);
  engine.RunFrame(1.0 / 60);
  // Locals are destroyed in reverse order, so the library would go before the engine. Unloading
  // here ends the room and its animator while the controller still exists.
  engine.UnloadRoom();
}

}  // namespace
