/*
 * Turns one paid prize into a rising label, a stamp and a sound. SetPrizeText marks the effect
 * busy, doubles the prize if that buff runs and has PrizeText format it before the animations
 * start; the animation's closing event comes back through OnAnimationEvent and frees the effect
 * for the next prize.
 */
#include "scratch/PrizeEffect.h"

#include "core/GameManager.h"
#include "core/Util.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Text.h"
#include "scratch/BuffManager.h"
#include "scratch/SoundControl.h"
#include "scratch/Stamp.h"

// A prize of 2000 with an Int of 5 and a tax rate of 33 gets the factor (5 - 33 + 100) * 0.01 =
// 0.72, so grades 0 to 2 show 1440 and "(+5%)"; from grade 3 on the full 2000 appears.
std::string PrizeEffect::PrizeText(int grade, double prize, int intStat, int taxRate) {
  std::string text = "+ ";
  if (grade <= 2) {
    // Same factor the payout applies: the tax less one percent per Int point.
    text += Util::GetMoenyString(prize * ((intStat - taxRate + 100) * 0.01));
    text += "(+";
    text += std::to_string(intStat);
    text += "%)";
  } else {
    text += Util::GetMoenyString(prize);
  }
  return text;
}

void PrizeEffect::SetPrizeText(int grade, double prize) {
  _IsAnimating = true;
  if (_GameManager->_BufManager->_Int_BufCount_DoubleIncome > 0) prize *= 2;
  if (_Text_PrizeText) {
    _Text_PrizeText->SetText(PrizeText(grade, prize, _GameManager->GetInt(), _GameManager->_Int_TaxRate));
  }
  // The newest text floats over the older ones still rising.
  GetGameObject().SetAsLastSibling();
  if (_Animator) _Animator->Play("GetPrize");
  if (grade == 0 && _Animator_1stPrize) _Animator_1stPrize->SetTrigger("1stPrize");
  _Stamp->ShowStamp(grade);
  _GameManager->_SoundControl->PlayStampSFX();
}

void PrizeEffect::EndAnimating() { _IsAnimating = false; }

bool PrizeEffect::OnAnimationEvent(std::string_view name, const AnimationEventArg& /*arg*/) {
  if (name != "EndAnimating") return false;
  EndAnimating();
  return true;
}

void PrizeEffect::ApplyTuning(const PrizeEffectTuning& tuning) {
  if (!_Text_PrizeText) return;
  _Text_PrizeText->SetColor(tuning._Color_PrizeText);
  _Text_PrizeText->SetFontSize(tuning._Int_FontSize);
}
