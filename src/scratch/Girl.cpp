/*
 * Walks a figure back and forth between two x limits, with rests in between. RUN only times the
 * phases and sets the animator's IsMove flag; the steps themselves come from Move animation
 * events, which OnAnimationEvent passes to Move.
 */
#include "scratch/Girl.h"

#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Transform.h"

void Girl::Start() {
  if (GetRandom().Range(0, 2) == 1)
    FaceLeft();
  else
    FaceRight();
  Init();
}

void Girl::Init() {
  GetGameObject().SetActive(true);
  StopAllRoutines();
  StartRoutine("RUN", RUN());
}

Routine Girl::RUN() {
  walking_ = true;
  remain_ = GetRandom().Range(3, 6);
  if (_Animator) _Animator->SetBool("IsMove", true);
  for (;;) {
    if (remain_ <= 0) {
      walking_ = !walking_;
      // The upper bound is left out, so a walk lasts 3 to 5 counted seconds and a rest 1 to 3.
      remain_ = walking_ ? GetRandom().Range(3, 6) : GetRandom().Range(1, 4);
      if (_Animator) _Animator->SetBool("IsMove", walking_);
    }
    --remain_;
    co_await Seconds(1.0);
  }
}

void Girl::FaceLeft() {
  _Direction = {-1.0f, 0.0f};
  if (_SpriteRenderer) _SpriteRenderer->GetGameObject().GetTransform().SetFlipX(false);
}

void Girl::FaceRight() {
  _Direction = {1.0f, 0.0f};
  if (_SpriteRenderer) _SpriteRenderer->GetGameObject().GetTransform().SetFlipX(true);
}

void Girl::Move() {
  const Vec2 pos = GetGameObject().GetTransform().Position();
  if (pos.x >= _Float_MAX_X)
    FaceLeft();
  else if (pos.x <= _Float_MIN_X)
    FaceRight();
  // The turn is decided before the step and the step is not clamped, so a limit can be passed by a
  // fraction of a step until the next event turns the figure back.
  const Vec2 to{pos.x + _Direction.x * _Float_MoveSpeed, pos.y};
  if (_Rigidbody)
    _Rigidbody->MovePosition(to);
  else
    GetGameObject().GetTransform().SetPosition(to);
}

void Girl::ShowPrizeAnim() {
  if (_Animator) _Animator->SetTrigger("GetPrize");
}

bool Girl::OnAnimationEvent(std::string_view name, const AnimationEventArg& /*arg*/) {
  if (name != "Move") return false;
  Move();
  return true;
}
