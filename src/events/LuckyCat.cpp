#include "events/LuckyCat.h"

#include "core/GameManager.h"
#include "core/NumberText.h"
#include "core/SaveManager.h"
#include "core/StoredNumber.h"
#include "events/PopUpView_LuckyCat.h"
#include "events/TaskControl.h"
#include "persistence/Clock.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/store/PreferenceStore.h"
#include "scratch/SoundControl.h"

namespace {
// The animal's art faces right; it is flipped to walk left.
constexpr bool kArtFacesRight = true;
// Turns at an edge before it walks off at the next one.
constexpr int kTurnsBeforeLeaving = 2;
// Sprite changes of the walk between two hop sounds of the rabbit.
constexpr int kStepsPerHop = 3;
constexpr int kRabbitRoom = 1;
constexpr float kMinRest = 1.0f, kMaxRest = 2.0f;
constexpr float kMinWander = 2.0f, kMaxWander = 4.0f;
constexpr float kRestPoll = 0.1f;

// The visitor draws from a generator of its own: it walks in on the first frame of a first run,
// and its draws would otherwise shift every ticket draw after it. It starts from a copy of the
// game's generator, so a seeded run still replays, and never advances the original; it lives
// for the run, so every room visit goes on with the same stream.
struct LuckyCatRandom {
  bool seeded = false;
  Random random{0};
};
}  // namespace

Random& LuckyCat::Draws() const {
  LuckyCatRandom& r = Context().Get<LuckyCatRandom>();
  if (!r.seeded) {
    r.random = Context().GetRandom();
    r.random.Seed(r.random.NextU64() ^ 0xbb67ae8584caa73bULL);
    r.seeded = true;
  }
  return r.random;
}

void LuckyCat::ApplyTuning(const LuckyCatTuning& t) {
  _Sprite_Idle = t._Sprite_Idle;
  _Arr_IdleMotionSprite = t._Arr_IdleMotionSprite;
  _Arr_MoveSprite = t._Arr_MoveSprite;
  _Int_MinApperTime = t._Int_MinApperTime;
  _Int_MaxApperTime = t._Int_MaxApperTime;
  _Float_MinPos_X = t._Float_MinPos_X;
  _Float_MaxPos_X = t._Float_MaxPos_X;
  _Float_MinMoveTime = t._Float_MinMoveTime;
  _Float_MaxMoveTime = t._Float_MaxMoveTime;
  _Float_MoveSpeed = t._Float_MoveSpeed;
  _Int_IdleSpriteFrameRate = t._Int_IdleSpriteFrameRate;
  _Int_MoveSpriteFrameRate = t._Int_MoveSpriteFrameRate;
  _Float_OffScreenMargin = t._Float_OffScreenMargin;
  _Float_StopInset = t._Float_StopInset;
  _Float_Pos_Y = t._Float_Pos_Y;
}

void LuckyCat::Start() {
  _Date_lastApper = StoredTime();
  _DirectionIsLeft = Draws().Range(0, 2) == 0;
  Init();
}

void LuckyCat::Init() {
  StopAllRoutines();
  StartRoutine("Ready", Ready());
}

void LuckyCat::OnPointerClick(const PointerEvent& /*e*/) { _IsClicked = true; }

double LuckyCat::StoredTime() const {
  // A time ahead of the clock (a clock that was set back) would keep the cat away until the
  // clock caught up, maybe for years: it counts as now, and the next visit waits one interval.
  const double stored = StoredNumber::Read(Context(), _Key, "0");
  const double now = Now();
  return stored > now ? now : stored;
}

double LuckyCat::Now() const { return _Clock->GetTotalSecond(); }

void LuckyCat::StoreNow() {
  Context().Prefs()->SetString(_Key, NumberText::FormatText(Now()).View());
  SaveManager::SaveImd(Context());
}

int LuckyCat::RoomNum() const { return _Clock->_GameManager ? _Clock->_GameManager->_Int_SceneNum : 0; }

void LuckyCat::PlaceAt(float x) {
  _Float_X = x;
  _Rigidbody->SetPosition({x, _Float_Pos_Y});
}

void LuckyCat::Face(float direction) {
  const bool right = direction > 0.0f;
  _Sprite->GetGameObject().GetTransform().SetFlipX(kArtFacesRight ? !right : right);
}

void LuckyCat::StepWalkAnim(WalkAnim& anim) {
  if (--anim.frames > 0 || _Arr_MoveSprite.empty()) return;
  anim.sprite = (anim.sprite + 1) % static_cast<int>(_Arr_MoveSprite.size());
  _Sprite->SetSprite(_Arr_MoveSprite[static_cast<size_t>(anim.sprite)]);
  anim.frames = _Int_MoveSpriteFrameRate;
  if (++anim.steps >= kStepsPerHop) {
    anim.steps = 0;
    if (RoomNum() == kRabbitRoom) _SoundControl->PlayRabbitSFX();
  }
}

Routine LuckyCat::Ready() {
  _Sprite->GetGameObject().SetActive(false);
  const int interval = Draws().Range(_Int_MinApperTime, _Int_MaxApperTime);
  _State = CatState::ready;
  _Date_lastApper = StoredTime();
  _DirectionIsLeft = Draws().Range(0, 2) == 0;
  // Clock seconds, not game time: the wait runs on while the game is closed.
  while (Now() - _Date_lastApper < interval) co_await Seconds(1.0f);
  _IsClicked = false;  // a tap on the empty spot while it was away counts for nothing
  StopRoutine("Show");  // one watcher an appearance, even when the last one has not seen it end
  StartRoutine("Show", Show());
}

Routine LuckyCat::Show() {
  _Sprite->GetGameObject().SetActive(true);
  StartRoutine("Appearance", Appearance());
  for (;;) {
    if (_IsClicked && _State != CatState::ready) {
      _IsClicked = false;
      _State = CatState::ready;  // the walking phase hands over to Ready at its next step
      _Sprite->GetGameObject().SetActive(false);  // gone the moment it is caught
      _PopUpView->InitLuckyCatEvent(Draws().Range(0, static_cast<int>(_PopUpView->_Arr_LuckyCatEventInfo.size())));
      _Date_lastApper = Now();
      StoreNow();
      GameManager* gm = _Clock->_GameManager;
      if (gm) gm->_TaskControl->Count_Cat();
      co_return;
    }
    if (_State == CatState::ready) co_return;  // walked off
    co_await NextFrame();
  }
}

Routine LuckyCat::Appearance() {
  _State = CatState::Move;
  const float direction = _DirectionIsLeft ? -1.0f : 1.0f;
  PlaceAt(_DirectionIsLeft ? _Float_MaxPos_X + _Float_OffScreenMargin : _Float_MinPos_X - _Float_OffScreenMargin);
  const float destination = Draws().Range(_Float_MinPos_X + _Float_StopInset, _Float_MaxPos_X - _Float_StopInset);
  Face(direction);
  WalkAnim anim{.frames = _Int_MoveSpriteFrameRate};
  for (;;) {
    const float x = _Float_X + direction * _Float_MoveSpeed;
    PlaceAt(x);
    StepWalkAnim(anim);
    if (_State == CatState::ready) {
      StartRoutine("Ready", Ready());
      co_return;
    }
    if (_DirectionIsLeft ? x <= destination : x >= destination) {
      StartRoutine("Stay", Stay());
      co_return;
    }
    co_await NextFrame();
  }
}

Routine LuckyCat::Stay() {
  _State = CatState::Stay;
  _Sprite->SetSprite(_Sprite_Idle);
  const float rest = Draws().Range(kMinRest, kMaxRest);
  const double restStart = GetTime().GameTime();
  while (GetTime().GameTime() - restStart < rest && _State != CatState::ready) co_await Seconds(kRestPoll);

  const float wander = Draws().Range(kMinWander, kMaxWander);
  // The rabbit rests quietly; the cat mews, even when the rest ended with a tap.
  if (RoomNum() != kRabbitRoom) _SoundControl->PlayCatSFX();
  const double wanderStart = GetTime().GameTime();
  int frames = 0;
  int sprite = 0;
  while (GetTime().GameTime() - wanderStart < wander && _State != CatState::ready) {
    // The sprite changes every _Int_IdleSpriteFrameRate + 1 frames.
    if (++frames == _Int_IdleSpriteFrameRate && !_Arr_IdleMotionSprite.empty()) {
      _Sprite->SetSprite(_Arr_IdleMotionSprite[static_cast<size_t>(sprite)]);
      sprite = (sprite + 1) % static_cast<int>(_Arr_IdleMotionSprite.size());
      frames = 0;
    }
    co_await NextFrame();
  }
  if (_State != CatState::ready)
    StartRoutine("Move", Move());
  else
    StartRoutine("Ready", Ready());
}

Routine LuckyCat::Move() {
  const float duration = Draws().Range(_Float_MinMoveTime, _Float_MaxMoveTime);
  if (!_Arr_MoveSprite.empty()) _Sprite->SetSprite(_Arr_MoveSprite[0]);
  WalkAnim anim{.frames = _Int_MoveSpriteFrameRate};
  const double start = GetTime().GameTime();
  while (GetTime().GameTime() - start < duration) {
    const float x = _Float_X;
    if (_DirectionIsLeft) {
      if (x <= _Float_MinPos_X) {
        if (_Int_MoveCount >= kTurnsBeforeLeaving) {
          if (x <= _Float_MinPos_X - _Float_OffScreenMargin) {
            _State = CatState::Disappear;
            break;
          }
        } else {
          _DirectionIsLeft = false;
          ++_Int_MoveCount;
        }
      }
    } else if (x >= _Float_MaxPos_X) {
      if (_Int_MoveCount >= kTurnsBeforeLeaving) {
        if (x >= _Float_MaxPos_X + _Float_OffScreenMargin) {
          _State = CatState::Disappear;
          break;
        }
      } else {
        _DirectionIsLeft = true;
        ++_Int_MoveCount;
      }
    }
    const float direction = _DirectionIsLeft ? -1.0f : 1.0f;
    Face(direction);
    PlaceAt(x + direction * _Float_MoveSpeed);
    StepWalkAnim(anim);
    if (_State == CatState::ready) break;
    co_await NextFrame();
  }
  if (_State == CatState::Disappear) {
    StoreNow();
    StartRoutine("Ready", Ready());
  } else if (_State == CatState::ready) {
    StartRoutine("Ready", Ready());
  } else {
    StartRoutine("Stay", Stay());
  }
}
