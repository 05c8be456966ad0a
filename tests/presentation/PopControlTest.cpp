/*
 * Opens the pop-up in a launched game, presses its buttons and steps frames of 1/16 s to check its
 * texts, button set, actions and closing time. A pop-up takes a title, a description and four
 * actions, for OK, AD, CANCEL and NEVER in that order; an empty action hides its button. Actions
 * append to a shared list, so a test sees which ran and in what order. Closing is left to the
 * caller's action, and several tests check how a delayed close behaves when another call arrives
 * before it is done.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/PopControl.h"
#include "presentation/DialogTestRoom.h"

namespace {

class PopControlTest : public DialogTestRoom {
protected:
  // The pop-up belongs to the room, so it can be looked up only after the launch. A failed ASSERT
  // here keeps the test body from running with a null pointer.
  void SetUp() override {
    DialogTestRoom::SetUp();
    Launch();
    pop = PopControl::Instance(GetRoom());
    ASSERT_NE(pop, nullptr);
  }
  // An action that notes its name when it runs.
  std::function<void()> Note(std::string name) {
    // The name is copied into the action, but the list is reached through the fixture, so the
    // action must not run after the test has ended.
    return [this, name] { ran.push_back(name); };
  }
  bool ButtonShown(const char* name) { return Shown(std::string("PopControl/") + name); }

  // Owned by the room, not by the fixture.
  PopControl* pop = nullptr;
  std::vector<std::string> ran;
};

TEST_F(PopControlTest, ShowsTheGivenTextsUnchangedAndOpens) {
  EXPECT_FALSE(Shown("PopControl"));
  pop->Pop({"REWARD", "GET 5 GEMS", Note("ok"), {}, {}, {}});
  EXPECT_TRUE(Shown("PopControl"));
  EXPECT_TRUE(pop->anim->GetBool("isOpen"));
  EXPECT_EQ(TextAt("PopControl/text_Title"), "REWARD");
  EXPECT_EQ(TextAt("PopControl/text_Desc"), "GET 5 GEMS");
  // Eight frames are half a second, enough for the opening animation to reach its resting state.
  RunFrames(8);
  EXPECT_EQ(pop->anim->CurrentStateName(), "Open");
  // Open, the card is at full size over the dimmed screen.
  EXPECT_EQ(pop->img_Background->GetGameObject().GetTransform().LocalScale().x, 1.0f);
  EXPECT_GT(pop->GetGameObject().GetComponent<Image>()->GetColor().a, 0.5f);
}

TEST_F(PopControlTest, OnlyTheGivenButtonsShowAndEachRunsOnlyItsLatestAction) {
  // All four actions are given first, so the second pop-up has old ones to replace or remove on
  // each button.
  pop->Pop({"First", "", Note("ok 1"), Note("ad 1"), Note("cancel 1"), Note("never 1")});
  for (const char* b : {"button_OK", "button_AD", "button_CANCEL", "button_NEVER"}) EXPECT_TRUE(ButtonShown(b)) << b;
  RunFrames(8);
  Tap("PopControl/button_AD");
  EXPECT_EQ(ran, (std::vector<std::string>{"ad 1"}));
  EXPECT_TRUE(Shown("PopControl")) << "a button does not close the pop-up by itself";

  pop->Pop({"Second", "", Note("ok 2"), {}, {}, {}});
  EXPECT_TRUE(ButtonShown("button_OK"));
  for (const char* b : {"button_AD", "button_CANCEL", "button_NEVER"}) EXPECT_FALSE(ButtonShown(b)) << b;
  // A hidden button must also lose its old action, not merely its place on the screen.
  EXPECT_EQ(pop->button_AD->OnClick().ListenerCount(), 0);
  RunFrames(8);
  Tap("PopControl/button_OK");
  // "ok 1" is missing from the list: the new OK action replaced the first one instead of being
  // added to it.
  EXPECT_EQ(ran, (std::vector<std::string>{"ad 1", "ok 2"}));
  // A lone button sits in the middle of the card.
  EXPECT_EQ(pop->button_OK->GetGameObject().GetRectTransform()->AnchoredPosition().x, 0.0f);
}

TEST_F(PopControlTest, HidingTwiceWithinTheCloseHidesThreeTenthsAfterTheSecond) {
  pop->Pop({"T", "D", [this] { pop->HidePop(); }, {}, {}, {}});
  RunFrames(8);
  pop->HidePop();
  // The flag that drives the animation falls at once; the object itself stays shown until the
  // delay is over.
  EXPECT_FALSE(pop->anim->GetBool("isOpen"));
  RunFrames(2);  // 0.125 s
  // The second call restarts the delay. If the first one were still counting, the pop-up would
  // vanish at 0.3 s, within the next four frames.
  pop->HidePop();
  // Frames of 1/16 s: 0.3 s is passed on the fifth.
  RunFrames(4);
  EXPECT_TRUE(Shown("PopControl")) << "0.375 s after the first call, 0.25 s after the second";
  EXPECT_EQ(pop->anim->CurrentStateName(), "Close");
  RunFrames(1);
  EXPECT_FALSE(Shown("PopControl"));
}

TEST_F(PopControlTest, TheCallersActionClosesIt) {
  pop->Pop({"T", "D", [this] { pop->HidePop(); }, {}, {}, {}});
  RunFrames(8);
  Tap("PopControl/button_OK");
  // Five frames are 0.3125 s, the first frame end past the 0.3 s delay.
  RunFrames(5);
  EXPECT_FALSE(Shown("PopControl"));
}

TEST_F(PopControlTest, APopUpOpenedWhileTheLastOneClosesStaysOpen) {
  // The OK action closes the pop-up and opens the next within the same click, so the button's
  // action is replaced while it is running.
  pop->Pop({"First", "", [this] {
              pop->HidePop();
              pop->Pop({"Second", "", Note("ok 2"), {}, {}, {}});
            },
            {}, {}, {}});
  RunFrames(8);
  Tap("PopControl/button_OK");
  // Sixteen frames are a full second. A hide still pending from the first pop-up would have closed
  // the second one by then.
  RunFrames(16);
  EXPECT_TRUE(Shown("PopControl"));
  EXPECT_EQ(TextAt("PopControl/text_Title"), "Second");
  EXPECT_EQ(pop->anim->CurrentStateName(), "Open");
  Tap("PopControl/button_OK");
  // One entry only: the second tap ran the new action and not the one that opened this pop-up.
  EXPECT_EQ(ran, (std::vector<std::string>{"ok 2"}));
}

TEST_F(PopControlTest, OpensAgainAfterClosing) {
  pop->Pop({"First", "", [this] { pop->HidePop(); }, {}, {}, {}});
  RunFrames(8);
  Tap("PopControl/button_OK");
  RunFrames(8);
  ASSERT_FALSE(Shown("PopControl"));
  pop->Pop({"Again", "", Note("ok"), {}, {}, {}});
  RunFrames(8);
  EXPECT_EQ(pop->anim->CurrentStateName(), "Open");
  // The card must be back at full size, whatever the closing animation did to its scale.
  EXPECT_EQ(pop->img_Background->GetGameObject().GetTransform().LocalScale().x, 1.0f);
}

}  // namespace
