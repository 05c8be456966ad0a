#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Vec2.h"
#include "platform/ui/UiInput.h"

class Application;
class GameObject;
class Room;

// A steady player for the headless runner: taps the scratch button at a fixed rate and, as soon
// as it sees an upgrade it can pay for, buys the cheapest one. It plays only through the screen,
// as a person would: every action is a tap at a point found by hit-testing, on the controls the
// player sees (tab buttons, upgrade buttons). To decide, it may read what the screen shows and
// the state behind it (prices, alerts, the wallet). Once a simulated minute it prints one line:
// time, money, income per second over that minute, the ticket in play and its level, and how
// many upgrades it bought in that minute (0 means it found nothing it could pay for).
//
// Each tab it knows is a shelf: a way to list the rows of that tab that can be bought now. Only
// the lottery tab has one so far; the other tabs' shelves join with their rows.
class AutoPlayer {
public:
  static constexpr double kDefaultTapsPerSecond = 6.0;

  // `app` answers the running game (null once it has quit); `runFrames` runs frames as the
  // scenario runner does, clock and all.
  AutoPlayer(std::function<Application*()> app, std::function<void(long long)> runFrames, std::ostream& out);
  ~AutoPlayer();
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  // Plays `seconds` of game time; false with the reason in `error` when the game quits or the
  // room lacks what the player needs.
  bool Play(double seconds, double tapsPerSecond, std::string& error);

private:
  // One row the player could buy now: where its button is and what it costs.
  struct Offer {
    Vec2 point;  // where a tap reaches its button
    double cost = 0.0;
  };
  // The rows of one tab the player can see and pay for now.
  using Shelf = void (AutoPlayer::*)(Room& room, std::vector<Offer>& offers);
  struct ShelfOfTab {
    int tab;
    const char* button;  // the tab's button and its alert mark
    const char* alert;
    Shelf read;
  };
  // The tabs the player knows how to shop in.
  static const ShelfOfTab kShelves[];

  void LotteryShelf(Room& room, std::vector<Offer>& offers);

  // Looks at the panel and acts at most once: opens it, buys the cheapest row in sight, or
  // brings the rows back into view. True when it tapped something.
  bool Shop(Room& room);
  // A point on `obj` that a tap would reach it at (its own control, not something above it),
  // or none when it is covered everywhere the player would look.
  std::optional<Vec2> Reachable(const GameObject& obj);
  void TapAt(Vec2 point);
  bool TapObject(Room& room, const char* path);
  void TapScratch(Room& room);
  void PrintMinute(Room& room, double gameSeconds);

  std::function<Application*()> app_;
  std::function<void(long long)> runFrames_;
  std::ostream& out_;
  // Hit-testing only, not one of the engine's hooks. It lives for one frame at a time: a frame
  // may end the game, and the engine with it.
  std::optional<UiInput> probe_;
  std::vector<Offer> offers_;
  std::optional<Vec2> scratchPoint_;
  bool reopened_ = false;   // the lottery tab was opened again to bring the best ticket into view
  double lastWorth_ = 0.0;    // money plus everything spent, at the last line
  double lastSeconds_ = 0.0;  // into the run, at the last line
  int bought_ = 0;            // upgrades tapped since the last line
};
