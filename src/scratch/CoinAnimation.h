#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Vec2.h"

class Camera;
class Coin;
class CoinContainer;
class GameManager;
class GameObject;
class RectTransform;
struct CoinAnimationTuning;

// The coin and gem bursts that fly from a payout into the bags of the top bar. One per room:
// it keeps the two pools (coins, burst containers) and starts the bursts. A burst only shows:
// every caller pays the money or gems itself. Pools grow by exactly what a burst is missing
// and never shrink.
//
// Amounts above 0 and below 1 hold no coin of any look; they still show one coin of the
// smallest look, as an amount between 1 and 2 does, so a payout is never silent and unseen.
class CoinAnimation : public Component {
public:
  // --- authored ---
  GameManager* _GameManager = nullptr;
  RectTransform* _Rtr_MoneyBag = nullptr;  // coins fly to it
  RectTransform* _Rtr_GemBag = nullptr;    // gems fly to it
  // Entry k stands for a coin worth 50 to the power k (1, 50, 2500, ...).
  std::vector<std::string> _Arr_CoinSprite;
  // Entry 0 stands for 1 gem, entry k for 25 x k gems (25, 50, 75, ...).
  std::vector<std::string> _Arr_GemSprite;
  // Makes one coin (inactive or not) below the given parent; the pool places and hides it.
  std::function<Coin&(GameObject& parent)> _CoinTemplate;
  // Makes one burst container below the given parent.
  std::function<CoinContainer&(GameObject& parent)> _ContainerTemplate;
  float _Float_Target_y = 3.0f;
  float _Float_StartVelocity = 0.2f;
  float _Float_Gravity = 0.012f;
  float _Float_MaxDelta = 0.05f;
  float _Float_MinDelta = -0.05f;
  int _Int_StayFrame = 20;
  int _Int_MoneyBagFrame = 24;
  int _Int_DefaultCoinCount = 30;
  int _Int_DefaultContainerCount = 3;
  int _Int_BounceCount = 2;
  int _Int_MAXCoinCount = 25;
  float _Float_BounceFactor = 0.5f;

  // A burst for `money` from 5 units above `pos`; nothing unless `money` is above 0.
  void ShowCoinAnimation(Vec2 pos, double money);
  // The same for `gem` gems; nothing unless `gem` is above 0.
  void ShowGemAnimation(Vec2 pos, int gem);

  // Takes free coins from the pool (growing it when short), shows them and dresses them in the
  // largest looks of the greedy breakdown of `money`: half the breakdown's coins, at most
  // _Int_MAXCoinCount, at least one. The list is reused by the next call.
  const std::vector<Coin*>& GetFreeCoins(double money);
  // The same for gems: one sprite per gem of the breakdown, at most _Int_MAXCoinCount.
  const std::vector<Coin*>& GetFreeGems(int gem);
  // The first free container, or a new one; shown.
  CoinContainer& GetFreeContainer();
  void AddNewCoinObject(int count);
  void AddNewCoinContainer(int count);

  void ApplyTuning(const CoinAnimationTuning& t);

  const std::vector<Coin*>& CoinPool() const { return _ObjecPool_Coin; }
  const std::vector<GameObject*>& ContainerPool() const { return _ObjecPool_CoinContainer; }
  // The bursts' own random numbers: their jitter never moves the game's draws (ticket grades).
  Random& BurstRandom() { return random_; }
  const Camera* MainCamera() const { return camera_; }

  // How far above the point a burst asks for it starts.
  static constexpr float kStartAbove = 5.0f;

  void Awake() override;

private:
  // Dresses the n coins the counts ask for, largest look first, out of free coins and new ones.
  const std::vector<Coin*>& TakeCoins(size_t n, const std::vector<std::string>& looks);

  std::vector<Coin*> _ObjecPool_Coin;
  std::vector<GameObject*> _ObjecPool_CoinContainer;
  // Counts per look of the breakdown being dressed, clamped at twice the sprite cap.
  std::vector<int> counts_;
  std::vector<Coin*> taken_;
  const Camera* camera_ = nullptr;
  Random random_{0xC01DC01DULL};
};
