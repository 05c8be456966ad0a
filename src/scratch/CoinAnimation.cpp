/*
 * Plays bursts of coins or gems from two pools that grow on demand, one of sprites and one of the
 * containers that run a burst. A request takes a free container, splits the amount into counts per
 * look, dresses that many free sprites and copies them into the container before starting it. An
 * inactive object is a free one, so switching it off is what returns it to its pool. The count and
 * result buffers are shared by all requests, and each request overwrites them.
 */
#include "scratch/CoinAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/CoinAnimationTuning.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "scratch/Coin.h"
#include "scratch/CoinContainer.h"

namespace {
// A count at twice the sprite cap already fills a whole burst with its look, so no count needs
// to go higher (a huge amount would otherwise hold more coins than any integer).
int Clamped(double count, int clampAt) { return count >= clampAt ? clampAt : static_cast<int>(count); }
}  // namespace

void CoinAnimation::Awake() {
  // Fetched before the pools are filled, because each coin copies this pointer when it is made.
  camera_ = Camera::Main(GetRoom());
  const auto cap = static_cast<size_t>(std::max(_Int_MAXCoinCount, 1));
  taken_.reserve(cap);
  // One buffer serves both kinds of burst, so it is sized for the longer list of looks.
  counts_.reserve(std::max(_Arr_CoinSprite.size(), _Arr_GemSprite.size()));
  AddNewCoinObject(_Int_DefaultCoinCount);
  AddNewCoinContainer(_Int_DefaultContainerCount);
}

// Belongs before Awake, which reads the pool sizes and the cap; called later, it changes the
// following bursts but does not refill the pools.
void CoinAnimation::ApplyTuning(const CoinAnimationTuning& t) {
  _Arr_CoinSprite = t._Arr_CoinSprite;
  _Arr_GemSprite = t._Arr_GemSprite;
  _Float_Target_y = t._Float_Target_y;
  _Float_StartVelocity = t._Float_StartVelocity;
  _Float_Gravity = t._Float_Gravity;
  _Float_MaxDelta = t._Float_MaxDelta;
  _Float_MinDelta = t._Float_MinDelta;
  _Int_StayFrame = t._Int_StayFrame;
  _Int_MoneyBagFrame = t._Int_MoneyBagFrame;
  _Int_DefaultCoinCount = t._Int_DefaultCoinCount;
  _Int_DefaultContainerCount = t._Int_DefaultContainerCount;
  _Int_BounceCount = t._Int_BounceCount;
  _Int_MAXCoinCount = t._Int_MAXCoinCount;
  _Float_BounceFactor = t._Float_BounceFactor;
}

void CoinAnimation::ShowCoinAnimation(Vec2 pos, double money) {
  // Written as a negated test so that NaN is turned away too. Without a look, the split would have
  // no entry to count in.
  if (!(money > 0.0) || _Arr_CoinSprite.empty()) return;
  CoinContainer& container = GetFreeContainer();
  const std::vector<Coin*>& coins = GetFreeCoins(money);
  // Copied, because the returned list is the shared buffer that the next burst refills.
  container._coins.assign(coins.begin(), coins.end());
  container._Money = money;
  container._GamaManager = _GameManager;
  container._Gem = 0;
  container._TargetPos = {pos.x, pos.y + kStartAbove};
  container.startAnimation();
}

void CoinAnimation::ShowGemAnimation(Vec2 pos, int gem) {
  if (gem <= 0 || _Arr_GemSprite.empty()) return;
  CoinContainer& container = GetFreeContainer();
  const std::vector<Coin*>& gems = GetFreeGems(gem);
  container._coins.assign(gems.begin(), gems.end());
  // Both amounts are set on every burst, since a reused container still holds those of its last
  // one.
  container._Money = 0.0;
  container._GamaManager = _GameManager;
  container._Gem = gem;
  container._TargetPos = {pos.x, pos.y + kStartAbove};
  container.startAnimation();
}

// Splits the money greedily into units of 50^k, one per look, largest first. With three looks and
// a cap of 20, 5120 gives 2 of 2500, 2 of 50 and 20 of 1: 24 in all, so 12 coins fly.
const std::vector<Coin*>& CoinAnimation::GetFreeCoins(double money) {
  const int cap = std::max(_Int_MAXCoinCount, 1);
  counts_.assign(_Arr_CoinSprite.size(), 0);
  double rest = money;
  int64_t total = 0;
  bool any = false;
  for (size_t k = _Arr_CoinSprite.size(); k-- > 0;) {
    const double d = std::pow(50.0, static_cast<double>(k));
    if (!(rest >= d)) continue;
    const double count = std::floor(rest / d);
    counts_[k] = Clamped(count, 2 * cap);
    // Takes off the unclamped count, so the smaller looks see the true remainder.
    rest -= count * d;
    total += counts_[k];
    any = true;
  }
  // Below 1 the breakdown holds nothing: one coin of the smallest look stands for it.
  if (!any) counts_[0] = 1;
  // Half the total flies, at least one and at most the cap. The counts stay whole, so the smallest
  // looks are the ones left out.
  const size_t n = total < 2 ? 1 : static_cast<size_t>(std::min<int64_t>(total / 2, cap));
  return TakeCoins(n, _Arr_CoinSprite);
}

const std::vector<Coin*>& CoinAnimation::GetFreeGems(int gem) {
  const int cap = std::max(_Int_MAXCoinCount, 1);
  counts_.assign(_Arr_GemSprite.size(), 0);
  int64_t rest = gem;
  int64_t total = 0;
  for (size_t k = _Arr_GemSprite.size(); k-- > 0;) {
    // Units run 1, 25, 50, 75 and so on: with four looks, 140 gems split into one 75, one 50 and
    // fifteen 1s.
    const int64_t d = k == 0 ? 1 : 25 * static_cast<int64_t>(k);
    if (rest < d) continue;
    const int64_t count = rest / d;
    counts_[k] = static_cast<int>(std::min<int64_t>(count, 2 * cap));
    rest -= count * d;
    total += counts_[k];
  }
  // Unlike coins, gems are not halved: those 17 all fly if the cap allows.
  const size_t n = static_cast<size_t>(std::max<int64_t>(1, std::min<int64_t>(total, cap)));
  return TakeCoins(n, _Arr_GemSprite);
}

// Expects `counts_` filled for the same `looks`, with at least one entry, and uses it up while
// dressing. The returned list holds until the next call.
const std::vector<Coin*>& CoinAnimation::TakeCoins(size_t n, const std::vector<std::string>& looks) {
  taken_.clear();
  int top = static_cast<int>(counts_.size()) - 1;
  // Activating the coin marks it as taken. `top` lives outside the lambda and only moves down, so
  // the most valuable looks are handed out first, across old and new coins alike.
  auto dress = [&](Coin& coin) {
    coin.GetGameObject().SetActive(true);
    while (top > 0 && counts_[static_cast<size_t>(top)] <= 0) --top;
    coin.SetSprite(looks[static_cast<size_t>(top)]);
    --counts_[static_cast<size_t>(top)];
    taken_.push_back(&coin);
  };
  for (Coin* coin : _ObjecPool_Coin) {
    if (taken_.size() == n) break;
    if (!coin->GetGameObject().ActiveSelf()) dress(*coin);
  }
  if (taken_.size() < n) {
    // Exactly the missing coins are made, and dressed from the end of the pool backwards.
    AddNewCoinObject(static_cast<int>(n - taken_.size()));
    // With 10 in the pool, 7 of them free and 12 wanted, five are made and indices 14 down to 10
    // are dressed.
    for (size_t i = _ObjecPool_Coin.size(); taken_.size() < n && i-- > 0;) dress(*_ObjecPool_Coin[i]);
  }
  return taken_;
}

CoinContainer& CoinAnimation::GetFreeContainer() {
  for (GameObject* obj : _ObjecPool_CoinContainer) {
    if (obj->ActiveSelf()) continue;
    obj->SetActive(true);
    return *obj->GetComponent<CoinContainer>();
  }
  AddNewCoinContainer(1);
  GameObject& obj = *_ObjecPool_CoinContainer.back();
  // New containers join the pool switched off, so this one must be activated like a reused one.
  obj.SetActive(true);
  return *obj.GetComponent<CoinContainer>();
}

void CoinAnimation::AddNewCoinObject(int count) {
  GameObject& self = GetGameObject();
  for (int i = 0; i < count; ++i) {
    Coin& coin = _CoinTemplate ? _CoinTemplate(self) : GetRoom().CreateObject("Coin", &self).AddComponent<Coin>();
    // Set before the position, which needs the camera to place the sprite on the canvas.
    coin._Camera = camera_;
    coin.SetPosition({0.0f, 0.0f});
    _ObjecPool_Coin.push_back(&coin);
    coin.GetGameObject().SetActive(false);
  }
}

void CoinAnimation::AddNewCoinContainer(int count) {
  GameObject& self = GetGameObject();
  for (int i = 0; i < count; ++i) {
    CoinContainer& container = _ContainerTemplate ? _ContainerTemplate(self)
                                                  : GetRoom().CreateObject("CoinContainer", &self).AddComponent<CoinContainer>();
    container.GetGameObject().GetTransform().SetPosition({0.0f, 0.0f});
    container.initWithCoinAnimation(*this);
    _ObjecPool_CoinContainer.push_back(&container.GetGameObject());
    container.GetGameObject().SetActive(false);
  }
}
