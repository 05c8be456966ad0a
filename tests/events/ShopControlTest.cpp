/*
 * Exercises the gem shop's purchase flow on a launched room: opening the shop, picking an entry,
 * then answering the yes/no notice. Picking only records the selected index; gems and money change
 * hands on YES, which also closes the panel. The tests share the room's money, the gem count and
 * the game-time scale, so they check that these agree after each answer.
 */
#include <gtest/gtest.h>

#include "../presentation/DialogTestRoom.h"
#include "core/PrefKeys.h"
#include "core/RoomTuning.h"
#include "events/ShopControl.h"
#include "platform/runtime/Time.h"
#include "core/MoneyControl.h"
#include "presentation/NoticeView.h"
#include "presentation/NoticeView_YorN.h"
#include "rooms/GemShopBuilder.h"

namespace {

// The gem shop over the dialog room, with a ticket that earns exactly 10 a second: one grade
// of one prize unit of 10.
class ShopControlTest : public DialogTestRoom {
protected:
  void SetUp() override {
    DialogTestRoom::SetUp();
    // The gem and level prefs go in before Launch, so the room starts with 1000 gems and ticket 0
    // at level 1.
    prefs_->SetInt(std::string(PrefKeys::Gem), 1000);
    prefs_->SetInt(PrefKeys::Indexed(PrefKeys::LotteryLevelPrefix, 0), 1);
    Launch();
    LotteryInfo& ticket = tickets_[0];
    ticket._Arr_probabilty = {1};
    ticket._Double_BasicPrize = 10;
    ticket._Double_BasicCost = 0;
    ticket.InitWithLevel(1);
    UiBuilder ui(GetRoom());
    shop_ = &GemShopBuilder::Build(ui, ui.Canvas("ShopCanvas"), *GetRoom().Find("DialogCanvas"), *gm_,
                                   *gm_->_LanguageControl, RoomTuning{});
    // These tables replace whatever Build set, which keeps the expected amounts independent of the
    // tuning. Entries 0 to 2 have both a rate and a cost; 3 to 5 have a cost only.
    shop_->_Arr_MPSRate = {600, 3600, 18000};
    shop_->_Arr_Cost = {20, 80, 300, 50, 50, 90};
    RunFrames(1);
  }
  void Buy(int entry) {
    shop_->OpenShop();
    shop_->OnClickItem(entry);
    Tap("NoticeView_YorN/BtnYES");
  }
  NoticeView_YorN& YesNo() { return *GetRoom().Instance<NoticeView_YorN>(); }
  ShopControl* shop_ = nullptr;
};

TEST_F(ShopControlTest, AGoldBagPaysItsMultiplierTimesTheIncomeOfTheMoment) {
  ASSERT_DOUBLE_EQ(gm_->GetTotalMPS(), 10.0);
  const struct {
    int entry;
    const char* shown;
    double paid;
    int gemsLeft;
  } cases[] = {{1, "36t", 36000, 920}, {0, "6t", 6000, 900}, {2, "180t", 180000, 600}};
  double money = gm_->GetMoney();
  for (const auto& c : cases) {
    shop_->OpenShop();
    EXPECT_EQ(shop_->_Arr_Text_MPS[static_cast<size_t>(c.entry)]->GetText(), c.shown) << c.entry;
    EXPECT_EQ(shop_->_Arr_Text_Cost[static_cast<size_t>(c.entry)]->GetText(), std::to_string(shop_->_Arr_Cost[static_cast<size_t>(c.entry)]));
    shop_->OnClickItem(c.entry);
    EXPECT_EQ(shop_->GetSelectedIndex(), c.entry);
    Tap("NoticeView_YorN/BtnYES");
    money += c.paid;
    EXPECT_DOUBLE_EQ(gm_->GetMoney(), money) << c.entry;
    EXPECT_EQ(gm_->GetCrystal(), c.gemsLeft) << c.entry;
    EXPECT_FALSE(shop_->panel_Shop->ActiveSelf());
    // YES clears the selection and hides the panel, hence the OpenShop at the top of each pass.
    EXPECT_EQ(shop_->GetSelectedIndex(), -1);
  }
}

TEST_F(ShopControlTest, OpenStopsGameTimeAndClosingOrLeavingTheRoomStartsItAgain) {
  Time& time = ctx_.GetTime();
  shop_->OpenShop();
  EXPECT_EQ(time.TimeScale(), 0.0f);
  const double before = time.GameTime();
  // Frames still run at scale 0; only game time stands still.
  RunFrames(30);
  EXPECT_EQ(time.GameTime(), before);
  shop_->CloseShop();
  EXPECT_EQ(time.TimeScale(), 1.0f);
  // A room that goes while the shop is open (a cloud restore, say) must not leave the next
  // one standing still.
  shop_->OpenShop();
  engine_->UnloadRoom();
  EXPECT_EQ(time.TimeScale(), 1.0f);
}

TEST_F(ShopControlTest, YesWithNothingSelectedPaysNothingAndStillCloses) {
  shop_->OpenShop();
  // Entry 4 costs 50 gems, so a purchase slipping through would show in the final count of 1000.
  shop_->OnClickItem(4);
  Tap("NoticeView_YorN/BtnNO");
  EXPECT_TRUE(shop_->panel_Shop->ActiveSelf()) << "NO keeps the shop open";
  EXPECT_EQ(ctx_.GetTime().TimeScale(), 0.0f);
  EXPECT_EQ(shop_->GetSelectedIndex(), -1);
  // The confirmation asked again without an entry: nothing is bought.
  YesNo().InitWithIndex(0);
  YesNo().Show();
  Tap("NoticeView_YorN/BtnYES");
  EXPECT_EQ(gm_->GetCrystal(), 1000);
  EXPECT_FALSE(shop_->panel_Shop->ActiveSelf());
  EXPECT_EQ(ctx_.GetTime().TimeScale(), 1.0f);
}

TEST_F(ShopControlTest, TooFewGemsShowNotice1AndPayNothing) {
  prefs_->SetInt(std::string(PrefKeys::Gem), 10);
  // The room is already running, so the changed pref reaches the gem count only through Load.
  // Entry 2 costs 300, far above 10.
  gm_->_MoneyControl->Load();
  const double money = gm_->GetMoney();
  Buy(2);
  EXPECT_TRUE(Shown("NoticeView"));
  EXPECT_EQ(TextAt("NoticeView/Card/Ribbon/_Text_Title"), "Not Enough Gems");
  EXPECT_EQ(gm_->GetCrystal(), 10);
  EXPECT_EQ(gm_->GetMoney(), money);
  EXPECT_FALSE(shop_->panel_Shop->ActiveSelf());
  EXPECT_EQ(ctx_.GetTime().TimeScale(), 1.0f);
}

}  // namespace
