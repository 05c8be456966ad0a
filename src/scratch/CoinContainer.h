#pragma once

#include <span>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Vec2.h"

class Coin;
class CoinAnimation;
class GameManager;
class GameObject;

// One running burst: its coins spring up from the start point, fall, bounce on an invisible
// floor, rest, and fly one after another into the bag. Every time is counted in frames.
// The burst only shows: it never touches the wallet.
class CoinContainer : public Component {
public:
  // The sprites of this burst; the largest looks first.
  std::vector<Coin*> _coins;
  // Copies of the animation's tuning, taken when the container is made.
  float _Float_Target_y = 0.0f;
  float _Float_StartVelocity = 0.0f;
  float _Float_Gravity = 0.0f;
  float _Float_MaxDelta = 0.0f;
  float _Float_MinDelta = 0.0f;
  int _Int_StayFrame = 0;
  int _Int_MoneyBagFrame = 2;
  int _Int_BounceCount = 0;
  float _Float_BounceFactor = 0.0f;
  // Start point of the burst, and the world points of the two bags.
  Vec2 _TargetPos;
  Vec2 _MoneyBagPos;
  Vec2 _GemBagPos;
  GameManager* _GamaManager = nullptr;
  double _Money = 0.0;  // amount shown; 0 for gems
  int _Gem = 0;         // gem count; above 0 marks a gem burst
  GameObject* _TR_canim = nullptr;  // where idle coins wait

  // Remembers the animation's place, copies its tuning and fixes the two destinations.
  void initWithCoinAnimation(CoinAnimation& canim);
  // Puts the burst's coins under this container and launches them.
  void startAnimation();
  // Gives the coins back to the animation and frees this container.
  void endAnimation();

private:
  Routine RunAnimation();
  Routine BounceAnim(int bounceCount, std::span<float> arr_Delta);
  Routine MoveToMoneyBag();
  // One frame of flight: every coin by its sideways step and `v` with a little lift of its own.
  void Step(float v, std::span<const float> delta);
  bool FirstCoinBelow(float floor) const;
  bool Arrived(const Coin& coin) const;
  // The get sound of this burst's kind.
  void PlayGetSound();

  CoinAnimation* canim_ = nullptr;
  // Per-burst scratch, grown once to the largest burst and then reused.
  std::vector<float> delta_;
  std::vector<Vec2> steps_;
};
