#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/runtime/Time.h"

// One fired animation event as a receiver saw it.
struct FiredEvent {
  int64_t frame = 0;
  std::string object;
  std::string name;
  std::string state;  // the animator's state while the event ran
  AnimationEventArg arg;
};

// Takes every animation event of its object (or none, when `handles` is false), writes it down
// and runs `react` for it, so a test can make an event Play, hide or set parameters.
class EventLog : public Component, public AnimationEventReceiver {
public:
  explicit EventLog(std::vector<FiredEvent>& log) : log_(log) {}
  bool OnAnimationEvent(std::string_view name, const AnimationEventArg& arg) override {
    if (!handles) return false;
    const Animator* a = GetGameObject().GetComponent<Animator>();
    log_.push_back({GetTime().FrameCount(), GetGameObject().Name(), std::string(name),
                    a ? std::string(a->CurrentStateName()) : std::string(), arg});
    if (react) react(name);
    return true;
  }
  bool handles = true;
  std::function<void(std::string_view)> react;

private:
  std::vector<FiredEvent>& log_;
};

// An engine with the animation system installed the way the application installs it, an empty
// room, and controllers written inline by the tests.
class AnimScene : public ::testing::Test {
protected:
  static constexpr double kFrame = 1.0 / 60;

  AnimScene() {
    engine.Rooms().Register(0, "A", [](Room&) {});
    engine.Rooms().Register(1, "B", [](Room&) {});
    engine.LoadRoomNow(0);
  }
  // Rooms go before the systems their objects use, as in the game.
  ~AnimScene() override { engine.UnloadRoom(); }

  // Reads a controller; a broken one fails the test with the reader's message.
  const AnimatorController* Controller(std::string_view json) {
    const std::string name = "c" + std::to_string(library.Count());
    try {
      return &library.Add(AnimatorController::Parse(json, name, name + ".json"));
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      return nullptr;
    }
  }

  Room& CurrentRoom() { return *engine.CurrentRoom(); }

  // An object called `name` running `controller`, with an EventLog before its animator.
  Animator& Animated(const AnimatorController* controller, std::string name = "Hero", GameObject* parent = nullptr) {
    GameObject& o = CurrentRoom().CreateObject(std::move(name), parent);
    o.AddComponent<EventLog>(fired);
    return o.AddComponent<Animator>(controller);
  }
  static EventLog& Log(Animator& a) { return *a.GetGameObject().GetComponent<EventLog>(); }

  void Frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
  int64_t FrameCount() { return ctx.GetTime().FrameCount(); }

  // Frames on which event `name` fired.
  std::vector<int64_t> FramesOf(std::string_view name) const {
    std::vector<int64_t> out;
    for (const FiredEvent& e : fired)
      if (e.name == name) out.push_back(e.frame);
    return out;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const FiredEvent& e : fired) out.push_back(e.name);
    return out;
  }

  AppContext ctx;
  Engine engine{ctx};
  AnimationSystem animation{engine};
  AnimatorLibrary library;
  std::vector<FiredEvent> fired;
};
