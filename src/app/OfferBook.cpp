#include "app/OfferBook.h"

#include <limits>

#include "core/GameManager.h"
#include "core/LotteryInfo.h"
#include "core/PrefKeys.h"
#include "persistence/Clock.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Room.h"
#include "platform/store/PreferenceStore.h"
#include "tabs/Cell_Item.h"
#include "tabs/Cell_Lottery.h"
#include "tabs/ItemInfo.h"
#include "tabs/PartTimeInfo.h"

void OfferBook::Check(GameManager& gm) {
  if (!keep_) {
    lotteryRead_ = itemsRead_ = jobsRead_ = friendsRead_ = false;
    return;
  }
  const PreferenceStore* store = gm.Context().Prefs();
  const uint64_t room = gm.GetRoom().Serial();
  // Another room or launch first: the count watched belongs to the store of the old one, which
  // may be gone (a new launch always builds a room of a new serial).
  if (&gm != gm_ || room != room_ || store != store_) {
    gm_ = &gm;
    room_ = room;
    store_ = store;
    // Every key the rows are read from: ticket levels, items (the tickets' and items' needs
    // too), friend levels (the room key's needs), job levels and starts.
    changes_ = gm.Context().Prefs()->WatchKeys({std::string(PrefKeys::LotteryLevelPrefix),
                                                std::string(PrefKeys::ItemPrefix),
                                                std::string(PrefKeys::FriendLevelPrefix),
                                                std::string(PrefKeys::PartTimeLevelPrefix),
                                                std::string(PrefKeys::PartTimeStartPrefix)});
    lotteryRead_ = itemsRead_ = jobsRead_ = friendsRead_ = false;
  }
  if (*changes_ != seenChanges_ || gm.GetSpoonIndex() != spoon_ || gm.GetPop() != pop_ || gm._Int_SceneNum != scene_) {
    seenChanges_ = *changes_;
    spoon_ = gm.GetSpoonIndex();
    pop_ = gm.GetPop();
    scene_ = gm._Int_SceneNum;
    lotteryRead_ = itemsRead_ = jobsRead_ = friendsRead_ = false;
  }
}

void OfferBook::ReadLottery(GameManager& gm, std::vector<Offer>& offers) {
  Check(gm);
  if (!lotteryRead_) {
    tickets_.clear();
    const int count = static_cast<int>(gm._Arr_LotteryInfo.size());
    for (int i = 0; i < count; ++i) {
      const LotteryInfo& ticket = gm._Arr_LotteryInfo[static_cast<size_t>(i)];
      const int level = gm.LoadLotteryLevel(i);
      if (level < ticket._Int_MAXLevel) tickets_.push_back({i, ticket.GetCostWithLevel(level), Lazy::Unread});
    }
    lotteryRead_ = true;
  }
  const double money = gm.GetMoney();
  for (Ticket& t : tickets_) {
    // The price first: most tickets are out of reach, and whether one is open takes reading
    // the levels and items it waits for.
    if (t.cost > money) continue;
    if (t.unlocked == Lazy::Unread) t.unlocked = Cell_Lottery::GetIsUnlocked(gm, t.index) ? Lazy::Yes : Lazy::No;
    if (t.unlocked == Lazy::Yes) offers.push_back({t.index, t.cost});
  }
}

void OfferBook::ReadItems(GameManager& gm, std::vector<Offer>& offers) {
  Check(gm);
  if (!itemsRead_) {
    items_.clear();
    const int count = static_cast<int>(gm._Arr_ItemInfo.size());
    // Item 0 is the outfit the player starts in and is never sold.
    for (int i = 1; i < count; ++i) {
      const ItemInfo& item = gm._Arr_ItemInfo[static_cast<size_t>(i)];
      if (!gm.LoadItem(i)) items_.push_back({i, item._Double_Cost, item._Int_CrystalCost, Lazy::Unread});
    }
    itemsRead_ = true;
  }
  const double money = gm.GetMoney();
  const int gems = gm.GetCrystal();
  for (Item& item : items_) {
    const bool byMoney = item.cost <= money;
    if (!byMoney && gems < item.gems) continue;
    if (item.needsMet == Lazy::Unread)
      item.needsMet = Cell_Item::MeetsNeeds(gm, gm._Arr_ItemInfo[static_cast<size_t>(item.index)]) ? Lazy::Yes : Lazy::No;
    if (item.needsMet == Lazy::Yes) offers.push_back({item.index - 1, byMoney ? item.cost : 0.0});
  }
}

void OfferBook::ReadPartTime(GameManager& gm, std::vector<Offer>& offers) {
  Check(gm);
  if (!jobsRead_) {
    jobs_.clear();
    const int count = static_cast<int>(gm._Arr_PartTimeInfo.size());
    for (int i = 0; i < count; ++i) {
      const PartTimeInfo& job = gm._Arr_PartTimeInfo[static_cast<size_t>(i)];
      const int level = gm.LoadPartTimeLevel(i);
      jobs_.push_back({i, level, gm.LoadParttimeStartDate(i), job.GetTotalWorkSecWithLevel(level),
                       job.GetCostWithLevel(level), level < job._Int_MAXlevel, Lazy::Unread});
    }
    jobsRead_ = true;
  }
  const double money = gm.GetMoney();
  const double now = Clock::TotalSecondOf(gm.Context());
  for (Job& j : jobs_) {
    // Finished by the row's own rule: the level's shorter time has passed.
    if (j.level > 0 && j.start >= 0.0 && now - j.start >= j.work) {
      offers.push_back({j.index, 0.0});
      continue;
    }
    if (j.open == Lazy::Unread) {
      const PartTimeInfo& job = gm._Arr_PartTimeInfo[static_cast<size_t>(j.index)];
      const bool open = j.index == 0 || (gm.LoadPartTimeLevel(job._Int_RequirementIndex) > 0 &&
                                         gm.GetSpoonIndex() >= job._Int_RequireSpoonIndex);
      j.open = open ? Lazy::Yes : Lazy::No;
    }
    if (j.open == Lazy::No || !j.belowTop) continue;
    if (j.cost <= money) offers.push_back({j.index, j.cost});
  }
}

void OfferBook::ReadFriends(GameManager& gm, std::vector<Offer>& offers) {
  Check(gm);
  if (!friendsRead_) {
    friends_.clear();
    // The wallet enters the rule only as the price it must cover, so a wallet without end
    // gives every row on offer with its price.
    AutoPlayer::ReadFriendOffers(gm, std::numeric_limits<double>::infinity(), friends_);
    friendsRead_ = true;
  }
  const double money = gm.GetMoney();
  for (const Offer& f : friends_)
    if (f.cost <= money) offers.push_back({f.entry, f.cost});
}
