#include "app/OfferBook.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "core/GameManager.h"
#include "core/NumberText.h"
#include "persistence/Clock.h"
#include "platform/time/SimulatedClock.h"
#include "scratch/ScratchTestRoom.h"
#include "tabs/FriendInfo.h"
#include "tabs/ItemInfo.h"
#include "tabs/PartTimeInfo.h"

namespace {

std::string Shown(const std::vector<AutoPlayer::Offer>& offers) {
  std::string s;
  for (const AutoPlayer::Offer& o : offers) s += std::to_string(o.entry) + "@" + NumberText::Format(o.cost) + " ";
  return s.empty() ? "(none)" : s;
}

// A room with two tickets (the second opens with item 1 once the first is at its top), five
// items with one need each (the popularity and the class they wait for are never reached), and
// two jobs (the second waits for the first and for class 1, never reached), and a friend of two
// classes.
class OfferBookTest : public ScratchTestRoom {
protected:
  void SetUp() override {
    ScratchTestRoom::SetUp();
    ctx_.SetClock(&clock_);
    tickets_ = {ExampleTicket(0, 4), ExampleTicket(1, 4)};
    tickets_[1]._Int_RequireItemIndex = 1;
    items_.resize(6);
    for (int i = 0; i < 6; ++i) {
      items_[i]._Int_Index = i;
      items_[i]._Int_ObjectIndex = -1;
      items_[i]._Double_Cost = 50.0 * i;
      items_[i]._Int_CrystalCost = 1000;
    }
    items_[2]._Int_RequirementItem = 1;
    items_[2]._Int_CrystalCost = 5;
    items_[3]._Int_RequirePop = 10;
    items_[4]._Int_RequireSpoonIndex = 1;
    items_[5]._Int_RequirementLottery = 0;
    jobs_.resize(2);
    for (int j = 0; j < 2; ++j) {
      jobs_[j]._Int_Index = j;
      jobs_[j]._Double_BasicCost = 100.0 * (j + 1);
      jobs_[j]._Double_TotalWorkSec = 60.0;
      jobs_[j]._Int_MAXlevel = 3;
    }
    jobs_[1]._Int_RequirementIndex = 0;
    jobs_[1]._Int_RequireSpoonIndex = 1;
    friends_.resize(2);
    for (int f = 0; f < 2; ++f) {
      friends_[f]._Int_Index = f;
      friends_[f]._Int_Class = f;
      friends_[f]._Int_MaxLevel = 3;
      friends_[f]._Double_BaseMPS = 10.0 * (f + 1);  // buying costs 150 (300 the second class), a level 100
      friends_[f]._Double_CostPerMPS = 10.0;
    }
    Launch([this](Room&, GameManager& gm) {
      gm._Arr_ItemInfo = items_;
      gm._Arr_PartTimeInfo = jobs_;
      gm._Arr_FriendInfo = friends_;
    });
  }

  using Reader = void (OfferBook::*)(GameManager&, std::vector<AutoPlayer::Offer>&);
  // What each tab offers, as `book` reads it.
  std::string Offers(OfferBook& book) {
    std::string all;
    for (Reader read : {&OfferBook::ReadLottery, &OfferBook::ReadItems, &OfferBook::ReadPartTime, &OfferBook::ReadFriends}) {
      std::vector<AutoPlayer::Offer> offers;
      (book.*read)(*gm_, offers);
      all += Shown(offers) + "| ";
    }
    return all;
  }

  SimulatedClock clock_;
  std::vector<ItemInfo> items_;
  std::vector<PartTimeInfo> jobs_;
  std::vector<FriendInfo> friends_;
};

// The book the player keeps gives, after every kind of change, what a fresh read of the store
// gives. Each change alters what is on offer, so a book that kept a row past it would be seen.
TEST_F(OfferBookTest, AKeptBookAnswersAsAFreshReadAfterEveryChange) {
  PreferenceStore& store = *ctx_.Prefs();
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"money for the ticket and the first items", [&] { gm_->AddMoney(420); }},
      {"the ticket levelled in the store, as a restored save would",
       [&] { store.SetInt("KEY_10", 5); }},
      {"item 1 owned: item 2 opens", [&] { store.SetInt("KEY_21", 1); }},
      {"gems for item 2 once the money is spent", [&] {
         gm_->SubMoney(gm_->GetMoney() - 60);
         gm_->AddCrystal(5);
       }},
      {"money again", [&] { gm_->AddMoney(1000); }},
      {"job 0 taken on and started: its next level's price", [&] {
         store.SetInt("_KEY_40", 1);
         store.SetString("_KEY_50", NumberText::Format(Clock::TotalSecondOf(ctx_)));
       }},
      {"job 0's time runs out", [&] { clock_.Advance(60); }},
      {"job 0 collected", [&] { store.SetString("_KEY_50", "-1"); }},
      {"ticket 0 at its top: ticket 1 and item 5 open", [&] { store.SetInt("KEY_10", 20); }},
      {"the friend bought: its next level's price", [&] { store.SetInt("KEY_30", 1); }},
      {"the friend at its top: the next class", [&] { store.SetInt("KEY_30", 3); }},
      {"item 1 deleted from the store: item 2 closes again", [&] { store.DeleteKey("KEY_21"); }},
      {"the store emptied", [&] { store.DeleteAll(); }},
  };
  OfferBook kept;
  std::string before = Offers(kept);
  for (const auto& [change, apply] : changes) {
    SCOPED_TRACE(change);
    apply();
    OfferBook fresh(false);
    const std::string now = Offers(fresh);
    EXPECT_NE(now, before) << "the change should alter the offers";
    EXPECT_EQ(Offers(kept), now);
    // And again at the next glance, with nothing changed in between.
    EXPECT_EQ(Offers(kept), now);
    before = now;
  }
}

// The player's shelves read through a kept book; the plain readers are a fresh one.
TEST_F(OfferBookTest, TheShelvesOfThePlayerAnswerAsThePlainReaders) {
  gm_->AddMoney(1000);
  std::vector<AutoPlayer::Shelf> shelves = AutoPlayer::KnownShelves();
  const auto read = [&](const std::function<void(GameManager&, std::vector<AutoPlayer::Offer>&)>& reader) {
    std::vector<AutoPlayer::Offer> offers;
    reader(*gm_, offers);
    return Shown(offers);
  };
  const auto shelfOf = [&](int tab) -> AutoPlayer::Shelf& {
    for (AutoPlayer::Shelf& s : shelves)
      if (s.tab == tab) return s;
    ADD_FAILURE() << "no shelf for tab " << tab;
    return shelves.front();
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(read(shelfOf(TapView::_INDEX_LOTTERY).read), read(&AutoPlayer::ReadLotteryOffers));
    EXPECT_EQ(read(shelfOf(TapView::_INDEX_ITEMSTORE).read), read(&AutoPlayer::ReadItemOffers));
    EXPECT_EQ(read(shelfOf(TapView::_INDEX_PARTTIME).read), read(&AutoPlayer::ReadPartTimeOffers));
    EXPECT_EQ(read(shelfOf(TapView::_INDEX_FRIEND).read),
              read([](GameManager& gm, std::vector<AutoPlayer::Offer>& o) { AutoPlayer::ReadFriendOffers(gm, o); }));
    // Bought through the game between two glances.
    gm_->SaveLotteryLevel(0, 7);
    gm_->SaveItem(1, true);
    gm_->SavePartTimeLevel(0, 2);
    gm_->SaveFriendLevel(0, 1);
  }
}

}  // namespace
