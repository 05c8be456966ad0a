#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/Lottery.h"
#include "core/LotteryInfo.h"
#include "support/RoomStandIns.h"
#include "core/MoneyControl.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scratch/ScratchMotion.h"
#include "support/ExampleTicket.h"
#include "support/StartUpRoom.h"
#include "support/TempDir.h"
#include "PresentationScene.h"

namespace {

LotteryInfo Ticket(int maxHp) { return ExampleTicket(0, maxHp); }

// Taps on a live ticket of five hit points, with the motion layer wired the way the room wires
// it; the cover frames are named after their index, and a motion takes four frames.
class ScratchMotionInPlay : public PresentationScene {
protected:
  void SetUp() override {
    prefs_ = PreferenceStore::Open(dir_ / "prefs.db");
    ctx.SetPrefs(prefs_.get());
    ctx.SetService<GameServices>(&services_);
    Load([this](Room& room) {
      const StartUpObjects o = AddStartUpObjects(room, tickets_, false);
      gm = o.gm;
      lottery = o.lottery;

      GameObject& obj = room.CreateObject("ScratchMotion", &lottery->GetGameObject());
      obj.AddComponent<RectTransform>();
      motion = &obj.AddComponent<ScratchMotion>();
      auto image = [&](const char* name) { return &room.CreateObject(name, &obj).AddComponent<Image>(); };
      motion->_Image_ScratchBack = image("_Image_ScratchBack");
      motion->_Image_ScratchPiece = image("_Image_ScratchPiece");
      motion->_Image_ScratchMotion = image("_Image_ScratchMotion");
      motion->_Image_ScratchCat = image("_Image_ScratchCat");
      motion->_Arr_BackColor = {{1, 1, 1, 1}};
      motion->_Arr_PieceColor = {{1, 1, 1, 1}};
      for (int i = 0; i < 16; ++i) motion->_Arr_ScratchBack.push_back("B" + std::to_string(i));
      motion->_Arr_ScratchPiece = {"P0", "P1"};
      motion->_Arr_ScratchCat = {"C0", "C1", "C2", "C3", "C4"};
      motion->_Float_AnimSpd = 0.125f;
      motion->_Float_AnimSpd_Piece = 0.0625f;
      motion->_Int_FrameUnit = 2;
      gm->_ScratchMotion = motion;
      lottery->_ScratchMotion = motion;
      AddRoomStandIns(room, *gm);
    });
    Frames(1);  // the game manager's start-up sets the ticket up
  }
  void TearDown() override {
    engine.UnloadRoom();
    prefs_.reset();
  }

  void Tap() { gm->OnClickedScratchButton(); }
  std::string Cover() const { return motion->_Image_ScratchBack->Sprite(); }
  void LetTheMotionEnd() {
    for (int guard = 0; motion->GetIsAnimating() && guard < 100; ++guard) Frames(1);
  }

  TempDir dir_{"motion"};
  ScriptedGameServices services_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::vector<LotteryInfo> tickets_{Ticket(5)};
  GameManager* gm = nullptr;
  Lottery* lottery = nullptr;
  ScratchMotion* motion = nullptr;
};

TEST_F(ScratchMotionInPlay, ATicketOfNPointsDrawsNScratchesAndTheNextTapReveals) {
  ASSERT_EQ(Cover(), "B0");
  for (int k = 0; k < 5; ++k) {
    Tap();
    EXPECT_TRUE(motion->GetIsAnimating()) << k;
    EXPECT_EQ(Cover(), "B" + std::to_string(2 * k)) << k;
    LetTheMotionEnd();
    EXPECT_EQ(Cover(), "B" + std::to_string(2 * k + 1)) << k;
  }
  EXPECT_EQ(gm->GetMoney(), 0.0);
  Tap();
  EXPECT_GT(gm->GetMoney(), 0.0);
  EXPECT_FALSE(motion->GetIsAnimating());
  EXPECT_EQ(Cover(), "B0");  // the next ticket, untouched
  EXPECT_EQ(lottery->_Int_HP, 5);
}

TEST_F(ScratchMotionInPlay, AFeverTapTakesTwoPointsAndDrawsTheSecond) {
  gm->StartFever();
  Tap();  // 5 and 4 taken: the tap counts as the ticket's second scratch
  EXPECT_EQ(lottery->_Int_HP, 3);
  EXPECT_EQ(Cover(), "B2");
  LetTheMotionEnd();
  Tap();  // 3 and 2
  EXPECT_EQ(lottery->_Int_HP, 1);
  EXPECT_EQ(Cover(), "B6");
  LetTheMotionEnd();
  // The last point goes with the first take, and the second finds none: the prize shows at once.
  Tap();
  EXPECT_FALSE(motion->GetIsAnimating());
  EXPECT_GT(gm->GetMoney(), 0.0);
  EXPECT_EQ(Cover(), "B0");
}

TEST_F(ScratchMotionInPlay, TapsFasterThanTheMotionStillTakeTheirPoints) {
  std::vector<std::string> covers{Cover()};
  std::vector<int> hp;
  for (int tap = 0; tap < 5; ++tap) {
    Tap();
    hp.push_back(lottery->_Int_HP);
    if (covers.back() != Cover()) covers.push_back(Cover());
    Frames(1);
    if (covers.back() != Cover()) covers.push_back(Cover());
  }
  LetTheMotionEnd();
  if (covers.back() != Cover()) covers.push_back(Cover());
  EXPECT_EQ(hp, (std::vector<int>{4, 3, 2, 1, 0}));
  // Scratches 1 to 3 came while the first motion ran; scratch 4 found it over.
  EXPECT_EQ(covers, (std::vector<std::string>{"B0", "B1", "B8", "B9"}));
  Tap();
  EXPECT_GT(gm->GetMoney(), 0.0);
}

}  // namespace
