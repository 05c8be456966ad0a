#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/GameRecords.h"
#include "core/Lottery.h"
#include "core/RoomTuning.h"
#include "rooms/FriendsBuilder.h"
#include "tabs/Cell_Friend.h"
#include "tabs/Cell_Lottery.h"
#include "tabs/Friend.h"

// How long the shipped economy takes for a steady player: six taps a second on the best ticket,
// every finished job collected at once, and after each second the cheapest affordable upgrade
// bought, again and again, until nothing more is affordable. Incomes are expected values; fever,
// buffs, the lucky cat and task rewards are left out, so a real session runs somewhat faster.
namespace {

constexpr double kTapsPerSecond = 6.0;
constexpr double kHour = 3600.0;

std::filesystem::path ShippedData() { return std::filesystem::path(SG_SOURCE_DIR) / "data"; }

class SteadyPlayer {
public:
  // `lotteryOnly`: the player buys tickets and nothing else, as before the other tabs have rows.
  explicit SteadyPlayer(const GameRecords& g, double tapsPerSecond = kTapsPerSecond, bool lotteryOnly = false)
      : g_(g),
        taxRate_(RoomTuning::Load(ShippedData(), 0)._Int_TaxRate),
        taps_(tapsPerSecond),
        lotteryOnly_(lotteryOnly),
        ticketLevel_(g._Arr_LotteryInfo.size(), 0),
        friendLevel_(g._Arr_FriendInfo.size(), 0),
        jobLevel_(g._Arr_PartTimeInfo.size(), 0),
        jobStart_(g._Arr_PartTimeInfo.size(), -1.0),
        owned_(g._Arr_ItemInfo.size(), false) {
    ticketLevel_[0] = 1;
    owned_[0] = true;
    for (const FriendInfo& f : g_._Arr_FriendInfo) {
      if (static_cast<size_t>(f._Int_Type) >= byType_.size()) byType_.resize(static_cast<size_t>(f._Int_Type) + 1);
      auto& row = byType_[static_cast<size_t>(f._Int_Type)];
      if (static_cast<size_t>(f._Int_Class) >= row.size()) row.resize(static_cast<size_t>(f._Int_Class) + 1, nullptr);
      row[static_cast<size_t>(f._Int_Class)] = &f;
    }
  }

  // Plays until item `goal` is owned or `limit` seconds have passed; the time it was bought.
  double PlayUntil(int goal, double limit) {
    while (!owned_[static_cast<size_t>(goal)] && now_ < limit) Step();
    return owned_[static_cast<size_t>(goal)] ? bought_[goal] : std::numeric_limits<double>::infinity();
  }

  // Plays until `limit` seconds; the longest the player waited with nothing to buy, counting
  // the wait from the last purchase to `limit`.
  double LongestWaitWithin(double limit) {
    while (now_ < limit) Step();
    return std::max(longestWait_, limit - lastBuy_);
  }
  int CurrentTicket() const { return current_; }
  // Money a second the ticket in play and the friends bring in now.
  double TicketRate() const { return taps_ / (Ticket(current_)._Int_MAXHP + 1) * PaidPerTicket(current_); }
  double FriendsRate() const {
    double total = 0.0;
    for (const std::vector<const FriendInfo*>& row : byType_) {
      const FriendInfo* shown = nullptr;
      for (const FriendInfo* f : row)
        if (friendLevel_[static_cast<size_t>(f->_Int_Index)] > 0) shown = f;
      if (shown)
        total += ::Friend::ExpectedIncomePerSecond(*shown, friendLevel_[static_cast<size_t>(shown->_Int_Index)], mood_,
                                                   FriendsBuilder::kPayoutSeconds);
    }
    return total;
  }
  // Plays on to `limit` seconds, a second at a time, calling `look` after each.
  template <class Look>
  void PlayWatching(double limit, Look&& look) {
    while (now_ < limit) {
      Step();
      look(now_);
    }
  }
  int Spoon() const { return spoon_; }

private:
  const LotteryInfo& Ticket(int i) const { return g_._Arr_LotteryInfo[static_cast<size_t>(i)]; }
  const ItemInfo& Item(int i) const { return g_._Arr_ItemInfo[static_cast<size_t>(i)]; }
  const FriendInfo& Friend(int i) const { return g_._Arr_FriendInfo[static_cast<size_t>(i)]; }

  // Money one ticket pays on average after tax, with the draw's Luk boost of the winning
  // grades: the game's own odds and payout, weighted by the chance of each grade.
  double PaidPerTicket(int i) const {
    const LotteryInfo& t = Ticket(i);
    Lottery::EffectiveWeights(t._Arr_probabilty, luk_, weight_);
    double total = 0.0;
    for (const int w : weight_) total += w;
    double paid = 0.0;
    for (size_t grade = 0; grade < weight_.size(); ++grade) {
      const int g = static_cast<int>(grade);
      const double prize = t.GetFirstPrizeWithLevel(g, ticketLevel_[static_cast<size_t>(i)]);
      paid += GameManager::TaxedPayout(prize, g, taxRate_, int_, false) * weight_[grade] / total;
    }
    return paid;
  }

  bool ItemBuyable(int i) const {
    const ItemInfo& it = Item(i);
    if (i == 46) {
      const int t = it._Int_RequirementLottery;
      if (ticketLevel_[static_cast<size_t>(t)] < Ticket(t)._Int_MAXLevel) return false;
      for (int k = 1; k <= 45; ++k)
        if (!owned_[static_cast<size_t>(k)]) return false;
      for (int k = 12; k <= 15; ++k)
        if (friendLevel_[static_cast<size_t>(k)] < Friend(k)._Int_MaxLevel) return false;
      return true;
    }
    if (it._Int_RequirementItem >= 0 && !owned_[static_cast<size_t>(it._Int_RequirementItem)]) return false;
    if (it._Int_RequirementLottery >= 0 && ticketLevel_[static_cast<size_t>(it._Int_RequirementLottery)] <
                                               Ticket(it._Int_RequirementLottery)._Int_MAXLevel)
      return false;
    if (it._Int_RequirePop > 0 && pop_ < it._Int_RequirePop) return false;
    return spoon_ >= it._Int_RequireSpoonIndex;
  }

  bool TicketOpen(int i) const {
    return Cell_Lottery::GetIsUnlocked(
        g_._Arr_LotteryInfo, i, [this](int k) { return ticketLevel_[static_cast<size_t>(k)]; },
        [this](int item) { return static_cast<bool>(owned_[static_cast<size_t>(item)]); });
  }

  // The friend record a type's row offers next (buy, level or class up) and its price, by the
  // row's own rule; -1 when it offers nothing the player may buy.
  int FriendOffer(const std::vector<const FriendInfo*>& row, double& price) const {
    const FriendInfo* record = nullptr;
    const Cell_Friend::Action a = Cell_Friend::PendingAction(
        row, [this](int index) { return friendLevel_[static_cast<size_t>(index)]; }, spoon_, price, record);
    if (a == Cell_Friend::Action::Buy || a == Cell_Friend::Action::Upgrade) return record->_Int_Index;
    if (a == Cell_Friend::Action::ClassUp && spoon_ >= record->_Int_RequirementSpoonIndex) return record->_Int_Index;
    return -1;
  }

  struct Offer {
    double cost;
    int kind;  // 0 ticket, 1 friend, 2 job, 3 item
    int index;
  };

  bool CheapestAffordable(Offer& best) const {
    bool found = false;
    auto consider = [&](double cost, int kind, int index) {
      if (cost <= money_ && (!found || cost < best.cost)) {
        best = {cost, kind, index};
        found = true;
      }
    };
    for (int i = 0; i < static_cast<int>(ticketLevel_.size()); ++i)
      if (ticketLevel_[static_cast<size_t>(i)] < Ticket(i)._Int_MAXLevel && TicketOpen(i))
        consider(Ticket(i).GetCostWithLevel(ticketLevel_[static_cast<size_t>(i)]), 0, i);
    if (lotteryOnly_) return found;
    for (const std::vector<const FriendInfo*>& row : byType_) {
      double price = 0.0;
      const int f = FriendOffer(row, price);
      if (f >= 0) consider(price, 1, f);
    }
    for (int j = 0; j < static_cast<int>(jobLevel_.size()); ++j) {
      const PartTimeInfo& p = g_._Arr_PartTimeInfo[static_cast<size_t>(j)];
      const bool open =
          j == 0 || (p._Int_RequirementIndex >= 0 && jobLevel_[static_cast<size_t>(p._Int_RequirementIndex)] > 0 &&
                     spoon_ >= p._Int_RequireSpoonIndex);
      if (open && jobLevel_[static_cast<size_t>(j)] < p._Int_MAXlevel)
        consider(p.GetCostWithLevel(jobLevel_[static_cast<size_t>(j)]), 2, j);
    }
    for (int i = 1; i < static_cast<int>(owned_.size()); ++i)
      if (!owned_[static_cast<size_t>(i)] && ItemBuyable(i)) consider(Item(i)._Double_Cost, 3, i);
    return found;
  }

  void Buy(const Offer& o) {
    money_ -= o.cost;
    longestWait_ = std::max(longestWait_, now_ - lastBuy_);
    lastBuy_ = now_;
    const size_t i = static_cast<size_t>(o.index);
    switch (o.kind) {
      case 0:
        ++ticketLevel_[i];
        current_ = o.index;
        break;
      case 1:
        ++friendLevel_[i];
        break;
      case 2:
        if (jobLevel_[i]++ == 0) jobStart_[i] = now_;
        break;
      default:
        owned_[i] = true;
        bought_[o.index] = now_;
        luk_ += Item(o.index)._Int_Luk;
        int_ += Item(o.index)._Int_Int;
        mood_ += Item(o.index)._Int_Mood;
        pop_ += Item(o.index)._Int_Pop;
        if (Item(o.index)._Int_SpoonIndex > 0) spoon_ = Item(o.index)._Int_SpoonIndex;
        // The room 1 key hands out ticket 28, which then becomes the ticket played.
        if (o.index == 46 && ticketLevel_.size() > 28 && ticketLevel_[28] <= 0) {
          ticketLevel_[28] = 1;
          current_ = 28;
        }
    }
  }

  void Step() {
    now_ += 1.0;
    const LotteryInfo& t = Ticket(current_);
    money_ += taps_ / (t._Int_MAXHP + 1) * PaidPerTicket(current_);
    // Each actor shows the highest class owned and earns at that record's level, cycle by
    // cycle, payout animation included.
    money_ += FriendsRate();
    for (size_t j = 0; j < jobLevel_.size(); ++j) {
      const PartTimeInfo& p = g_._Arr_PartTimeInfo[j];
      if (jobLevel_[j] > 0 && now_ - jobStart_[j] >= p.GetTotalWorkSecWithLevel(jobLevel_[j])) {
        money_ += p.GetRewardWithMPS(t.GetMPS(ticketLevel_[static_cast<size_t>(current_)]));
        jobStart_[j] = now_;
      }
    }
    Offer o{};
    while (CheapestAffordable(o)) Buy(o);
  }

  const GameRecords& g_;
  int taxRate_;  // the first room's; the content rules keep every room at the same rate
  double taps_;
  bool lotteryOnly_;
  std::vector<int> ticketLevel_;
  std::vector<int> friendLevel_;
  std::vector<int> jobLevel_;
  std::vector<double> jobStart_;
  std::vector<bool> owned_;
  std::vector<std::vector<const FriendInfo*>> byType_;  // friend records by type, then class
  std::map<int, double> bought_;
  double money_ = 0.0;
  double now_ = 0.0;
  double lastBuy_ = 0.0;
  double longestWait_ = 0.0;
  int current_ = 0;
  int luk_ = 0, int_ = 0, mood_ = 0, pop_ = 0, spoon_ = 0;
  mutable std::vector<int> weight_;  // scratch for the odds of the ticket in play
};

GameRecords Shipped() { return GameRecords::Load(ShippedData()); }

TEST(ContentEconomy, ASteadyPlayerOpensTheSecondRoomAfterTwoToFourHours) {
  const GameRecords g = Shipped();
  SteadyPlayer player(g);
  const double roomOne = player.PlayUntil(46, 8 * kHour);
  RecordProperty("hours_to_room_1", std::to_string(roomOne / kHour));
  EXPECT_GE(roomOne, 2 * kHour);
  EXPECT_LE(roomOne, 4 * kHour);
}

TEST(ContentEconomy, TheThirdRoomOpensAFewHoursLater) {
  const GameRecords g = Shipped();
  SteadyPlayer player(g);
  const double roomOne = player.PlayUntil(46, 8 * kHour);
  const double roomTwo = player.PlayUntil(57, 16 * kHour);
  RecordProperty("hours_to_room_2", std::to_string(roomTwo / kHour));
  // Room 1 is the long middle of the first week: about six and a half hours of steady play.
  // (Short sessions get there sooner: each return's offer pays for more than the session before.)
  EXPECT_GE(roomTwo - roomOne, 1 * kHour);
  EXPECT_LE(roomTwo - roomOne, 8 * kHour);
  // And the last room can be finished too, in about forty hours of it.
  EXPECT_LT(player.PlayUntil(static_cast<int>(g._Arr_ItemInfo.size()) - 1, 48 * kHour), 48 * kHour);
}

// Before the item store, the friends and the jobs have rows, tickets are all a new player can
// buy, and only item 0 is owned: the tickets of the first hour must need nothing more, and each
// next level or ticket must come within a minute. At six taps a second the fever gauge stays
// up, and a tap in fever takes two hit points, so the player scratches like one tapping twelve
// times a second; a player who lets the gauge drop plays like six.
TEST(ContentEconomy, TheLotteryTabAloneCarriesTheFirstHour) {
  const GameRecords g = Shipped();
  for (const double taps : {kTapsPerSecond, 2 * kTapsPerSecond}) {
    SteadyPlayer player(g, taps, true);
    EXPECT_LT(player.LongestWaitWithin(kHour), 60.0) << taps << " scratches a second";
    EXPECT_GT(player.CurrentTicket(), 10) << taps << " scratches a second";
  }
}

TEST(ContentEconomy, EveryNewTicketPaysMoreThanTheLastOneAtItsTop) {
  const GameRecords g = Shipped();
  for (size_t i = 1; i < g._Arr_LotteryInfo.size(); ++i) {
    const LotteryInfo& before = g._Arr_LotteryInfo[i - 1];
    EXPECT_GT(g._Arr_LotteryInfo[i].GetMPS(1), before.GetMPS(before._Int_MAXLevel)) << "ticket " << i;
  }
}

// Friends earn on their own: early on they overtake the ticket for a while, and each class tier
// brings a class of friends that counts again next to the tickets of its time.
TEST(ContentEconomy, FriendsOvertakeTheTicketWithinTheFirstHour) {
  const GameRecords g = Shipped();
  SteadyPlayer player(g);
  double first = -1.0;
  player.PlayWatching(kHour, [&](double now) {
    if (first < 0.0 && player.FriendsRate() > player.TicketRate()) first = now;
  });
  RecordProperty("minutes_until_friends_overtake", std::to_string(first / 60.0));
  EXPECT_GT(first, 0.0) << "the friends never earned more than the ticket in the first hour";
}

TEST(ContentEconomy, ClassUpsKeepFriendsInTheGameNextToTheTickets) {
  const GameRecords g = Shipped();
  SteadyPlayer player(g);
  // The best share of the income the friends reach while the player holds each class tier.
  std::map<int, double> best;
  player.PlayWatching(11 * kHour, [&](double) {
    const double f = player.FriendsRate();
    const double share = f / (f + player.TicketRate());
    double& b = best[player.Spoon()];
    b = std::max(b, share);
  });
  for (const auto& [spoon, share] : best) RecordProperty("friend_share_at_spoon_" + std::to_string(spoon), std::to_string(share));
  // The tiers that open a class of friends (2, 4 and 5, and 6 and 7 with the later rooms' keys)
  // and the first one.
  for (const int spoon : {0, 2, 4, 5, 6, 7}) {
    ASSERT_TRUE(best.count(spoon)) << "the player never held class tier " << spoon;
    EXPECT_GE(best[spoon], 0.25) << "friends never earned a quarter of the income at class tier " << spoon;
  }
}

}  // namespace
