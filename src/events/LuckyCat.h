#pragma once

#include <string>
#include <vector>

#include "core/LuckyCatTuning.h"
#include "platform/runtime/Component.h"

class BoxCollider2D;
class Clock;
class NoticeView;
class PopUpView_LuckyCat;
class Random;
class Rigidbody2D;
class SoundControl;
class SpriteRenderer;

enum class CatState : int { ready = 0, Move = 1, Stay = 2, Disappear = 3 };

// The lucky animal (a rabbit in room 1, a cat elsewhere). Once its waiting interval has passed
// since it last left, it walks in to a random spot, rests, wanders on the spot and walks back
// and forth, and walks off at an edge after it has turned twice in this room visit. A tap while
// it is out makes it vanish and opens the reward pop-up. The time it was last caught or last
// walked off is stored as "LuckyCatTime", so the interval runs on while the game is closed.
//
// Each phase is a routine that hands over to the next; a tap only marks `_IsClicked`, and the
// watcher routine `Show` answers it on the same frame.
class LuckyCat : public Component {
public:
  static constexpr const char* _Key = "LuckyCatTime";

  // --- authored ---
  NoticeView* _NoticeView = nullptr;
  SoundControl* _SoundControl = nullptr;
  Clock* _Clock = nullptr;  // the time, and the way to the game manager
  Rigidbody2D* _Rigidbody = nullptr;
  BoxCollider2D* _Collider = nullptr;  // on the sprite's object: a hidden cat takes no taps
  SpriteRenderer* _Sprite = nullptr;
  PopUpView_LuckyCat* _PopUpView = nullptr;
  std::string _Sprite_Idle;
  std::vector<std::string> _Arr_IdleMotionSprite;
  std::vector<std::string> _Arr_MoveSprite;
  int _Int_MinApperTime = 600;
  int _Int_MaxApperTime = 1200;
  float _Float_MinPos_X = -2.5f;
  float _Float_MaxPos_X = 2.5f;
  float _Float_MinMoveTime = 1.0f;
  float _Float_MaxMoveTime = 2.0f;
  float _Float_MoveSpeed = 0.03f;
  int _Int_IdleSpriteFrameRate = 8;
  int _Int_MoveSpriteFrameRate = 6;
  float _Float_OffScreenMargin = 30.0f;
  float _Float_StopInset = 5.0f;
  float _Float_Pos_Y = -4.9f;

  // Stops every phase and waits for the next appearance.
  void Init();
  Routine Ready();
  Routine Show();
  Routine Appearance();
  Routine Stay();
  Routine Move();

  bool HandlesPointerClick() const override { return true; }
  void OnPointerClick(const PointerEvent& e) override;

  void ApplyTuning(const LuckyCatTuning& tuning);
  void Start() override;

  CatState GetState() const { return _State; }
  int GetMoveCount() const { return _Int_MoveCount; }
  bool GetDirectionIsLeft() const { return _DirectionIsLeft; }
  float GetX() const { return _Float_X; }

private:
  // The walking flip-book, shared by walking in and wandering.
  struct WalkAnim {
    int frames = 0;  // until the next sprite
    int sprite = 0;  // the sprite shown
    int steps = 0;   // sprite changes since the last hop sound
  };
  void StepWalkAnim(WalkAnim& anim);
  void PlaceAt(float x);
  void Face(float direction);
  double StoredTime() const;
  double Now() const;
  void StoreNow();
  int RoomNum() const;
  Random& Draws() const;

  CatState _State = CatState::ready;
  int _Int_MoveCount = 0;
  bool _DirectionIsLeft = false;
  bool _IsClicked = false;
  double _Date_lastApper = 0.0;
  float _Float_X = 0.0f;  // where the cat was last put: the body only follows at physics steps
};
