#include "presentation/NoticeView_YorN.h"

#include <string>

#include "core/GameManager.h"
#include "events/ShopControl.h"
#include "persistence/Clock.h"
#include "persistence/SocialControl.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/services/Shell.h"
#include "platform/ui/Text.h"
#include "presentation/LanguageControl.h"
#include "presentation/LocalNotificationManager.h"
#include "scratch/SoundControl.h"

namespace {
// How much the labels grow in Korean.
constexpr int kSizeUnit = 3;
// These numbers are also the index passed to the text lookup, and DialogBuilder passes 1 and 2 as
// plain literals, so renumbering must change the language table and the callers together.
constexpr int kShopIndex = 0;
constexpr int kResetIndex = 1;
constexpr int kQuitIndex = 2;
constexpr int kParttimeIndex = 3;
}  // namespace

void NoticeView_YorN::InitWithIndex(int index) {
  // Stored before the language lookup, so YES and NO still act correctly when the labels stay
  // blank for want of a LanguageControl.
  _Int_Index = index;
  const LanguageControl* language = LanguageControl::Instance(GetRoom());
  if (!language) {
    if (_Text_Title) _Text_Title->SetText("");
    if (_Text_Desc) _Text_Desc->SetText("");
    return;
  }
  if (_Text_Title) {
    language->SetLanguageToTextComp(*_Text_Title, kSizeUnit);
    _Text_Title->SetText(language->getCurrentLanguageText("NOTI_YN_T", index));
  }
  if (_Text_Desc) {
    language->SetLanguageToTextComp(*_Text_Desc, kSizeUnit);
    _Text_Desc->SetText(language->getCurrentLanguageText("NOTI_YN_D", index));
  }
}

void NoticeView_YorN::InitForParttime(int index, int cost) {
  _Int_ParttimeIndex = index;
  // The price is fixed here: YES charges this stored cost, however long the dialog has been open.
  _Int_GemCost = cost;
  InitWithIndex(kParttimeIndex);
}

void NoticeView_YorN::Show() { GetGameObject().SetActive(true); }

void NoticeView_YorN::Close() { GetGameObject().SetActive(false); }

void NoticeView_YorN::OnClicked_BtnYES() {
  PlayOKSound();
  switch (_Int_Index) {
    case kShopIndex:
      _ShopControl->OnClickYesBtn();
      break;
    case kResetIndex:
      _GameManager->ResetData();
      break;
    case kQuitIndex:
      QuitGame();
      break;
    case kParttimeIndex:
      // Too few gems: the job simply keeps running.
      if (_GameManager->SubCrystal(_Int_GemCost)) {
        _GameManager->CompletePartTimeStartTime(_Int_ParttimeIndex);
        SocialControl::Coroutine_SaveCloudWithSavedData(GetRoom());
      }
      break;
    default:
      break;
  }
  Close();
}

void NoticeView_YorN::OnClicked_BtnNO() {
  PlayOKSound();
  if (_Int_Index == kShopIndex) _ShopControl->OnClickNoBtn();
  Close();
}

void NoticeView_YorN::DelayQuit() {
  if (Shell* shell = Context().GetShell()) shell->Quit();
}

void NoticeView_YorN::QuitGame() {
  _GameManager->_Clock->SaveLastTime();
  LocalNotificationManager::ScheduleOnLeave(*_GameManager);
  // The dialog closes right after this, and a hidden object's routines end with it, so the
  // wait runs on the game manager, which stays for the whole room.
  _GameManager->StopRoutine("DelayQuit");
  _GameManager->StartRoutine("DelayQuit", DelayQuitRoutine());
}

Routine NoticeView_YorN::DelayQuitRoutine() {
  co_await Seconds(kQuitDelay);
  // On a device that ignores the first request the game keeps asking.
  for (;;) {
    // Asked 0.5 s after the routine starts, then at 1.5 s, 2.5 s and so on. The call goes through
    // this dialog, so its object must still exist, though it is hidden.
    DelayQuit();
    co_await Seconds(kQuitRepeat);
  }
}

void NoticeView_YorN::PlayOKSound() {
  _GameManager->_SoundControl->PlayButtonSFX_OK();
}
