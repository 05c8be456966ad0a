#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/PrefKeys.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rooms/FriendsBuilder.h"
#include "rooms/GameData.h"
#include "rooms/TabPanelBuilder.h"
#include "rooms/UiBuilder.h"
#include "scratch/ScratchTestRoom.h"
#include "scratch/SoundControl.h"
#include "tabs/Cell_Friend.h"
#include "tabs/FriendInfo.h"
#include "tabs/Tap.h"
#include "tabs/TapView.h"

namespace {

// The friend tab and the friend actors as the room builds them, over records made for the cases: the player holds
// class tier 0 (the items that raise it are not in these rooms), so a record asking for tier 1
// is out of reach.
//   type 0: classes 0 and 1 open, class 2 asks for tier 1
//   type 1: its first class asks for tier 1 (a locked type)
//   type 2: one class only
//   type 3: classes 0 to 2, all open
class FriendRows : public ScratchTestRoom {
protected:
  static FriendInfo Record(int index, int type, int cls, int spoon, int maxLevel) {
    FriendInfo f;
    f._Int_Index = index;
    f._Int_Type = type;
    f._Int_Class = cls;
    f._Int_RequirementSpoonIndex = spoon;
    f._Int_MaxLevel = maxLevel;
    f._Str_Name = "Friend " + std::to_string(index);
    f._Double_BaseMPS = 2.0 * (index + 1);
    f._Double_BaseRate = 1.5;
    f._Double_WorkDuration = 2.5;
    f._Double_CostPerMPS = 10;
    f._Int_CostPerLevel = 1;
    f._Srite_Basic = "Sprite/Friend/Friend_" + std::to_string(index);
    return f;
  }

  void SetUp() override {
    ScratchTestRoom::SetUp();
    ctx_.Get<GameData>().rooms = {RoomTuning::Load(std::filesystem::path(SG_SOURCE_DIR) / "data", 0)};
    records_ = {Record(0, 0, 0, 0, 3), Record(1, 1, 0, 1, 3), Record(2, 2, 0, 0, 2), Record(3, 3, 0, 0, 2),
                Record(4, 0, 1, 0, 2), Record(5, 3, 1, 0, 2), Record(6, 0, 2, 1, 2), Record(7, 3, 2, 0, 2)};
    // Not a first run, which would empty the wallet.
    prefs_->SetInt(PrefKeys::Indexed(PrefKeys::LotteryLevelPrefix, 0), 1);
  }

  void LaunchPanel() {
    Launch([this](Room& room, GameManager& gm) {
      gm._Arr_FriendInfo = records_;
      UiBuilder ui(room);
      GameObject& canvas = ui.Canvas("TapViewCanvas", 10);
      gm._SoundControl = &room.CreateObject("SoundControl").AddComponent<SoundControl>();
      TabPanelBuilder::Build(ui, canvas, gm, nullptr, *gm._SoundControl);
      FriendsBuilder::Build(ui, ui.Canvas("Canvas"), gm);
      view_ = gm._TapView;
    });
  }
  void SetLevel(int record, int level) { prefs_->SetInt(PrefKeys::Indexed(PrefKeys::FriendLevelPrefix, record), level); }
  void SetMoney(const char* money) { prefs_->SetString(PrefKeys::Money, money); }
  Cell_Friend& Row(int type) const {
    return *static_cast<Cell_Friend*>(view_->_Arr_Tap[TapView::_INDEX_FRIEND]->_Arr_Cell[static_cast<size_t>(type)]);
  }
  static bool Shown(const Component* c) { return c->GetGameObject().ActiveSelf(); }
  bool AlertLit() const { return view_->_Arr_TapButtonAlert[TapView::_INDEX_FRIEND]->GetGameObject().ActiveSelf(); }

  std::vector<FriendInfo> records_;
  TapView* view_ = nullptr;
};

TEST_F(FriendRows, ALockedTypeShowsItsNameAGreyedBuyAndNoPrice) {
  SetMoney("1e30");
  LaunchPanel();
  const Cell_Friend& row = Row(1);
  EXPECT_EQ(row._Text_Level->GetText(), "Lv 0/50") << "the locked row's level is a fixed text";
  EXPECT_EQ(row._Text_Income->GetText(), "0 / s");
  EXPECT_EQ(row._Text_Name->GetText(), "Friend 1");
  EXPECT_TRUE(Shown(row._Btn_Buy));
  EXPECT_FALSE(row._Btn_Buy->Interactable()) << "a locked type is not for sale, whatever the wallet";
  EXPECT_FLOAT_EQ(row._Image_BtnBuy->GetColor().a, 0.3f);
  EXPECT_FALSE(Shown(row._Text_Cost));
  EXPECT_FALSE(Shown(row._Btn_Upgrade));
  EXPECT_FALSE(Shown(row._Btn_ClassUp));
  EXPECT_FALSE(Shown(row._image_Icon));
  EXPECT_EQ(row._Imgae_BG->Sprite(), row._Sprite_BackLocked);
  EXPECT_EQ(row.GetAction(), Cell_Friend::Action::Locked);
}

TEST_F(FriendRows, AClassUpOutOfReachOfTheTierIsGreyedAndLightsNoAlert) {
  // Type 0 at the top of class 1; its class 2 asks for tier 1. Types 2 and 3 have nothing left.
  SetLevel(0, 3);
  SetLevel(4, 2);
  SetLevel(2, 2);
  SetLevel(3, 2);
  SetLevel(5, 2);
  SetLevel(7, 2);
  SetMoney("1e30");
  LaunchPanel();
  Cell_Friend& row = Row(0);
  EXPECT_EQ(row.GetAction(), Cell_Friend::Action::ClassUp);
  EXPECT_TRUE(Shown(row._Btn_ClassUp));
  EXPECT_FALSE(row._Btn_ClassUp->Interactable());
  EXPECT_FLOAT_EQ(row._Image_BtnClassUp->GetColor().a, 0.3f);
  EXPECT_FALSE(row.GetIsCanUpgrade());
  EXPECT_FALSE(AlertLit());
  // Pressed anyway, it sells nothing.
  const double before = gm_->GetMoney();
  row.OnClicked_ClassUp();
  EXPECT_EQ(gm_->GetMoney(), before);
  EXPECT_EQ(gm_->LoadFriendLevel(6), 0);
}

TEST_F(FriendRows, TheLastClassAtItsTopShowsMaxTwiceWithAGreyedClassUp) {
  SetLevel(2, 2);
  SetMoney("1e30");
  LaunchPanel();
  const Cell_Friend& row = Row(2);
  EXPECT_EQ(row.GetAction(), Cell_Friend::Action::Max);
  EXPECT_EQ(row._Text_Cost->GetText(), "MAX");
  EXPECT_EQ(row._Text_IncMPS->GetText(), "MAX");
  EXPECT_TRUE(Shown(row._Btn_ClassUp));
  EXPECT_FALSE(row._Btn_ClassUp->Interactable());
  EXPECT_FLOAT_EQ(row._Image_BtnClassUp->GetColor().a, 0.3f);
  EXPECT_DOUBLE_EQ(row._Double_Cost, 0.0);
}

TEST_F(FriendRows, StarsFollowEachHigherClassOnItsOwn) {
  SetLevel(3, 2);
  SetLevel(7, 1);  // class 2 owned, class 1 not
  LaunchPanel();
  const Cell_Friend& row = Row(3);
  ASSERT_EQ(row._Arr_StarImage.size(), 2u);
  EXPECT_EQ(row._Arr_StarImage[0]->Sprite(), row._Sprite_StartOff);
  EXPECT_EQ(row._Arr_StarImage[1]->Sprite(), row._Sprite_StartON);
  EXPECT_EQ(row._Text_Name->GetText(), "Friend 7");
  EXPECT_EQ(row._Text_Level->GetText(), "Lv 1/2");
}

TEST_F(FriendRows, EachActionCostsWhatItsRuleSaysAndTheRowAgreesWithTheRule) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> levels;  // record, level
    int type;
    Cell_Friend::Action action;
    double price;
    const char* gain;
  } cases[] = {
      // Buying: 2 / 1.5 x 11 x 1.5 = 22, and the gain is the first level's whole rate.
      {"buy", {}, 0, Cell_Friend::Action::Buy, 22.0, "+ 2/s"},
      // Level 2 of record 0: 2 x 1.5 x (10 + 2) = 36; its gain 2 x 1.5^2 - 2 x 1.5 = 1.5.
      {"upgrade", {{0, 2}}, 0, Cell_Friend::Action::Upgrade, 36.0, "+ 1.5/s"},
      // At the top: the next class's purchase price (10 / 1.5 x 11 x 1.5 = 110) and base rate.
      {"class up", {{0, 3}}, 0, Cell_Friend::Action::ClassUp, 110.0, "10/s"},
      {"max", {{2, 2}}, 2, Cell_Friend::Action::Max, 0.0, "MAX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < static_cast<int>(records_.size()); ++i) SetLevel(i, 0);
    for (const auto& [record, level] : c.levels) SetLevel(record, level);
    SetMoney("0");
    LaunchPanel();
    const Cell_Friend& row = Row(c.type);
    EXPECT_EQ(row.GetAction(), c.action);
    EXPECT_DOUBLE_EQ(row._Double_Cost, c.price);
    EXPECT_EQ(row._Text_IncMPS->GetText(), c.gain);
    double price = -1.0;
    const FriendInfo* record = nullptr;
    EXPECT_EQ(Cell_Friend::PendingAction(row._Arr_FriendInfo, [this](int i) { return gm_->LoadFriendLevel(i); },
                                         gm_->GetSpoonIndex(), price, record),
              c.action);
    EXPECT_DOUBLE_EQ(price, c.price);
  }
}

}  // namespace
