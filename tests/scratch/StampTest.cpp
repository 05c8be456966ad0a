/*
 * Checks that showing a stamp enters the grade's animator state, brings the stamp to the end of
 * its siblings and lets it fade again. The fixture builds a small ticket by hand, and its tests
 * step frames before reading what the animation wrote to the image. The last test uses no room and
 * compares the data folder's ticket records with its animation states.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/GameRecords.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scratch/Stamp.h"
#include "PresentationScene.h"

namespace {

// A stamp on a ticket, in front of nothing yet: the ticket's other children come first.
class StampTest : public PresentationScene {
protected:
  void SetUp() override {
    Load([this](Room& room) {
      GameObject& ticket = room.CreateObject("Lottery");
      ticket.AddComponent<RectTransform>();
      GameObject& obj = room.CreateObject("Stamp", &ticket);
      obj.AddComponent<RectTransform>();
      stamp = &obj.AddComponent<Stamp>();
      stamp->_Image_Stamp = &room.CreateObject("_Image_Stamp", &obj).AddComponent<Image>();
      stamp->_Animator = &obj.AddComponent<Animator>(Controller("stamp"));
      // These siblings follow the stamp in the child list; without them it would be last whatever
      // ShowStamp did.
      room.CreateObject("Slot", &ticket).AddComponent<Image>();
      room.CreateObject("Frame", &ticket).AddComponent<Image>();
    });
  }
  Stamp* stamp = nullptr;
};

TEST_F(StampTest, NamesTheStateAfterTheGrade) {
  EXPECT_EQ(Stamp::StateName(0), "Stamp_0");
  EXPECT_EQ(Stamp::StateName(6), "Stamp_6");
  EXPECT_EQ(Stamp::StateName(12), "Stamp_12");
}

TEST_F(StampTest, EachGradeSlamsItsOwnStampInFront) {
  // Listed by hand because the names break pattern: grade 5 plays state Stamp_5 but shows
  // Stamp6th.
  const char* const sprites[] = {"Sprite/Lottery/Stamp_0", "Sprite/Lottery/Stamp_1", "Sprite/Lottery/Stamp_2",
                                 "Sprite/Lottery/Stamp_3", "Sprite/Lottery/Stamp_4", "Sprite/Lottery/Stamp6th",
                                 "Sprite/Lottery/Stamp7th"};
  GameObject& ticket = *stamp->GetGameObject().Parent();
  for (int grade = 0; grade < 7; ++grade) {
    // Undoes the previous pass's move, so the order check proves this call's own effect.
    stamp->GetGameObject().SetAsFirstSibling();
    stamp->ShowStamp(grade);
    EXPECT_EQ(ticket.Children().back(), &stamp->GetGameObject()) << grade;
    // Read before any frame runs: the state changes within ShowStamp itself, while the sprite is
    // checked two frames later.
    EXPECT_EQ(stamp->_Animator->CurrentStateName(), Stamp::StateName(grade));
    Frames(2);
    EXPECT_EQ(stamp->_Image_Stamp->Sprite(), sprites[grade]) << grade;
    EXPECT_GT(stamp->_Image_Stamp->GetColor().a, 0.0f) << grade;
  }
}

TEST_F(StampTest, TheStampFadesAwayAfterAWhile) {
  EXPECT_EQ(stamp->_Image_Stamp->GetColor().a, 1.0f);  // as laid out, before its first frame
  Frames(1);
  EXPECT_EQ(stamp->_Image_Stamp->GetColor().a, 0.0f);  // idle: nothing shows
  stamp->ShowStamp(2);
  Frames(8);
  EXPECT_EQ(stamp->_Image_Stamp->GetColor().a, 1.0f);
  Frames(30);
  EXPECT_TRUE(stamp->_Animator->IsInState("Idle"));
  EXPECT_EQ(stamp->_Image_Stamp->GetColor().a, 0.0f);
}

TEST(StampContent, EveryGradeAShippedTicketCanDrawHasAState) {
  const GameRecords records = GameRecords::Load(std::filesystem::path(SG_SOURCE_DIR) / "data");
  AnimatorLibrary library;
  library.Load(std::filesystem::path(SG_SOURCE_DIR) / "data" / "anim");
  const AnimatorController* c = library.Find("stamp");
  ASSERT_NE(c, nullptr);
  size_t grades = 0;
  for (const LotteryInfo& t : records._Arr_LotteryInfo) grades = std::max(grades, t._Arr_probabilty.size());
  // With no records loaded the count would stay 0 and the loop below would check nothing.
  ASSERT_GE(grades, 3u);
  for (size_t g = 0; g < grades; ++g) EXPECT_GE(c->FindState(Stamp::StateName(static_cast<int>(g))), 0) << g;
}

}  // namespace
