/*
 * Runs the avatar frame by frame. InitPlayer resets it and starts the Scratch loop, which reads
 * the fever gauge each frame and passes the value to ScratchStep for the animator, the overlay and
 * the walk. Walking is switched from the other side: animation events arrive in OnAnimationEvent
 * and set or clear IsMove, which the next step obeys. ApplyTuning supplies the speeds, limits and
 * sprite lists those steps read.
 */
#include "scratch/Player.h"

#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "scratch/Comment_Player.h"
#include "scratch/FeverGauge.h"
#include "scratch/Girl.h"
#include "scratch/SoundControl.h"

// Tier 7 gives 5 in room 0, 6 in room 1 and stays 7 in any other room.
int Player::DisplayedClass(int sceneNum, int spoonIndex) {
  if (sceneNum == 0 && spoonIndex >= 6) return 5;
  if (sceneNum == 1 && spoonIndex >= 6) return 6;
  return spoonIndex;
}

// Integer division drops the fraction toward zero, so the scale moves in whole steps: 671 to 729
// give 30, 730 gives 31, 670 gives 29.
float Player::FeverScale(int count) { return static_cast<float>((count - 700) / 30 + 30); }

// ---------------------------------------------------------------- life

void Player::InitPlayer(int SpoonIndex) {
  // Must come before the new start, so that a restart does not leave an older loop stepping the
  // avatar as well.
  StopAllRoutines();
  GetGameObject().SetActive(true);
  const GameManager* gm = GameManager::Instance(GetRoom());
  const int room = gm ? gm->_Int_SceneNum : GetRoom().Index();
  // Stores the displayed class, not the raw tier; InitPlayerSprite reads it back as its sprite
  // index.
  if (_Animator) _Animator->SetInteger("SpoonIndex", DisplayedClass(room, SpoonIndex));
  IsMove = false;
  FaceLeft();
  if (_Comment) _Comment->InitComment();
  StartRoutine("Scratch", Scratch());
}

Routine Player::Scratch() {
  feverFrame_ = 0;
  feverHold_ = 0;
  for (;;) {
    const int count = _FeverGauge->GetCount();
    ScratchStep(count, count >= 1 && _FeverGauge->GetIsFever());
    co_await NextFrame();
  }
}

void Player::ScratchStep(int count, bool isFever) {
  if (_Animator) _Animator->SetInteger("Count", count);
  if (count >= 1 && isFever) {
    // With a hold of 3, one step sets the picture and three only count down, so each picture and
    // its scale last four steps.
    if (feverHold_ != 0) {
      --feverHold_;
    } else if (!_Arr_FeverSprite.empty()) {
      const size_t frames = _Arr_FeverSprite.size();
      if (_FeverSprite) {
        _FeverSprite->SetSprite(_Arr_FeverSprite[static_cast<size_t>(feverFrame_) % frames]);
        const float s = FeverScale(count);
        _FeverSprite->GetGameObject().GetTransform().SetLocalScale({s, s});
      }
      feverFrame_ = static_cast<int>((static_cast<size_t>(feverFrame_) + 1) % frames);
      feverHold_ = _Int_FeverFrameCount;
    }
  } else if (_FeverSprite) {
    // The frame and the hold carry on where they were when fever comes back.
    _FeverSprite->SetSprite("");
  }
  if (IsMove) Move();
}

// ---------------------------------------------------------------- walking

void Player::FaceLeft() {
  _Direction = {-1.0f, 0.0f};
  if (!_PlayerSprite) return;
  Transform& body = _PlayerSprite->GetGameObject().GetTransform();
  body.SetFlipX(false);
  body.SetLocalPosition({0.0f, 0.0f});
}

void Player::FaceRight() {
  _Direction = {1.0f, 0.0f};
  if (!_PlayerSprite) return;
  Transform& body = _PlayerSprite->GetGameObject().GetTransform();
  body.SetFlipX(true);
  body.SetLocalPosition(kFlippedBodyPos);
}

void Player::Move() {
  const Vec2 pos = GetGameObject().GetTransform().Position();
  // The turn is set by position, not toggled, so an avatar outside the limits heads back in. It
  // can overshoot by part of a step: from 0.99 at speed 0.02 it reaches 1.01, then turns.
  if (pos.x >= _Float_Max_x)
    FaceLeft();
  else if (pos.x <= _Float_Min_x)
    FaceRight();
  const Vec2 to{pos.x + _Direction.x * _Float_MoveSpeed, pos.y};
  if (_Rigidbody)
    _Rigidbody->MovePosition(to);
  else
    GetGameObject().GetTransform().SetPosition(to);
}

// ---------------------------------------------------------------- animation events

void Player::InitPlayerSprite() {
  IsMove = false;
  if (!_PlayerSprite || !_Animator) return;
  const int c = _Animator->GetInteger("SpoonIndex");
  // A class without an entry keeps the current body sprite.
  if (c >= 0 && static_cast<size_t>(c) < _Arr_BasicSprite.size()) _PlayerSprite->SetSprite(_Arr_BasicSprite[static_cast<size_t>(c)]);
}

void Player::PlayerFirstPrizeSFX() {
  _SoundControl->PlayeFirstPrizeSFX();
}

void Player::GetFirstPrize() {
  if (_Animator) _Animator->SetTrigger("FirstPrize");
  for (Girl* g : _Arr_Girl)
    if (g && g->GetGameObject().ActiveInHierarchy()) g->ShowPrizeAnim();
}

bool Player::OnAnimationEvent(std::string_view name, const AnimationEventArg& /*arg*/) {
  if (name == "StartMove")
    StartMove();
  else if (name == "EndMove")
    EndMove();
  else if (name == "InitPlayerSprite")
    InitPlayerSprite();
  else if (name == "PlayerFirstPrizeSFX")
    PlayerFirstPrizeSFX();
  else
    return false;
  return true;
}

// ---------------------------------------------------------------- tuning

void Player::ApplyTuning(const PlayerTuning& tuning) {
  // A hold already counting down finishes first; the new length applies from the next overlay
  // picture.
  _Float_MoveSpeed = tuning._Float_MoveSpeed;
  _Float_Max_x = tuning._Float_Max_x;
  _Float_Min_x = tuning._Float_Min_x;
  _Int_FeverFrameCount = tuning._Int_FeverFrameCount;
  _Arr_BasicSprite = tuning._Arr_BasicSprite;
  _Arr_FeverSprite = tuning._Arr_FeverSprite;
}
