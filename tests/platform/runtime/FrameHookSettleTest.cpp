#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/AppContext.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/FrameHook.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"

namespace {

using Calls = std::vector<std::string>;

class Recorder final : public FrameHook {
public:
  explicit Recorder(Calls& calls) : calls_(calls) {}
  void OnDraw() override { calls_.push_back("draw"); }
  void OnSettled() override { calls_.push_back("settled"); }

private:
  Calls& calls_;
};

class Listener final : public Component {
public:
  void Update() override { calls->push_back("update"); }
  void OnApplicationPause(bool paused) override { calls->push_back(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { calls->push_back(focused ? "focus" : "blur"); }
  Calls* calls = nullptr;
};

// The hooks hear that the game settled after everything else of a frame, and after every
// application event has reached the components: never while a handler is still at work.
TEST(FrameHookSettled, ComesLastInAFrameAndAfterEachApplicationEvent) {
  Calls calls;
  AppContext ctx;
  Engine engine(ctx);
  Recorder hook(calls);
  engine.AddHook(&hook);
  engine.Rooms().Register(0, "R", [&calls](Room& room) { room.CreateObject("L").AddComponent<Listener>().calls = &calls; });
  engine.LoadRoomNow(0);
  engine.RunFrame(1.0 / 60);
  EXPECT_EQ(calls, (Calls{"update", "draw", "settled"}));
  calls.clear();
  engine.SendApplicationFocus(false);
  engine.SendApplicationPause(true);
  EXPECT_EQ(calls, (Calls{"blur", "settled", "pause", "settled"}));
  calls.clear();
  engine.RunFrame(1.0 / 60);  // in the background no frame runs, so nothing settles either
  EXPECT_TRUE(calls.empty());
  engine.SendApplicationPause(false);
  engine.SendApplicationFocus(true);
  EXPECT_EQ(calls, (Calls{"resume", "settled", "focus", "settled"}));
  engine.RemoveHook(&hook);
}

}  // namespace
