/*
 * Exercises the ticket component from weighting the draw to showing the result, then a helper that
 * moves text in and out of typed preferences. The component tests share a fixture that loads a
 * room in which a manager and a ticket point at each other, both working on a preference store in
 * a temporary directory. A test that needs a whole ticket builds its description, writes KEY_10
 * and only then calls InitWithLotteryInfo. After that it draws or scratches and compares the
 * component's fields, images and texts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/GameManager.h"
#include "core/Lottery.h"
#include "core/LotteryInfo.h"
#include "support/RoomStandIns.h"
#include "core/PPHelper.h"
#include "platform/runtime/LogCapture.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Room.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/ExampleTicket.h"
#include "support/TempDir.h"

namespace {

TEST(LotteryWeights, LukRaisesEveryGradeButTheLast) {
  // The same vector takes results of three, four and two entries in turn, so EffectiveWeights has
  // to replace the contents rather than append. The rows fit a factor of 1 + second argument /
  // 500: 50 gives 1.1 and 1000 gives 3.
  std::vector<int> out;
  Lottery::EffectiveWeights({1, 10, 100}, 0, out);
  EXPECT_EQ(out, (std::vector<int>{1, 10, 100}));
  Lottery::EffectiveWeights({1, 10, 100}, 50, out);
  EXPECT_EQ(out, (std::vector<int>{1, 11, 100}));  // 1.1 x 1 truncates to 1; the last stays
  Lottery::EffectiveWeights({1, 10, 100, 889}, 50, out);
  EXPECT_EQ(out, (std::vector<int>{1, 11, 110, 889}));
  Lottery::EffectiveWeights({3, 7}, 1000, out);  // x = 3
  EXPECT_EQ(out, (std::vector<int>{9, 7}));
}

// Holds the engine, the store and borrowed pointers into the loaded room. gm_ and lottery_ are
// filled by the room callback, so they are usable only after LoadRoomNow and until the engine
// goes.
class LotteryTest : public ::testing::Test {
protected:
  void SetUp() override {
    prefs_ = PreferenceStore::Open(dir_ / "prefs.db");
    ctx_.SetPrefs(prefs_.get());
    engine_ = std::make_unique<Engine>(ctx_);
    engine_->Rooms().Register(0, "R", [this](Room& room) {
      gm_ = &room.CreateObject("GameManager").AddComponent<GameManager>();
      lottery_ = &room.CreateObject("Lottery").AddComponent<Lottery>();
      lottery_->GetGameObject().AddComponent<RectTransform>();
      lottery_->_GameManager = gm_;
      lottery_->_Text_PrizeList = &room.CreateObject("List").AddComponent<Text>();
      lottery_->_Text_FirstPrize = &room.CreateObject("Head").AddComponent<Text>();
      // Creates all kSlots images whatever the ticket needs, in order, so the index in
      // _Arr_ImageSlot is the slot number the tests check.
      for (int s = 0; s < Lottery::kSlots; ++s)
        lottery_->_Arr_ImageSlot.push_back(&room.CreateObject("Slot", &lottery_->GetGameObject()).AddComponent<Image>());
      gm_->_Lottery = lottery_;
      AddRoomStandIns(room, *gm_);
    });
    engine_->LoadRoomNow(0);
  }
  // The engine goes before the store because it was built on a context that holds only a raw
  // pointer to that store.
  void TearDown() override {
    engine_.reset();
    prefs_.reset();
  }

  // The worked ticket with three hit points, laid out as kind `type`, drawn from `weights`.
  static LotteryInfo Ticket(int type, std::vector<int> weights) {
    LotteryInfo t = ExampleTicket(0, 3);
    t._Int_LotteryType = type;
    // Weights must be replaced before anything is derived from the ticket, because InitWithLevel
    // keeps its first result on a multi-level ticket.
    t._Arr_probabilty = std::move(weights);
    // Any name other than "win" will do here, since WinningSlots tells the two apart by name.
    t._Arr_SlotSprite = {"plain"};
    return t;
  }
  // Looks only at the first _Int_MaxSlot images, as the rest do not belong to the current layout.
  // Each match adds 1.
  int WinningSlots() const {
    int n = 0;
    for (int s = 0; s < lottery_->_Int_MaxSlot; ++s) n += lottery_->_Arr_ImageSlot[s]->Sprite() == "win";
    return n;
  }

  TempDir dir_{"lottery"};
  AppContext ctx_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<Engine> engine_;
  GameManager* gm_ = nullptr;
  Lottery* lottery_ = nullptr;
};

TEST_F(LotteryTest, AGradeShowsOneWinningSymbolPerGradeBelowTheLast) {
  // Equal weights give each grade 5 chances in 20 when no luck applies, so 400 draws miss a given
  // grade with a chance of 0.75^400, about 1e-50.
  LotteryInfo t = Ticket(0, {5, 5, 5, 5});  // four grades on a three-slot ticket
  prefs_->SetInt("KEY_10", 1);
  lottery_->InitWithLotteryInfo(t);
  ASSERT_EQ(lottery_->_Int_MaxSlot, 3);
  bool seen[4] = {};
  for (int draw = 0; draw < 400; ++draw) {
    lottery_->MakeNewLottery();
    const int g = lottery_->GetGrade();
    // These bounds must stop the test on failure, because the grade indexes the four-entry array
    // below.
    ASSERT_GE(g, 0);
    ASSERT_LE(g, 3);
    seen[g] = true;
    EXPECT_EQ(WinningSlots(), 3 - g) << "grade " << g;
    EXPECT_EQ(lottery_->_Int_HP, 3);
  }
  for (bool s : seen) EXPECT_TRUE(s);  // every grade turns up over many draws
}

// Scratch answers with the hit points held before the call and then takes one away: the first call
// returns 3 and leaves 2. At 0 it stays there instead of going negative.
TEST_F(LotteryTest, HitPointsCountDownThenTheTicketAnswersZero) {
  LotteryInfo t = Ticket(0, {1, 10, 100});
  prefs_->SetInt("KEY_10", 1);
  lottery_->InitWithLotteryInfo(t);
  EXPECT_EQ(lottery_->Scratch(), 3);
  EXPECT_EQ(lottery_->Scratch(), 2);
  EXPECT_EQ(lottery_->Scratch(), 1);
  EXPECT_EQ(lottery_->Scratch(), 0);
  EXPECT_EQ(lottery_->Scratch(), 0);
  EXPECT_EQ(lottery_->_Int_HP, 0);
}

TEST_F(LotteryTest, SlotLayoutsFollowTheTicketType) {
  struct Case {
    int type;
    int slots;
    Vec2 first;
  };
  // Neighbouring rows differ in kind, because repeating a kind skips the layout. Kinds 4 and 7
  // share a first position and are told apart by their slot counts.
  const Case cases[] = {{1, 3, {36, -292}}, {3, 4, {67, -255}}, {4, 5, {38, -255}}, {7, 6, {38, -255}}};
  for (const Case& c : cases) {
    lottery_->InitSlot(c.type);
    EXPECT_EQ(lottery_->_Int_MaxSlot, c.slots) << c.type;
    EXPECT_EQ(lottery_->_Arr_ImageSlot[0]->GetGameObject().GetRectTransform()->AnchoredPosition(), c.first);
    for (int s = 0; s < Lottery::kSlots; ++s)
      EXPECT_EQ(lottery_->_Arr_ImageSlot[s]->GetGameObject().ActiveSelf(), s < c.slots) << c.type << " slot " << s;
  }
  // The same kind again lays nothing out: a slot moved by hand stays where it is.
  lottery_->_Arr_ImageSlot[0]->GetGameObject().GetRectTransform()->SetAnchoredPosition({1, 1});
  lottery_->InitSlot(7);
  EXPECT_EQ(lottery_->_Arr_ImageSlot[0]->GetGameObject().GetRectTransform()->AnchoredPosition(), (Vec2{1, 1}));
  // A negative kind only records the kind.
  lottery_->InitSlot(-1);
  EXPECT_EQ(lottery_->_Int_LotteryType, -1);
  // Still the six slots of kind 7, laid out before the negative kind was recorded.
  EXPECT_EQ(lottery_->_Int_MaxSlot, 6);
}

// The weights add up to 1000, so the top prizes are 10000, 1000 and 100. Level 3 multiplies them
// by 1 + 2 x 0.5 = 2 for the list, while the headline keeps the unscaled 10000 as 10t. The last
// grade is not listed.
TEST_F(LotteryTest, ThePrizeListScalesWithTheLevelAndTheHeadlineDoesNot) {
  LotteryInfo t = Ticket(0, {1, 10, 100, 889});
  prefs_->SetInt("KEY_10", 3);
  lottery_->InitWithLotteryInfo(t);
  EXPECT_EQ(lottery_->_Text_PrizeList->GetText(), "1st - 20t\n2nd - 2t\n3rd - 200");
  EXPECT_EQ(lottery_->_Text_FirstPrize->GetText(), "Win Up To 10t");
}

TEST(PPHelperTest, KeysByTypeLetter) {
  const TempDir dir("pphelper");
  auto store = PreferenceStore::Open(dir / "prefs.db");
  PPHelper::setPP(*store, "s", "hello", "S");
  PPHelper::setPP(*store, "i", "-42", "I");
  PPHelper::setPP(*store, "f", "0.25", "F");
  PPHelper::setPP(*store, "x", "9", "Q");     // an unknown letter stores nothing
  {
    LogCapture log;
    PPHelper::setPP(*store, "bad", "nine", "I");  // an unreadable number stores 0, and says so
    EXPECT_EQ(log.Count("snapshot value of bad is not a number", LogLevel::Warning), 1) << log.Text();
  }
  EXPECT_EQ(PPHelper::getPP(*store, "s", "S"), "hello");
  EXPECT_EQ(PPHelper::getPP(*store, "i", "I"), "-42");
  EXPECT_EQ(PPHelper::getPP(*store, "f", "F"), "0.25");
  // Asks the store directly, since a read with an unknown letter gives empty text even for a key
  // that exists.
  EXPECT_FALSE(store->HasKey("x"));
  EXPECT_EQ(PPHelper::getPP(*store, "bad", "I"), "0");
  EXPECT_EQ(PPHelper::getPP(*store, "absent", "S"), "");
  EXPECT_EQ(PPHelper::getPP(*store, "absent", "I"), "0");
  EXPECT_EQ(PPHelper::getPP(*store, "absent", "F"), "0");
  EXPECT_EQ(PPHelper::getPP(*store, "s", "Q"), "");
  store.reset();
}

}  // namespace
