#include "scratch/CoinContainer.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/ui/RectTransform.h"
#include "scratch/Coin.h"
#include "scratch/CoinAnimation.h"
#include "scratch/SoundControl.h"

namespace {
// A bag's world point: its icon's middle on the screen, seen through the main camera, aimed a
// little above the middle so that the coins vanish into the bag's mouth.
constexpr float kBagMouth = 10.0f;

Vec2 BagPoint(const RectTransform* bag, const Camera* camera) {
  if (!bag || !camera) return {};
  const Vec2 screen = bag->ScreenCenter();
  return camera->ScreenToWorld({screen.x, screen.y - kBagMouth});
}
}  // namespace

void CoinContainer::initWithCoinAnimation(CoinAnimation& canim) {
  canim_ = &canim;
  _TR_canim = &canim.GetGameObject();
  _Float_Target_y = canim._Float_Target_y;
  _Float_StartVelocity = canim._Float_StartVelocity;
  _Float_Gravity = canim._Float_Gravity;
  _Float_MaxDelta = canim._Float_MaxDelta;
  _Float_MinDelta = canim._Float_MinDelta;
  _Int_StayFrame = canim._Int_StayFrame;
  _Int_MoneyBagFrame = canim._Int_MoneyBagFrame;
  _Int_BounceCount = canim._Int_BounceCount;
  _Float_BounceFactor = canim._Float_BounceFactor;
  const Camera* camera = canim.MainCamera();
  _MoneyBagPos = BagPoint(canim._Rtr_MoneyBag, camera);
  _GemBagPos = BagPoint(canim._Rtr_GemBag, camera);
  // Room for the largest burst now, so that no burst allocates in the middle of play.
  const auto most = static_cast<size_t>(std::max(canim._Int_MAXCoinCount, 1));
  _coins.reserve(most);
  delta_.reserve(most);
  steps_.reserve(most);
}

void CoinContainer::startAnimation() {
  GameObject& self = GetGameObject();
  for (Coin* c : _coins) c->GetGameObject().SetParent(&self);
  if (_coins.empty()) {
    endAnimation();
    return;
  }
  StartRoutine("RunAnimation", RunAnimation());
}

void CoinContainer::endAnimation() {
  for (Coin* c : _coins) {
    GameObject& obj = c->GetGameObject();
    obj.SetActive(false);
    obj.SetParent(_TR_canim);
    c->SetPosition({0.0f, 0.0f});
  }
  _coins.clear();
  GetGameObject().SetActive(false);
}

void CoinContainer::Step(float v, std::span<const float> delta) {
  Random& random = canim_->BurstRandom();
  for (size_t i = 0; i < _coins.size(); ++i) _coins[i]->MoveBy({delta[i], v * (1.0f + random.Range(0.0f, 0.6f))});
}

bool CoinContainer::FirstCoinBelow(float floor) const { return _coins.front()->Position().y < floor; }

bool CoinContainer::Arrived(const Coin& coin) const { return coin.GetFrameCount() >= _Int_MoneyBagFrame; }

void CoinContainer::PlayGetSound() {
  SoundControl* sound = _GamaManager ? _GamaManager->_SoundControl : nullptr;
  if (!sound) return;
  if (_Gem > 0)
    sound->PlayGemGetSFX();
  else
    sound->PlayCoinGetSFX();
}

Routine CoinContainer::RunAnimation() {
  Random& random = canim_->BurstRandom();
  delta_.resize(_coins.size());
  for (size_t i = 0; i < _coins.size(); ++i) {
    delta_[i] = random.Range(_Float_MinDelta, _Float_MaxDelta);
    _coins[i]->SetPosition(_TargetPos);
  }
  float v = _Float_StartVelocity;
  const float floor = _TargetPos.y - _Float_Target_y;
  for (;;) {
    Step(v, delta_);
    v -= _Float_Gravity;
    if (FirstCoinBelow(floor)) break;
    co_await NextFrame();
  }
  for (int b = 0; b < _Int_BounceCount; ++b) co_await BounceAnim(b, delta_);
  co_await Frames(_Int_StayFrame);
  StartRoutine("MoveToMoneyBag", MoveToMoneyBag());
}

Routine CoinContainer::BounceAnim(int bounceCount, std::span<float> arr_Delta) {
  if (SoundControl* sound = _GamaManager ? _GamaManager->_SoundControl : nullptr) {
    if (_Gem > 0)
      sound->PlayGemAppearSFX();
    else
      sound->PlayCoinAppearSFX();
  }
  // Bounce 0 rises as high as the launch; each later one lower, and each drifts half as far.
  float v = _Float_StartVelocity * std::pow(_Float_BounceFactor, static_cast<float>(bounceCount));
  const float floor = _TargetPos.y - _Float_Target_y;
  for (float& d : arr_Delta) d *= 0.5f;
  for (;;) {
    Step(v, arr_Delta);
    v -= _Float_Gravity;
    if (FirstCoinBelow(floor)) co_return;
    co_await NextFrame();
  }
}

Routine CoinContainer::MoveToMoneyBag() {
  const Vec2 destination = _Gem > 0 ? _GemBagPos : _MoneyBagPos;
  const auto frames = static_cast<float>(_Int_MoneyBagFrame);
  steps_.resize(_coins.size());
  for (size_t i = 0; i < _coins.size(); ++i) steps_[i] = (destination - _coins[i]->Position()) / frames;
  // The coins leave one after another: each waits for the one before to be on its way.
  const int leaving = std::min(2, _Int_MoneyBagFrame);
  for (size_t i = 0; i < _coins.size(); ++i) {
    _coins[i]->MoveTo(steps_[i], _Int_MoneyBagFrame);
    while (_coins[i]->GetFrameCount() < leaving) co_await NextFrame();
    if (Arrived(*_coins.front())) PlayGetSound();
  }
  while (!Arrived(*_coins.front())) co_await NextFrame();
  PlayGetSound();
  // The clink is held while the rest of the coins pour in; the sound player limits how often
  // it really sounds. Gems chime once each time the lockout allows, above, and not here.
  while (!Arrived(*_coins.back())) {
    if (_Gem <= 0) PlayGetSound();
    co_await NextFrame();
  }
  endAnimation();
}
