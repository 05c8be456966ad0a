#include "tabs/Friend.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/Util.h"
#include "platform/anim/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Room.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tabs/FriendInfo.h"

namespace {
// How often a working friend looks at the clock.
constexpr double kPollSeconds = 0.05;
// The left turning point lies this far left of home.
constexpr float kWalkDistance = 5.0f;
}  // namespace

int Friend::FeverThreshold(int feverChance, int mood) {
  // Single precision on purpose: 20 Mood is exactly one more per mille, not a hair under it.
  return feverChance + static_cast<int>(std::trunc(static_cast<float>(mood) * 0.05f));
}

double Friend::ExpectedIncomePerSecond(const FriendInfo& info, int level, int mood, double payoutSeconds) {
  const int threshold = FeverThreshold(info._Int_FeverChance, mood);
  const double feverShare = threshold <= 0 ? 0.0 : threshold >= 1000 ? 1.0 : threshold / 1000.0;
  const double cycle = info._Double_WorkDuration * (1.0 - 0.5 * feverShare) + payoutSeconds;
  const double income = info._Double_BaseMPS * std::pow(info._Double_BaseRate, level - 1) * info._Double_WorkDuration;
  return cycle > 0.0 ? income / cycle : 0.0;
}

void Friend::Awake() {
  if (_Rtr_Income) _Vector3_IncomeTextOriginPos = _Rtr_Income->AnchoredPosition();
  ResetIncomeText();
}

// ---------------------------------------------------------------- binding

void Friend::InitWithInfo(const FriendInfo* info) {
  if (!info) {
    StopAllRoutines();
    _Info = nullptr;
    _Int_Level = 0;
    _Int_Class = -1;
    _Double_MPS = 0.0;
    _Double_Income = 0.0;
    _IstAnimating = false;
    _SpriteRenderer->GetGameObject().SetActive(false);
    _Gobj_Fever->SetActive(false);
    // An empty place has nobody to walk; the next friend starts from home.
    _Animator_Walk->SetEnabled(false);
    MoveRight();
    ResetIncomeText();
    return;
  }
  // The actor shows the best class owned of its type; a lesser one never takes its place.
  if (info->_Int_Class < _Int_Class) return;
  if (info != _Info) {
    _Info = info;
    _Int_Class = info->_Int_Class;
    _SpriteRenderer->SetSprite(info->_Srite_Basic);
    _SpriteRenderer->GetGameObject().SetActive(true);
    while (prizeStates_.size() <= static_cast<size_t>(_Int_Class))
      prizeStates_.push_back("GetPrize_" + std::to_string(prizeStates_.size()));
    _Animator->SetInteger("Class", _Int_Class);
    _Animator->Play("Empty");
    _Animator_Walk->SetEnabled(true);
    // A switch drops the cycle under way, payout and all: the new friend starts afresh.
    StopAllRoutines();
    _IstAnimating = false;
    StartRoutine("Run", Run());
    ResetIncomeText();
  }
  Init();
}

void Friend::Init() {
  if (!_Info) return;
  _Int_Level = _GameManager->LoadFriendLevel(_Info->_Int_Index);
  _Double_MPS = _Info->_Double_BaseMPS * std::pow(_Info->_Double_BaseRate, _Int_Level - 1);
  _Double_Income = _Double_MPS * _Info->_Double_WorkDuration;
}

double Friend::GetCost() const { return _Info ? _Info->GetCostWithLevel(_Int_Level) : 0.0; }

bool Friend::GetIsCanUpgrade() const { return _GameManager->GetMoney() >= GetCost(); }

// ---------------------------------------------------------------- the income cycle

Routine Friend::Run() {
  double stamp = GetTime().GameTime();
  for (;;) {
    double duration = _Info->_Double_WorkDuration;
    const int r = GetRandom().Range(0, 1000);
    const bool fever = IsFeverCycle(r, _Info->_Int_FeverChance, _GameManager->GetMood());
    if (fever) duration *= 0.5;
    _Gobj_Fever->SetActive(fever);
    while (GetTime().GameTime() - stamp < duration) co_await Seconds(kPollSeconds);

    _Text_Income->SetText("+ " + Util::GetMoenyString(_Double_Income));
    _Gobj_Fever->SetActive(false);
    _Animator->Play(prizeStates_[static_cast<size_t>(_Int_Class)]);
    _IstAnimating = true;
    // The payout animation shows the label; the label's end lets the money go.
    while (_IstAnimating) co_await NextFrame();
    // The income as it stands now: a level bought during the animation pays at once.
    _GameManager->AddMoney(_Double_Income);
    stamp = GetTime().GameTime();
  }
}

void Friend::ShowIncomeText() {
  StopRoutine("IncomeTextAnim");
  StartRoutine("IncomeTextAnim", IncomeTextAnim());
}

Routine Friend::IncomeTextAnim() {
  // The label starts over the friend wherever its walk has taken it.
  Vec2 pos = _Vector3_IncomeTextOriginPos;
  if (const Camera* camera = Camera::Main(GetRoom())) {
    const Vec2 screen = camera->WorldToScreen(_Tr_Friend->Position());
    pos = {screen.x, -screen.y};  // the label hangs from the canvas's top-left, y up
  }
  const int half = _Int_IncomeTextFrame / 2;
  const float step = half > 0 ? 1.0f / static_cast<float>(half) : 1.0f;
  Color c = _Text_Income->GetColor();
  c.a = 0.0f;
  _Text_Income->SetColor(c);
  _Rtr_Income->SetAnchoredPosition(pos);
  _Text_Income->GetGameObject().SetActive(true);
  for (int i = 0; i < half; ++i) {
    pos.y += _Float_IncomeTextSpeed;
    _Rtr_Income->SetAnchoredPosition(pos);
    c.a += step;
    _Text_Income->SetColor(c);
    co_await NextFrame();
  }
  for (int i = 0; i < half; ++i) {
    pos.y -= _Float_IncomeTextSpeed;
    _Rtr_Income->SetAnchoredPosition(pos);
    c.a -= step;
    _Text_Income->SetColor(c);
    co_await NextFrame();
  }
  _Text_Income->GetGameObject().SetActive(false);
  _IstAnimating = false;
}

void Friend::ResetIncomeText() {
  if (!_Text_Income || !_Rtr_Income) return;
  Color c = _Text_Income->GetColor();
  c.a = 0.0f;
  _Text_Income->SetColor(c);
  _Rtr_Income->SetAnchoredPosition(_Vector3_IncomeTextOriginPos);
  _Text_Income->GetGameObject().SetActive(false);
}

// ---------------------------------------------------------------- walking

void Friend::SetPosX(float x) {
  _Tr_Friend->SetLocalPosition({x, _Tr_Friend->LocalPosition().y});
  _Tr_Friend->SetLocalZ(0.0f);
}

void Friend::MoveLeft() { SetPosX(_FloatOrigin_X - kWalkDistance); }
void Friend::MoveRight() { SetPosX(_FloatOrigin_X); }

bool Friend::OnAnimationEvent(std::string_view name, const AnimationEventArg& /*arg*/) {
  if (name == "ShowIncomeText")
    ShowIncomeText();
  else if (name == "MoveLeft")
    MoveLeft();
  else if (name == "MoveRight")
    MoveRight();
  else
    return false;
  return true;
}
