#pragma once

#include <string_view>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Vec2.h"

class Animator;
class Rigidbody2D;
class SpriteRenderer;

// A companion who joins the room once the player is popular enough: strolls left and right
// between two turning points, pausing now and then, and cheers when the avatar wins a 1st
// prize. Its walk animation takes the steps (an event calls Move); the walk routine only says
// when to walk and when to stand.
class Girl : public Component, public AnimationEventReceiver {
public:
  // --- authored ---
  SpriteRenderer* _SpriteRenderer = nullptr;  // flipped while walking right
  Rigidbody2D* _Rigidbody = nullptr;          // moves the companion (kinematic)
  Animator* _Animator = nullptr;              // bool "IsMove", trigger "GetPrize"
  float _Float_MoveSpeed = 0.03f;             // world units per step
  float _Float_MAX_X = 2.5f;                  // right turning point
  float _Float_MIN_X = -2.5f;                 // left turning point

  // Shows the companion and (re)starts its walk routine.
  void Init();
  // One walking step, turning round at the turning points.
  void Move();
  // The cheer on a 1st prize.
  void ShowPrizeAnim();

  // On its first frame shown, it faces a random way and starts walking.
  void Start() override;
  bool OnAnimationEvent(std::string_view name, const AnimationEventArg& arg) override;

  Vec2 GetDirection() const { return _Direction; }
  bool IsWalking() const { return walking_; }

private:
  Routine RUN();
  void FaceLeft();
  void FaceRight();

  Vec2 _Direction{-1.0f, 0.0f};
  // The walk routine's own: seconds left in the phase and whether it is a walking phase.
  int remain_ = 0;
  bool walking_ = false;
};
