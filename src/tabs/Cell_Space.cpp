#include "tabs/Cell_Space.h"

#include "core/GameManager.h"
#include "persistence/PopUpVIew_OffLineIncome.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/LanguageControl.h"
#include "presentation/NoticeView.h"

void Cell_Space::InitWithIndex(int index) {
  // The list's entry is kept (the row's content is its room's, whichever entry it stands at).
  _Int_Index = index;
  if (const LanguageControl* language = _GameManager->_LanguageControl) {
    for (Text* label : {_Text_Name, _Text_About})
      if (label) language->SetLanguageToTextComp(*label, 0);
    if (_Text_Name) _Text_Name->SetText(language->CurrentTextView("SPACE_", _Int_TargetScenNum));
    if (_Text_About) _Text_About->SetText(language->CurrentTextView("SPACE_D", _Int_TargetScenNum));
  }
  if (_Int_TargetScenNum == _GameManager->_Int_SceneNum) {
    // Here already: nothing to open and nowhere to go, whether or not its key is owned.
    _Btn_Move->SetInteractable(false);
    _Gobj_Lock->SetActive(false);
    _Gobj_Cover->SetActive(false);
    return;
  }
  _Btn_Move->SetInteractable(true);
  const bool locked = !_GameManager->LoadItem(_Int_RequireItemIndex);
  _Gobj_Lock->SetActive(locked);
  _Gobj_Cover->SetActive(locked);
}

void Cell_Space::OnClicked_BtnMove() {
  GameManager& gm = *_GameManager;
  if (_Int_TargetScenNum == kComingRoom) {
    if (gm._PupUpView_OffLine && gm._PupUpView_OffLine->_NoticeView)
      gm._PupUpView_OffLine->_NoticeView->ShowNoticeViewWithIndex(kComingNotice);
    return;
  }
  gm.ChangeScene(_Int_TargetScenNum);
}
