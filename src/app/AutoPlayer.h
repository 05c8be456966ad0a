#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Vec2.h"
#include "platform/ui/UiInput.h"

class Application;
class Button;
class Cell;
class Engine;
class GameManager;
class GameObject;
class Room;
class Tap;
class TapView;

// A steady player for the headless runner: taps the scratch button at a fixed rate and, as soon
// as anything in the upgrade panel is affordable, buys the cheapest thing on offer; it catches
// the lucky cat when it sees it and takes the video its pop-up offers. It plays only
// through the screen, as a person would: every action is a tap or a turn of the mouse wheel at a
// point found by hit-testing, on the controls the player sees (tab buttons, lists, buy buttons).
// To decide, it may read the state behind the screen (prices, levels, the wallet). Once a
// simulated minute it prints one line: time, money, income per second over that minute, the
// ticket in play and its level, how many upgrades it bought in that minute (0 means it found
// nothing it could pay for), the money per second of the ticket and of the friends, and the jobs
// it collected in that minute with what they paid per second.
//
// Each tab it knows is a shelf: a reader that lists what that tab sells now, and the buy button
// of a row. A glance at the panel gathers the offers of every shelf, picks the cheapest (the
// earlier tab, then the earlier row, on a tie), then opens that tab, scrolls to the row and taps
// its button, one step per frame. The lottery, part-time, friend and item tabs have shelves; a
// new tab joins by adding its own to KnownShelves(). An item's buy button opens the purchase
// pop-up, which the next glance answers before anything else. A finished job is an offer that costs
// nothing, so it is collected before anything is bought; so is a move up the room list to a room
// the player has opened. The celebrations that follow a purchase take every tap while they play:
// the player waits them out, and follows the game into each new room, saying when it came. The
// tutorial's pages are turned as they come, and a completed task's reward is claimed before any shopping.
//
// What the screen offers outside the panel (the offline income on return, a pop-up waiting for
// an answer) is a chore: the control it wants tapped now, or none. Chores come before shopping,
// one tap a glance; a feature with such a control joins by adding its chore to KnownChores().
class AutoPlayer {
public:
  static constexpr double kDefaultTapsPerSecond = 6.0;

  // One thing the player could buy now.
  struct Offer {
    int entry = 0;       // the row's entry in its tab's list
    double cost = 0.0;   // what it takes from the wallet
    int shelf = -1;      // which shelf offered it; filled in by the gathering
  };
  // How the player shops in one kind of tab.
  struct Shelf {
    int tab = 0;
    // Adds every row of this tab that the player can buy now, with its price.
    std::function<void(GameManager&, std::vector<Offer>&)> read;
    // The buy button of a pooled row of this tab, or null when it has none.
    std::function<Button*(Cell&)> buyButton;
  };
  // The shelves of the tabs that have rows today.
  static std::vector<Shelf> KnownShelves();
  // Something on the screen, outside the panel, that the player answers when it shows.
  struct Chore {
    const char* name;
    // The control to tap now, or null when this chore has nothing to do.
    std::function<const GameObject*(Room&)> control;
  };
  // The chores of the features that have them today.
  static std::vector<Chore> KnownChores();
  // The offline income: its button on return, then "take it as it is" in its pop-up.
  static const GameObject* OfflineOfferControl(Room& room);

  // What a minute's line says, for whoever keeps a record of the run beside the printout.
  struct Minute {
    double seconds = 0.0;    // into this Play
    double money = 0.0;
    double perSecond = 0.0;  // money plus spending gained over the minute, a second
    int upgrades = 0;
    int jobsCollected = 0;
  };
  using MinuteObserver = std::function<void(Room&, GameManager&, const Minute&)>;
  void ObserveMinutes(MinuteObserver observer) { observer_ = std::move(observer); }
  // The readers below read the store afresh at each call; the shelves of KnownShelves() give
  // the same answers from what they kept since the last change (see OfferBook).
  // The tickets that can be bought or levelled now: open to the player, below their top level
  // and within the wallet.
  static void ReadLotteryOffers(GameManager& gm, std::vector<Offer>& offers);
  // The friend types whose row offers a purchase, a level or a class-up the player can pay for
  // now (entry = friend type, the row that shows it).
  static void ReadFriendOffers(GameManager& gm, std::vector<Offer>& offers);
  // The same for a wallet holding `money`.
  static void ReadFriendOffers(GameManager& gm, double money, std::vector<Offer>& offers);
  // The items of the store the player can buy now, by money when the wallet covers the price
  // (offered at that price), else by gems when there are enough (offered at no money). Entry e
  // shows item e + 1.
  static void ReadItemOffers(GameManager& gm, std::vector<Offer>& offers);
  // The part-time jobs: a finished one to collect (at no cost), else one open to the player
  // that can be bought or levelled within the wallet.
  static void ReadPartTimeOffers(GameManager& gm, std::vector<Offer>& offers);
  // The room list: the highest room above this one whose key the player owns (at no cost).
  static void ReadRoomOffers(GameManager& gm, std::vector<Offer>& offers);

  // `app` answers the running game (null once it has quit); `runFrames` runs frames as the
  // scenario runner does, clock and all.
  AutoPlayer(std::function<Application*()> app, std::function<void(long long)> runFrames, std::ostream& out);
  // The same over any engine, shopping with `shelves`.
  AutoPlayer(std::function<Engine*()> engine, std::function<void(long long)> runFrames, std::ostream& out,
             std::vector<Shelf> shelves);
  ~AutoPlayer();
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  // Plays `seconds` of game time; false with the reason in `error` when the game quits or the
  // room lacks what the player needs.
  bool Play(double seconds, double tapsPerSecond, std::string& error);

private:
  // Looks at the panel and acts at most once toward the best offer: opens its tab, scrolls its
  // list or taps its buy button. True when it did something.
  bool Shop(Room& room);
  // The day's rewards, one tap at a time: the gift box on the daily notice, then the gift's
  // video; the prize wheel's free spin, or its video once that opens the spin again, and the
  // panel closed once the wheel has nothing more to give. True when it tapped something.
  bool TendDailyRewards(Room& room);
  // Turns the tutorial's pages and claims a completed task, each with a tap on its button;
  // true when it tapped (the shopping waits for the next glance).
  bool Attend(Room& room);
  // Taps the control of the first chore that has something to do. True when it tapped.
  bool DoChores(Room& room);
  // While the item purchase pop-up waits for an answer, taps its money button, else its gem
  // button, else closes it. True when the pop-up was open.
  bool AnswerPurchase(const TapView& view);
  // Takes the free-coin video once its cool-down is over: opens the free-coin face, asks for
  // the video once, and closes the face when it pays nothing (no network, no video ready).
  // True while it is busy with that.
  bool TakeFreeCoins(Room& room, long long frame);
  // While a notice is open, taps its OK. True when it was open.
  bool CloseNotice(Room& room);
  // The lucky cat: tapped as soon as it is out in the open; its pop-up answered with the video
  // when one plays, else the plain reward. True when it did something (or waits for the video).
  bool LookAfterLuckyCat(Room& room);
  // The pooled cell laid out for `entry` in `list`, or null when the entry is not laid out.
  static Cell* CellShowing(const Tap& list, int entry);
  // Turns the wheel over `list` toward `entry`; false when the list cannot move that way.
  bool ScrollToward(const Tap& list, const Cell* cell, int entry);
  // A point on `obj` that a tap would reach it at (its own control, not something above it),
  // or none when it is covered everywhere the player would look.
  std::optional<Vec2> Reachable(const GameObject& obj);
  void TapAt(Vec2 point);
  void TapScratch(Room& room);
  void PrintMinute(Room& room, double gameSeconds);
  // Keeps the worth the lines count from in step with the room's game manager.
  void FollowWorth(const GameManager& gm);
  // Prints a line when the game has moved to another room since the last frame.
  void NoteRoom(long long frame);

  std::function<Engine*()> engine_;
  std::function<void(long long)> runFrames_;
  std::ostream& out_;
  std::vector<Shelf> shelves_;
  std::vector<Chore> chores_ = KnownChores();
  MinuteObserver observer_;
  // Hit-testing only, not one of the engine's hooks. It lives for one frame at a time: a frame
  // may end the game, and the engine with it.
  std::optional<UiInput> probe_;
  std::vector<Offer> offers_;
  std::optional<Vec2> scratchPoint_;
  bool freeCoinAsked_ = false;       // the video was asked for in the face now open
  long long nextFreeCoinFrame_ = 0;  // a face that paid nothing is not opened again before this
  bool catVideoAsked_ = false;  // for the lucky-cat pop-up now open
  double lastWorth_ = 0.0;    // money plus everything spent, at the last line
  // The worth as the room's started game manager counts it, and that room: each room counts
  // what was held before it from the store when it starts, so a room's first count is not earned.
  double worthNow_ = 0.0;
  int worthRoom_ = -1;
  double lastSeconds_ = 0.0;  // into the run, at the last line
  int bought_ = 0;            // upgrades tapped since the last line
  int collected_ = 0;         // finished jobs collected since the last line
  int claimed_ = 0;           // task rewards claimed since the last line
  double jobsEarned_ = 0.0;   // what they paid
  int room_ = -1;             // the room seen last, -1 before the first
};
