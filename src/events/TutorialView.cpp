/*
 * Keeps one page number in step across the text and the animator's "Index"; a click locks the next
 * button until the "SetOnButton" animation event.
 */
#include "events/TutorialView.h"

#include "platform/anim/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/LanguageControl.h"

void TutorialView::Show() {
  _Int_Index = 0;
  // The click that closes the view leaves the button off, so showing it again must turn it on.
  _Btn_Next->SetInteractable(true);
  _LanguageControl->SetLanguageToTextComp(*_Text_Tutorial, 4);
  _Text_Tutorial->SetText(_LanguageControl->getCurrentLanguageText("TUTO_", 0));
  _Animator->SetInteger("Index", 0);
  GetGameObject().SetActive(true);
}

void TutorialView::Close() { GetGameObject().SetActive(false); }

void TutorialView::OnClickedButton() {
  _Btn_Next->SetInteractable(false);
  ++_Int_Index;
  // With the default maximum of 6, pages 0 to 5 are shown and the click on page 5 closes.
  if (_Int_Index >= _Int_MaxIndex) {
    Close();
    return;
  }
  _Text_Tutorial->SetText(_LanguageControl->getCurrentLanguageText("TUTO_", _Int_Index));
  _Animator->SetInteger("Index", _Int_Index);
}

void TutorialView::SetOnButton() { _Btn_Next->SetInteractable(true); }

bool TutorialView::OnAnimationEvent(std::string_view name, const AnimationEventArg& /*arg*/) {
  if (name != "SetOnButton") return false;
  SetOnButton();
  return true;
}
