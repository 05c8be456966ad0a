#include "events/TaskView.h"

#include "core/GameManager.h"
#include "core/NumberText.h"
#include "core/Util.h"
#include "events/TaskControl.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/LanguageControl.h"
#include "scratch/SoundControl.h"

namespace {
// The money task counts money; every other task counts events.
constexpr int kMoneyTask = 1;
}  // namespace

std::string TaskView::RewardText(double reward, bool isGem) {
  if (isGem) return "Reward : " + NumberText::Format(reward) + "Gem";
  return "Reward : " + Util::GetMoenyString(reward);
}

std::string TaskView::CountText(int index, double count, double goalCount) {
  if (index == kMoneyTask) return Util::GetMoenyString(count) + "/" + Util::GetMoenyString(goalCount);
  return NumberText::Format(count) + "/" + NumberText::Format(goalCount);
}

void TaskView::ShowTaskViewWithIndex(int index) {
  if (_IsShown) _Animator->SetTrigger("Exit");
  _Int_Index = index;
  _IsShown = false;
  _IsComplete = false;
  _IsClaimed = false;
  // A completion or a claim of the task before must not carry over to this one.
  _Animator->ResetTrigger("Complete");
  _Btn_Reward->SetInteractable(false);
  if (LanguageControl* language = _GameManager->_LanguageControl) {
    language->SetLanguageToTextComp(*_Text_Title, 3);
    language->SetLanguageToTextComp(*_Text_Count, 3);
    _Text_Title->SetText(language->getCurrentLanguageText("TASK_", index));
  }
  _Animator->SetTrigger("Show");
}

void TaskView::AfterShow() {
  // A task finished before its panel came in can be claimed while it still slides; the panel
  // then folds away at the end of the slide, and calling it shown would send the next task's
  // panel out again as soon as it came in.
  if (_IsClaimed) return;
  _IsShown = true;
}

void TaskView::GetReward() {
  // The button is off until the task completes; a second tap in the same frame finds the
  // task already paid.
  if (!_IsComplete) return;
  _IsComplete = false;
  _Btn_Reward->SetInteractable(false);
  _Int_Index = 0;
  _IsShown = false;
  _IsClaimed = true;
  _GameManager->_SoundControl->PlaySuccessSFX();
  _TaskControl->GetReward();
  _Animator->SetTrigger("Hide");
}

void TaskView::Complete() {
  if (_IsComplete) return;
  _IsComplete = true;
  _Btn_Reward->SetInteractable(true);
  _Animator->SetTrigger("Complete");
}

void TaskView::SetCount(double count, double goalCount) {
  _Text_Count->SetText(CountText(_Int_Index, count, goalCount));
  if (goalCount <= count) Complete();
}

void TaskView::SetReward(double reward, bool isGem) {
  _Image_RewardIcon->SetSprite(isGem ? _Sprite_Gem : _Sprite_Coin);
  _Text_Reward->SetText(RewardText(reward, isGem));
}

bool TaskView::OnAnimationEvent(std::string_view name, const AnimationEventArg& /*arg*/) {
  if (name != "AfterShow") return false;
  AfterShow();
  return true;
}
