/*
 * Drives the tab panel by calling its button handlers and stepping frames, then reads back its
 * position, lists, badges and lottery rows. Levels, items and money go into the preferences,
 * mostly before the launch; a row shows a later change only once it is refilled. The cases cover
 * the slide and when the rows are refilled, then what a lottery row shows, when it can be bought
 * and what buying changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/PrefKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rooms/GameData.h"
#include "rooms/TabPanelBuilder.h"
#include "rooms/UiBuilder.h"
#include "scratch/ScratchTestRoom.h"
#include "scratch/SoundControl.h"
#include "tabs/Cell_Lottery.h"
#include "tabs/Tap.h"
#include "tabs/TapView.h"

namespace {

// The first room's panel, built as the room builder builds it, over tickets made from the
// shared worked example (ticket i needs item i + 1, so the locks can be told apart).
class TabPanel : public ScratchTestRoom {
protected:
  void SetUp() override {
    ScratchTestRoom::SetUp();
    ctx_.Get<GameData>().rooms = {RoomTuning::Load(std::filesystem::path(SG_SOURCE_DIR) / "data", 0)};
    tickets_.clear();
    for (int i = 0; i < 8; ++i) {
      tickets_.push_back(ExampleTicket(i, 4));
      // Ticket 0 keeps the requirement it came with. Ticket 1 needs item 2, which is the item the
      // lock cases own.
      if (i > 0) tickets_.back()._Int_RequireItemIndex = i + 1;
    }
  }

  void LaunchPanel() {
    Launch([this](Room& room, GameManager& gm) {
      UiBuilder ui(room);
      GameObject& canvas = ui.Canvas("TapViewCanvas", 10);
      // The sound control has to exist before the panel is built, since Build takes it by
      // reference.
      gm._SoundControl = &room.CreateObject("SoundControl").AddComponent<SoundControl>();
      TabPanelBuilder::Build(ui, canvas, gm, nullptr, *gm._SoundControl);
      view_ = gm._TapView;
    });
  }

  // Writes to the store only. Rows already on screen keep their old text until something refills
  // them, which several cases rely on.
  void SetLevel(int ticket, int level) { prefs_->SetInt(PrefKeys::Indexed(PrefKeys::LotteryLevelPrefix, ticket), level); }
  void Own(int item) { prefs_->SetInt(PrefKeys::Indexed(PrefKeys::ItemPrefix, item), 1); }
  void SetMoney(const char* money) { prefs_->SetString(PrefKeys::Money, money); }

  float PanelY() const { return view_->_Rtr_TapView->AnchoredPosition().y; }
  bool CloseShown() const { return view_->_Button_TapClose->GetGameObject().ActiveSelf(); }
  bool ListShown(int i) const { return view_->_Arr_Tap[static_cast<size_t>(i)]->GetGameObject().ActiveSelf(); }
  bool TabPressable(int i) const { return view_->_Arr_TapButton[static_cast<size_t>(i)]->Interactable(); }
  bool AlertLit(int i) const { return view_->_Arr_TapButtonAlert[static_cast<size_t>(i)]->GetGameObject().ActiveSelf(); }
  // The cast is unchecked: it holds because list 0 is the lottery list, whose cells are
  // Cell_Lottery. A slot also holds one entry at a time, so a ticket further down must be scrolled
  // to before its row is read.
  Cell_Lottery& Row(int slot) const {
    return *static_cast<Cell_Lottery*>(view_->_Arr_Tap[0]->_Arr_Cell[static_cast<size_t>(slot)]);
  }
  // The row showing ticket `entry`, which the list keeps in slot entry mod N.
  Cell_Lottery& RowOf(int entry) const { return Row(entry % static_cast<int>(view_->_Arr_Tap[0]->_Arr_Cell.size())); }

  TapView* view_ = nullptr;
};

TEST_F(TabPanel, OpeningSlidesUpOverTheSetFramesAndOnlyThenOffersClose) {
  LaunchPanel();
  const float closed = PanelY();
  const int frames = static_cast<int>(view_->_Float_TapViewShowAnimFrame);
  ASSERT_GT(frames, 1);
  EXPECT_FLOAT_EQ(view_->_Float_MAXTapView_Y, view_->_Rtr_Target->Size().y - 6);
  EXPECT_EQ(view_->_Int_ActiveIndex, -1);

  view_->OnClickedTapButton(2);
  EXPECT_EQ(view_->_Int_ActiveIndex, 2);
  EXPECT_TRUE(ListShown(2));
  EXPECT_FALSE(TabPressable(2));
  const float step = view_->_Float_MAXTapView_Y / view_->_Float_TapViewShowAnimFrame;
  EXPECT_NEAR(PanelY(), closed + step, 1e-3) << "the first step is taken at once";
  // The press already took one step, so the set number less one completes the distance. The close
  // button needs one more frame, in which the panel must not move.
  RunFrames(frames - 1);
  EXPECT_NEAR(PanelY(), closed + view_->_Float_MAXTapView_Y, 1e-2);
  EXPECT_FALSE(CloseShown()) << "not before the slide has ended";
  RunFrames(1);
  EXPECT_TRUE(CloseShown());
  EXPECT_NEAR(PanelY(), closed + view_->_Float_MAXTapView_Y, 1e-2) << "no step beyond the set frames";
}

TEST_F(TabPanel, SwitchingTabsWhileOpenDoesNotSlide) {
  LaunchPanel();
  view_->OnClickedTapButton(1);
  // Thirty frames have to outlast the slide, or the position kept below would be that of a panel
  // still moving.
  RunFrames(30);
  const float open = PanelY();
  view_->OnClickedTapButton(3);
  RunFrames(30);
  EXPECT_FLOAT_EQ(PanelY(), open);
  EXPECT_FALSE(ListShown(1));
  EXPECT_TRUE(TabPressable(1)) << "the tab left behind can be pressed again";
  EXPECT_TRUE(ListShown(3));
  EXPECT_FALSE(TabPressable(3));
}

TEST_F(TabPanel, ClosingSlidesBackAndThenHidesTheList) {
  LaunchPanel();
  const float closed = PanelY();
  view_->OnClickedTapButton(0);
  RunFrames(30);
  view_->OnClickedCloseTapButton();
  EXPECT_FALSE(CloseShown()) << "the close button goes at once";
  // The index returns to -1 only when the slide ends, so a closing panel still counts as open and
  // keeps its list visible.
  EXPECT_EQ(view_->_Int_ActiveIndex, 0) << "still open while it slides";
  RunFrames(static_cast<int>(view_->_Float_TapViewShowAnimFrame));
  EXPECT_NEAR(PanelY(), closed, 1e-2);
  EXPECT_EQ(view_->_Int_ActiveIndex, -1);
  EXPECT_FALSE(ListShown(0));
  EXPECT_TRUE(TabPressable(0));
  // Closing a closed panel does nothing.
  view_->OnClickedCloseTapButton();
  RunFrames(30);
  EXPECT_NEAR(PanelY(), closed, 1e-2);
}

TEST_F(TabPanel, AlertsPastTheMarksAreIgnored) {
  LaunchPanel();
  view_->SetAlertWithIndex(4, true);
  EXPECT_TRUE(AlertLit(4));
  // The marks run from 0 to 4, so 5 and -1 fall just outside either end and must be passed over
  // without failing.
  view_->SetAlertWithIndex(5, true);
  view_->SetAlertWithIndex(-1, true);
  view_->SetAlertWithIndex(4, false);
  EXPECT_FALSE(AlertLit(4));
}

TEST_F(TabPanel, ThePartTimeBadgeShowsOnlyACountAboveZero) {
  LaunchPanel();
  const struct {
    int count;
    bool shown;
    const char* text;
  } cases[] = {{3, true, "3"}, {0, false, "0"}, {12, true, "12"}, {-2, false, "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // The text is rewritten even when the badge is hidden: 0 follows 3 and must not leave the old
    // 3 behind, and -2 is written as 0.
    view_->SetPartTimeCount(c.count);
    EXPECT_EQ(view_->_Text_PartTimeCount->GetGameObject().ActiveSelf(), c.shown);
    EXPECT_EQ(view_->_Text_PartTimeCount->GetText(), c.text);
    EXPECT_EQ(AlertLit(TapView::_INDEX_PARTTIME), c.shown);
  }
}

// The panel's object stays active while it is closed (it carries the tab buttons): money
// coming in then must not refill its hidden lists, only while a tab is open.
TEST_F(TabPanel, MoneyRefillsTheListsOnlyWhileThePanelIsOpen) {
  SetLevel(0, 3);
  LaunchPanel();
  ASSERT_TRUE(view_->GetGameObject().ActiveInHierarchy());
  ASSERT_FALSE(view_->IsShown());
  ASSERT_EQ(RowOf(0)._Text_Level->GetText(), "Lv 3");

  // A level changed behind the rows' back shows only when they are refilled.
  SetLevel(0, 7);
  // The sum does not matter here; adding money is what makes an open panel refill its rows.
  gm_->AddMoney(5);
  EXPECT_EQ(RowOf(0)._Text_Level->GetText(), "Lv 3") << "closed: no refill";

  // The friend tab is opened on purpose: the lottery list is then hidden, and its row must still
  // pick up level 9.
  view_->OnClickedTapButton(TapView::_INDEX_FRIEND);
  EXPECT_TRUE(view_->IsShown());
  SetLevel(0, 9);
  gm_->AddMoney(5);
  EXPECT_EQ(RowOf(0)._Text_Level->GetText(), "Lv 9") << "open, even on another tab";

  // Still shown while it slides down; closed once the slide has ended.
  view_->OnClickedCloseTapButton();
  EXPECT_TRUE(view_->IsShown());
  RunFrames(static_cast<int>(view_->_Float_TapViewShowAnimFrame));
  EXPECT_FALSE(view_->IsShown());
  // The store now says 11, but the row keeps the 9 from its last refill because the panel has
  // closed.
  SetLevel(0, 11);
  gm_->AddMoney(5);
  EXPECT_EQ(RowOf(0)._Text_Level->GetText(), "Lv 9");
}

TEST_F(TabPanel, OpeningAClosedPanelBringsTheTabItOpensUpToDate) {
  SetLevel(0, 3);
  LaunchPanel();
  // Left behind while the panel was closed: a list scrolled down and rows gone stale.
  Tap& partTime = *view_->_Arr_Tap[TapView::_INDEX_PARTTIME];
  // Set by hand, without moving the content, to stand for a list left scrolled down; opening the
  // tab must bring it back to 0.
  partTime._Int_CurrentIndex = 4;
  SetLevel(0, 6);
  view_->OnClickedTapButton(TapView::_INDEX_PARTTIME);
  EXPECT_EQ(partTime._Int_CurrentIndex, 0) << "made ready as a hidden list is: from its top";
  view_->OnClickedTapButton(TapView::_INDEX_LOTTERY);
  EXPECT_EQ(RowOf(0)._Text_Level->GetText(), "Lv 6");
}

// --- the lottery rows ---

TEST_F(TabPanel, LevelsZeroAndOneShowTheSameFirstPrizeAndTheGainOfTheFirstLevel) {
  // Only ticket 0 gets a level, so ticket 1 stands for level 0. Both show the 10000 prize as 10t,
  // and the gain is half of that, 5t.
  SetLevel(0, 1);
  LaunchPanel();
  view_->OnClickedTapButton(0);
  // The worked ticket: a first prize of 10000 at level 1, half of it more each level.
  const struct {
    int entry;
    const char* level;
    const char* prize;
    const char* gain;
  } cases[] = {{0, "Lv 1", "1st Prize - 10t", "+ 5t"}, {1, "Lv 0", "1st Prize - 10t", "+ 5t"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(RowOf(c.entry)._Text_Level->GetText(), c.level);
    EXPECT_EQ(RowOf(c.entry)._Text_1stPrize->GetText(), c.prize);
    EXPECT_EQ(RowOf(c.entry)._Text_MPSInc->GetText(), c.gain);
  }
}

TEST_F(TabPanel, ATicketOpensOnlyWithItsItemAndTheOneBeforeItAtTheTop) {
  const struct {
    const char* name;
    int previousLevel;
    bool itemOwned;
    bool open;
  } cases[] = {{"both", 20, true, true},
               {"previous one level short", 19, true, false},
               {"item missing", 20, false, false},
               {"neither", 3, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The preferences outlive a launch, so without clearing them an item owned in one case would
    // still be owned in the next.
    prefs_->DeleteAll();
    SetLevel(0, c.previousLevel);
    if (c.itemOwned) Own(2);
    // Enough for any upgrade here, so that only the lock can decide whether the button is enabled.
    SetMoney("1e30");
    LaunchPanel();
    view_->OnClickedTapButton(0);
    Cell_Lottery& next = RowOf(1);
    EXPECT_EQ(next.GetIsActive(), c.open);
    EXPECT_EQ(next._Gmobj_Cover->ActiveSelf(), !c.open);
    EXPECT_EQ(next._Btn_Upgrade->Interactable(), c.open) << "the money is there either way";
  }
}

TEST_F(TabPanel, ATicketAtItsTopShowsMaxAFreePriceAndCannotBeBought) {
  // Level 20 is the top. The price shown there is 0, which any purse could pay, so the level
  // itself has to block the purchase.
  SetLevel(0, 20);
  SetMoney("1e30");
  LaunchPanel();
  view_->OnClickedTapButton(0);
  Cell_Lottery& top = RowOf(0);
  EXPECT_EQ(top._Text_MPSInc->GetText(), "MAX");
  EXPECT_EQ(top._Text_Cost->GetText(), "0");
  EXPECT_FALSE(top._Btn_Upgrade->Interactable());
  EXPECT_FALSE(top.GetIsCanUpgrade());
  // Pressed anyway (by code), it sells nothing.
  top._Btn_Upgrade->Click();
  EXPECT_EQ(gm_->LoadLotteryLevel(0), 20);
}

TEST_F(TabPanel, UpgradingALowerTicketPlaysItAgain) {
  // Tickets 2 and 5 owned, 5 is played; ticket 2 is below its top.
  SetLevel(0, 20);
  SetLevel(2, 4);
  SetLevel(5, 1);
  SetMoney("1e30");
  LaunchPanel();
  ASSERT_EQ(gm_->GetCurrentLotteryIndex(), 5);
  // Opening the tab is not enough to reach ticket 2: its slot could be holding another entry with
  // the same remainder.
  view_->_Arr_Tap[0]->ShowWithIndex(2);
  const double before = gm_->GetMoney();
  // Read before the click, because the refill afterwards puts the price of the next level into the
  // row.
  const double price = RowOf(2)._Double_Cost;
  RowOf(2)._Btn_Upgrade->Click();
  EXPECT_EQ(gm_->GetCurrentLotteryIndex(), 2);
  EXPECT_EQ(gm_->LoadLotteryLevel(2), 5);
  EXPECT_EQ(lottery_->_Info, &gm_->_Arr_LotteryInfo[2]) << "the live ticket is rebuilt from it";
  EXPECT_DOUBLE_EQ(gm_->GetMoney(), before - price);
  EXPECT_EQ(RowOf(2)._Text_Level->GetText(), "Lv 5") << "the rows are refreshed";
}

TEST_F(TabPanel, ARefusedPaymentChangesNothing) {
  SetLevel(0, 3);
  // Ten is below the price at level 3, so the button is disabled; the click by code must still
  // leave the level, the money and the row as they were.
  SetMoney("10");
  LaunchPanel();
  view_->OnClickedTapButton(0);
  Cell_Lottery& row = RowOf(0);
  ASSERT_FALSE(row._Btn_Upgrade->Interactable());
  row._Btn_Upgrade->Click();
  EXPECT_EQ(gm_->LoadLotteryLevel(0), 3);
  EXPECT_DOUBLE_EQ(gm_->GetMoney(), 10);
  EXPECT_EQ(row._Text_Level->GetText(), "Lv 3");
}

TEST_F(TabPanel, OpeningTheLotteryTabStartsAtTheBestTicketOwnedWithoutAGap) {
  const struct {
    const char* name;
    std::vector<int> owned;
    int first;
  } cases[] = {{"only the first", {0}, 0}, {"three in a row", {0, 1, 2}, 2}, {"a gap", {0, 2}, 0},
               {"a gap higher up", {0, 1, 3, 4}, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Tickets left over from the case before could fill the very gap that the next one is about.
    prefs_->DeleteAll();
    for (int t : c.owned) SetLevel(t, 1);
    LaunchPanel();
    view_->OnClickedTapButton(0);
    // With 0, 1, 3 and 4 owned the run from ticket 0 breaks at 2, so the list starts at 1 although
    // ticket 4 is owned.
    EXPECT_EQ(view_->_Arr_Tap[0]->_Int_CurrentIndex, c.first);
    EXPECT_EQ(RowOf(c.first)._Int_Index, c.first);
  }
}

}  // namespace
