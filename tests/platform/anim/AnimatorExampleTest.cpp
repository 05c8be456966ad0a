#include <gtest/gtest.h>

#include <filesystem>

#include "AnimScene.h"
#include "platform/ui/Image.h"

namespace {

// The shipped example: a breath while idle, a pop with a flash on Pulse, EndPulse at its end.
class AnimExamplePulse : public AnimScene {
protected:
  AnimExamplePulse() { library.Load(std::filesystem::path(SG_SOURCE_DIR) / "data" / "anim"); }
};

TEST_F(AnimExamplePulse, PopsOnPulseAndSettlesBack) {
  Animator& a = Animated(library.Find("example_pulse"), "Button");
  GameObject& flash = CurrentRoom().CreateObject("Flash", &a.GetGameObject());
  Image& flashImage = flash.AddComponent<Image>();
  flash.SetActive(false);
  Frames(30);
  EXPECT_NEAR(a.GetGameObject().GetTransform().LocalScale().x, 1.05f, 1e-4);

  a.SetTrigger("Pulse");
  Frames(1);  // frame 31 takes the trigger
  ASSERT_TRUE(a.IsInState("Pop"));
  Frames(1);
  EXPECT_TRUE(flash.ActiveSelf());
  Frames(11);  // 0.2 s into the pop: its biggest
  EXPECT_NEAR(a.GetGameObject().GetTransform().LocalScale().x, 1.3f, 1e-4);
  EXPECT_NEAR(flashImage.GetColor().a, 0.5f, 1e-4);
  Frames(18);  // 0.5 s: the end
  EXPECT_FALSE(flash.ActiveSelf());
  EXPECT_EQ(FramesOf("EndPulse"), (std::vector<int64_t>{61}));
  EXPECT_TRUE(a.IsInState("Idle"));

  a.SetBool("Calm", true);
  Frames(1);
  EXPECT_TRUE(a.IsInState("Still"));
  a.SetTrigger("Pulse");
  Frames(5);
  EXPECT_TRUE(a.IsInState("Still")) << "no pop while calm";
}

}  // namespace
