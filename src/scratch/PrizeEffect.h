#pragma once

#include <string>
#include <string_view>

#include "core/PrizeEffectTuning.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/runtime/Component.h"

class Animator;
class GameManager;
class Stamp;
class Text;

// One floating prize text over the ticket. The ticket keeps a few of them as a small pool, so a
// quick run of paid tickets can show several texts at once; an effect is busy from SetPrizeText
// until its "GetPrize" animation ends and calls EndAnimating.
class PrizeEffect : public Component, public AnimationEventReceiver {
public:
  // --- authored ---
  GameManager* _GameManager = nullptr;
  Text* _Text_PrizeText = nullptr;
  Animator* _Animator = nullptr;            // the effect's own animator: state "GetPrize"
  Animator* _Animator_1stPrize = nullptr;   // the celebration: trigger "1stPrize"
  Stamp* _Stamp = nullptr;
  // This effect is showing; the ticket picks the first effect where it is false.
  bool _IsAnimating = false;

  // Shows one prize of `grade` (the prize before tax and doubling); then the stamp and its sound.
  void SetPrizeText(int grade, double prize);
  // Frees the effect; called by the event at the end of "GetPrize".
  void EndAnimating();
  bool GetIsAnimating() const { return _IsAnimating; }

  // The label text: "+ " and the shown amount; the three top grades show the taxed amount and
  // the Int percentage, "(+" Int "%)". `prize` is already doubled when double income runs.
  static std::string PrizeText(int grade, double prize, int intStat, int taxRate);

  // The label's colour and size from the room's prize text values (the builder makes
  // `_Int_PoolSize` effects).
  void ApplyTuning(const PrizeEffectTuning& tuning);

  bool OnAnimationEvent(std::string_view name, const AnimationEventArg& arg) override;
  // A hidden effect's animation never reaches its end, so it would stay busy for good.
  void OnDisable() override { _IsAnimating = false; }
};
