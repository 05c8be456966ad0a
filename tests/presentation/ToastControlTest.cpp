/*
 * Queues toasts in a launched game and steps exact frames to see which one is on screen, for how
 * long, and how the card fades. The first toast shows within the call that queues it and starts a
 * single display routine; later ones wait in the queue and that routine shows them in turn, 3
 * seconds each. The engine's routine count and the started flag show when the display begins and
 * when it goes idle.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/Animator.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/ToastControl.h"
#include "presentation/DialogTestRoom.h"

namespace {

// Frames of 1/16 s: one toast's 3 seconds are exactly 48 frames.
constexpr int kToastFrames = 48;

class ToastControlTest : public DialogTestRoom {
protected:
  // The toast area is part of the room, so the launch comes before the lookup.
  void SetUp() override {
    DialogTestRoom::SetUp();
    Launch();
    toast = ToastControl::Instance(GetRoom());
    ASSERT_NE(toast, nullptr);
  }
  std::string Title() { return toast->text_Title->GetText(); }
  float CardAlpha() { return At("ToastControl/Card").GetComponent<Image>()->GetColor().a; }

  ToastControl* toast = nullptr;
};

TEST_F(ToastControlTest, TwoToastsQueuedInOneFrameShowThreeSecondsApart) {
  // Other routines may be running already, so the counts are compared with this one and not with
  // zero.
  const size_t before = engine_->RunningRoutineCount();
  toast->AddToastQ({"", "REWARD", "GET 5 GEMS"});
  toast->AddToastQ({"UI/Icon_Gem", "EVENT", "GET 100 GEMS"});
  EXPECT_EQ(engine_->RunningRoutineCount(), before + 1) << "one display routine";
  EXPECT_TRUE(toast->IsStarted());
  EXPECT_EQ(Title(), "REWARD");
  EXPECT_EQ(toast->text_Desc->GetText(), "GET 5 GEMS");
  // At 47 frames, 2.9375 s, the first toast is still up; the 48th brings the second.
  RunFrames(kToastFrames - 1);
  EXPECT_EQ(Title(), "REWARD");
  RunFrames(1);
  EXPECT_EQ(Title(), "EVENT");
  EXPECT_EQ(toast->text_Desc->GetText(), "GET 100 GEMS");
  RunFrames(kToastFrames - 1);
  EXPECT_TRUE(toast->IsStarted());
  // Frame 96 ends the second toast, and with the queue empty the routine ends too.
  RunFrames(1);
  EXPECT_FALSE(toast->IsStarted());
  EXPECT_EQ(engine_->RunningRoutineCount(), before);
}

TEST_F(ToastControlTest, AToastQueuedDuringAnotherWaitsForIt) {
  toast->AddToastQ({"", "first", ""});
  RunFrames(20);
  const size_t running = engine_->RunningRoutineCount();
  toast->AddToastQ({"", "second", ""});
  EXPECT_EQ(engine_->RunningRoutineCount(), running);
  // Only the waiting toast is counted; the one on screen has already left the queue.
  EXPECT_EQ(toast->QueuedCount(), 1u);
  // 20 + 27 = 47 frames since the first toast began. Queuing the second at frame 20 must not
  // restart or shorten that time.
  RunFrames(kToastFrames - 20 - 1);
  EXPECT_EQ(Title(), "first");
  RunFrames(1);
  EXPECT_EQ(Title(), "second");
  RunFrames(kToastFrames);
  EXPECT_FALSE(toast->IsStarted());
  // Idle again, the next toast shows at once.
  toast->AddToastQ({"", "third", ""});
  EXPECT_EQ(Title(), "third");
  EXPECT_TRUE(toast->IsStarted());
}

TEST_F(ToastControlTest, AToastWithoutAnIconShowsTheDefaultOne) {
  toast->AddToastQ({"UI/Icon_Gem", "a", ""});
  EXPECT_EQ(toast->img_icon->Sprite(), "UI/Icon_Gem");
  // Queued without an icon right after one that has its own, so the earlier picture would still be
  // there if the default were not set.
  toast->AddToastQ({"", "b", ""});
  RunFrames(kToastFrames);
  EXPECT_EQ(toast->img_icon->Sprite(), toast->icon);
  EXPECT_FALSE(toast->icon.empty());
}

TEST_F(ToastControlTest, TheCardComesAndGoesWithinItsThreeSeconds) {
  RunFrames(2);
  EXPECT_EQ(CardAlpha(), 0.0f) << "nothing shows while idle";
  toast->AddToastQ({"", "REWARD", ""});
  RunFrames(8);  // half a second in
  EXPECT_EQ(CardAlpha(), 1.0f);
  EXPECT_EQ(toast->text_Title->GetColor().a, 1.0f);
  // 8 + 38 = 46 frames, so the card has faded out two frames before the toast's time is up.
  RunFrames(kToastFrames - 8 - 2);  // 2.875 s in
  EXPECT_EQ(CardAlpha(), 0.0f);
  EXPECT_EQ(toast->text_Title->GetColor().a, 0.0f);
  // The next toast pops in from the start again.
  toast->AddToastQ({"", "again", ""});
  // Two frames finish the first toast and eight more take the second to the half second at which
  // the first was fully visible.
  RunFrames(2 + 8);
  EXPECT_EQ(Title(), "again");
  EXPECT_EQ(CardAlpha(), 1.0f);
}

TEST_F(ToastControlTest, AHiddenToastAreaKeepsItsToastsForWhenItIsBack) {
  toast->AddToastQ({"", "first", ""});
  toast->AddToastQ({"", "second", ""});
  toast->GetGameObject().SetActive(false);
  // Hiding the area stops the display, and the started flag must fall with it: a toast queued
  // while the flag is up starts no routine of its own.
  EXPECT_FALSE(toast->IsStarted());
  toast->GetGameObject().SetActive(true);
  toast->AddToastQ({"", "third", ""});
  // The first toast had left the queue when it was shown, so it does not return. The second kept
  // its place ahead of the third.
  EXPECT_EQ(Title(), "second");
  RunFrames(kToastFrames);
  EXPECT_EQ(Title(), "third");
}

}  // namespace
