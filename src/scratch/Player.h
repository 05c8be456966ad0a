#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/PlayerTuning.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Vec2.h"

class Animator;
class Comment_Player;
class FeverGauge;
class Girl;
class Rigidbody2D;
class SoundControl;
class SpriteRenderer;

// The avatar in the room: walks to and fro between two turning points while its animation says
// so, wears the fever overlay while fever runs, shows the look of the player's class tier and
// cheers on a 1st prize. It changes nothing the game keeps.
class Player : public Component, public AnimationEventReceiver {
public:
  // Where the body sits inside the avatar while it faces right (mirrored), so the mirrored body
  // covers the same ground as the unmirrored one.
  static constexpr Vec2 kFlippedBodyPos{1.7f, 0.0f};

  // --- authored ---
  Comment_Player* _Comment = nullptr;
  SoundControl* _SoundControl = nullptr;
  FeverGauge* _FeverGauge = nullptr;        // read every frame
  SpriteRenderer* _PlayerSprite = nullptr;  // the body; mirrored while walking right
  SpriteRenderer* _FeverSprite = nullptr;   // the fever overlay; empty outside fever
  Rigidbody2D* _Rigidbody = nullptr;        // moves the avatar while walking (kinematic)
  Animator* _Animator = nullptr;            // parameters "SpoonIndex", "Count", trigger "FirstPrize"
  std::vector<std::string> _Arr_BasicSprite;  // body look per displayed class
  std::vector<std::string> _Arr_FeverSprite;  // fever overlay flip-book
  float _Float_MoveSpeed = 0.02f;   // world units per step
  float _Float_Max_x = 1.0f;        // right turning point
  float _Float_Min_x = -1.0f;       // left turning point
  int _Int_FeverFrameCount = 3;     // extra frames each overlay frame is held
  std::vector<Girl*> _Arr_Girl;     // companions that cheer on a 1st prize

  // (Re)starts the avatar for class tier `SpoonIndex`: shown, standing, facing left, and its
  // per-frame routine running.
  void InitPlayer(int SpoonIndex);
  // The 1st-prize celebration: the avatar's and every shown companion's.
  void GetFirstPrize();
  // --- called by the avatar's animation events ---
  void StartMove() { IsMove = true; }
  void EndMove() { IsMove = false; }
  // Stops walking and puts on the body look of the animator's current "SpoonIndex".
  void InitPlayerSprite();
  void PlayerFirstPrizeSFX();
  // One walking step, turning round at the turning points.
  void Move();

  // One step of the per-frame routine, given the gauge's value and fever state: the animator
  // hears the value, the overlay flips on in fever, and a walking avatar takes its step.
  void ScratchStep(int count, bool isFever);

  Vec2 GetDirection() const { return _Direction; }
  bool GetIsMove() const { return IsMove; }

  // The class the avatar shows for tier `spoonIndex` in room `sceneNum`: the first two rooms
  // have no looks for the top tiers and show their own highest instead.
  static int DisplayedClass(int sceneNum, int spoonIndex);
  // The overlay's scale for a gauge value: (count - 700) / 30 + 30 in whole numbers.
  static float FeverScale(int count);

  // The room's avatar values: walking, overlay timing and the sprite lists.
  void ApplyTuning(const PlayerTuning& tuning);

  bool OnAnimationEvent(std::string_view name, const AnimationEventArg& arg) override;

private:
  // The per-frame routine, for the avatar's whole life.
  Routine Scratch();
  void FaceLeft();
  void FaceRight();

  Vec2 _Direction{-1.0f, 0.0f};
  bool IsMove = false;
  // The per-frame routine's own counters: overlay frame and frames it is still held.
  int feverFrame_ = 0;
  int feverHold_ = 0;
};
