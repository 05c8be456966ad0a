#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Vec2.h"

class Animator;
class FriendInfo;
class GameManager;
class GameObject;
class RectTransform;
class SpriteRenderer;
class Text;
class Transform;

// One friend actor in the room: the friend of one type, shown in the highest class the player
// owns of it. An owned friend works through its income cycle again and again: it works for its
// work duration (half of it on a fever cycle), plays its payout animation with a floating label
// of the amount, and pays that amount into the wallet once the label has gone.
class Friend : public Component, public AnimationEventReceiver {
public:
  // --- authored ---
  int _Int_IncomeTextFrame = 40;  // frames of the label animation: half rising, half falling
  GameManager* _GameManager = nullptr;
  Transform* _Tr_Friend = nullptr;           // where the actor stands in the room
  SpriteRenderer* _SpriteRenderer = nullptr;  // the friend's picture; its object is hidden while empty
  GameObject* _Gobj_Fever = nullptr;          // shown through a fever cycle
  Text* _Text_Income = nullptr;               // the floating payout label, on a canvas
  RectTransform* _Rtr_Income = nullptr;       // the label's rectangle, anchored at the canvas's top-left
  float _Float_IncomeTextSpeed = 1.0f;        // canvas units the label moves a frame
  Animator* _Animator = nullptr;              // int "Class", states "Empty" and "GetPrize_<class>"
  // The actor's walk between its two turning points; its events call MoveLeft and MoveRight.
  Animator* _Animator_Walk = nullptr;
  float _FloatOrigin_X = 0.0f;                // home x; the left turning point is 5 to its left

  // --- state ---
  int _Int_Level = 0;
  int _Int_Class = -1;
  double _Double_MPS = 0.0;
  double _Double_Income = 0.0;
  // The label's home position on its canvas (a flat canvas needs no depth).
  Vec2 _Vector3_IncomeTextOriginPos{};
  const FriendInfo* _Info = nullptr;
  bool _IstAnimating = false;

  // Binds `info`, or empties the actor for null. A record of a lower class than the one shown
  // changes nothing; the record already bound keeps its cycle and only refreshes its level;
  // any other record restarts the actor on it, dropping a cycle under way unpaid.
  void InitWithInfo(const FriendInfo* info);
  // Level, MPS and income from the stored level of the bound record.
  void Init();
  // Starts the label animation; the payout animation calls it.
  void ShowIncomeText();
  // --- called by the actor's walk ---
  void MoveLeft();
  void MoveRight();

  int GetLevel() const { return _Int_Level; }
  double GetMPS() const { return _Double_MPS; }
  double GetIncome() const { return _Double_Income; }
  // The price of the bound record's next level.
  double GetCost() const;
  bool GetIsCanUpgrade() const;

  // The draw r (0 to 999) a cycle must stay under to be a fever cycle: the record's chance
  // plus a twentieth of Mood, worked out in single precision and cut toward zero.
  static int FeverThreshold(int feverChance, int mood);
  static bool IsFeverCycle(int r, int feverChance, int mood) { return r < FeverThreshold(feverChance, mood); }
  // Money a friend of `info` at `level` earns a second over many cycles, for a player of
  // `mood`: the income of a cycle over its mean length, fever cycles counted at their share,
  // plus `payoutSeconds` from the end of the work to the payment (the payout animation up to
  // the label's end).
  static double ExpectedIncomePerSecond(const FriendInfo& info, int level, int mood, double payoutSeconds);

  void Awake() override;
  bool OnAnimationEvent(std::string_view name, const AnimationEventArg& arg) override;

private:
  // The income cycle, for as long as a record is bound.
  Routine Run();
  // The label rising and fading in, then falling and fading out; its end releases the cycle.
  Routine IncomeTextAnim();
  // Label hidden, see-through and back at its home.
  void ResetIncomeText();
  void SetPosX(float x);

  // "GetPrize_<class>" for each class, made once so that a payout builds no name.
  std::vector<std::string> prizeStates_;
};
