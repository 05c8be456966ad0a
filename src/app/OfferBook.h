#pragma once

#include <cstdint>
#include <vector>

#include "app/AutoPlayer.h"

class GameManager;
class PreferenceStore;

// What the lottery, item and part-time tabs sell, kept between the autoplayer's glances.
//
// The player glances at the panel several times a second, and reading every ticket's level,
// every item and every job from the store each time was most of what a glance cost. What a tab
// could sell, and at what price, changes only when a level, an item, a job's start, the class
// or the popularity does (or the room); the wallet and the clock change all the time. So the book keeps each
// tab's rows with their prices, read once per change of what they depend on, and each glance
// only holds them against the money, the gems and the time. The answers are the same as reading
// afresh, at every glance, in the same order: the plain readers of AutoPlayer are a book that
// keeps nothing.
class OfferBook {
public:
  using Offer = AutoPlayer::Offer;

  // `keep`: remember what was read while it holds; false reads afresh every time.
  explicit OfferBook(bool keep = true) : keep_(keep) {}

  // The tickets that can be bought or levelled now: open to the player, below their top level
  // and within the wallet.
  void ReadLottery(GameManager& gm, std::vector<Offer>& offers);
  // The items the player can buy now, by money when the wallet covers the price (offered at
  // that price), else by gems when there are enough (offered at no money). Entry e shows item
  // e + 1.
  void ReadItems(GameManager& gm, std::vector<Offer>& offers);
  // A finished job to collect (at no cost), else one open to the player that can be bought or
  // levelled within the wallet.
  void ReadPartTime(GameManager& gm, std::vector<Offer>& offers);
  // The friend types whose row offers a purchase, a level or a class-up within the wallet, as
  // AutoPlayer::ReadFriendOffers reads them.
  void ReadFriends(GameManager& gm, std::vector<Offer>& offers);

private:
  // A condition read from the store only once a row gets that far, as a fresh read would.
  enum class Lazy : int8_t { Unread, No, Yes };
  struct Ticket {
    int index;
    double cost;
    Lazy unlocked;
  };
  struct Item {
    int index;
    double cost;
    int gems;
    Lazy needsMet;
  };
  struct Job {
    int index;
    int level;
    double start;  // when the running job began; below 0 when none runs
    double work;   // its length at this level
    double cost;
    bool belowTop;
    Lazy open;
  };

  // Forgets what was read when anything it depends on may have changed since.
  void Check(GameManager& gm);

  bool keep_;
  bool lotteryRead_ = false;
  bool itemsRead_ = false;
  bool jobsRead_ = false;
  bool friendsRead_ = false;
  std::vector<Ticket> tickets_;
  std::vector<Item> items_;
  std::vector<Job> jobs_;
  std::vector<Offer> friends_;  // what a wallet without end would be offered

  // What the rows were read under.
  const GameManager* gm_ = nullptr;
  uint64_t room_ = 0;  // Room::Serial(), unique in the run: a new launch is a new room
  const PreferenceStore* store_ = nullptr;
  const uint64_t* changes_ = nullptr;  // writes to the levels, items and jobs in the store
  uint64_t seenChanges_ = 0;
  int spoon_ = 0;
  int pop_ = 0;
  int scene_ = 0;
};
