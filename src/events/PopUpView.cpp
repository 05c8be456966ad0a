/*
 * Runs one pop-up object as either the free-coin face or the settings face, swapping frame, title
 * and button groups. Opening a face stops the running routines first, then sets the labels and
 * switches from the current state. The video amount is worked out on opening, refreshed when the
 * cool-down ends, and handed out by GetAdReward. The review spans several calls: the click stores
 * its time and raises a flag, the return to the game starts WaitForReward, and that routine pays
 * or clears the stored time.
 */
#include "events/PopUpView.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/NumberText.h"
#include "core/PrefKeys.h"
#include "core/SaveManager.h"
#include "core/StoredNumber.h"
#include "core/Util.h"
#include "events/ADControl.h"
#include "persistence/Clock.h"
#include "persistence/PVS.h"
#include "persistence/SocialControl.h"
#include "platform/io/BuildSettings.h"
#include "platform/net/Network.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/services/Shell.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/LanguageControl.h"
#include "presentation/LocalNotificationManager.h"
#include "presentation/NoticeView.h"
#include "presentation/NoticeView_Reward.h"
#include "presentation/NoticeView_YorN.h"
#include "scratch/SoundControl.h"

namespace {
constexpr int kFreeCoinReward = 1;
constexpr int kReviewRefusedNotice = 5;
constexpr int kResetQuestion = 1;
constexpr const char* kThanks = "Thanks";

// These overloads accept null, so an authored field left empty is skipped. Fields used directly,
// such as _Btn_WatchAD or _Image_Frame, have to be set.
void SetShown(GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}
void SetShown(Button* b, bool shown) {
  if (b) b->GetGameObject().SetActive(shown);
}
void SetShown(Text* t, bool shown) {
  if (t) t->GetGameObject().SetActive(shown);
}
void SetShown(Image* i, bool shown) {
  if (i) i->GetGameObject().SetActive(shown);
}
}  // namespace

PopUpView* PopUpView::Instance(Room& room) { return room.Instance<PopUpView>(); }

// A new rate leaves an amount already worked out as it is; it counts from the next opening or the
// end of a running cool-down.
void PopUpView::ApplyTuning(const PopUpViewTuning& tuning) {
  _Double_ADRewardRate = tuning._Double_ADRewardRate;
  _Double_WaitForReward = tuning._Double_WaitForReward;
  _Int_RewardReview = tuning._Int_RewardReview;
}

// Negative time counts as zero, and the seconds are not padded: 605.9 gives 10 whole minutes and a
// remainder of 5.9, so "10 : 5".
std::string PopUpView::RemainText(double seconds) {
  const double r = seconds > 0.0 ? seconds : 0.0;
  const long long minutes = static_cast<long long>(r / 60.0);
  const long long rest = static_cast<long long>(std::fmod(r, 60.0));
  return std::to_string(minutes) + " : " + std::to_string(rest);
}

void PopUpView::PlayOKSound() { _GameManager->_SoundControl->PlayButtonSFX_OK(); }

// Without a title label or a language control the title stays as it was. The label is adapted to
// the language before its text is set.
void PopUpView::SetTitle(const char* key) {
  if (!_Text_Title) return;
  const LanguageControl* language = _GameManager->_LanguageControl;
  if (!language) return;
  language->SetLanguageToTextComp(*_Text_Title, 3);
  _Text_Title->SetText(language->getCurrentLanguageText(key));
}

void PopUpView::SetSettingButtonsShown(bool shown) {
  for (Button* b : {_Btn_Noti, _Btn_BGM, _Btn_SFX, _Btn_MoreGames, _Btn_Rank, _Btn_Credit, _Btn_Reset, _Btn_CloudSave,
                    _Btn_CloudLoad})
    SetShown(b, shown);
  for (GameObject* extra : _Arr_SettingExtra) SetShown(extra, shown);
}

void PopUpView::SetFreeCoinButtonsShown(bool shown) {
  for (Button* b : {_Btn_FreeCoin, _Btn_Review, _Btn_WatchAD}) SetShown(b, shown);
  for (GameObject* extra : _Arr_FreeCoinExtra) SetShown(extra, shown);
}

// ---------------------------------------------------------------- the free-coin face

void PopUpView::ShowFreeCoinPopUp() {
  // A face opened again starts over: a countdown of the last opening must not run on beside it.
  StopAllRoutines();
  if (!_Arr_FrameSprite.empty()) _Image_Frame->SetSprite(_Arr_FrameSprite[0]);
  GetGameObject().SetActive(true);
  SetTitle("POPUP_T0");
  SetSettingButtonsShown(false);
  SetFreeCoinButtonsShown(true);

  // At the default rate of 300, a total of 20 offers 6000. The amount is fixed here so that the
  // button and GetAdReward agree on it.
  _Double_ADReward = _GameManager->GetTotalMPS() * _Double_ADRewardRate;
  const Network* net = Context().Net();
  if (net && net->IsReachable()) {
    // Zero or less means the cool-down is over; otherwise the remaining time takes the place of
    // the amount until CheckADTime swaps them back.
    if (_Clock->GetAdRemainTime() <= 0.0) {
      ShowADReady();
    } else {
      _Btn_WatchAD->SetInteractable(false);
      SetShown(_Text_ADRemainTime, true);
      SetShown(_Text_ADReward, false);
      StartRoutine("CheckADTime", CheckADTime());
    }
    // The key holds the click time, or "0" while the review is still on offer, so anything other
    // than zero locks the button.
    if (StoredNumber::Read(Context(), PrefKeys::Review, "0") != 0.0) {
      _Btn_Review->SetInteractable(false);
      _Text_ReviewReward->SetText(kThanks);
    } else {
      _Btn_Review->SetInteractable(true);
      _Text_ReviewReward->SetText(std::to_string(_Int_RewardReview) + " GEM");
    }
    _Btn_FreeCoin->SetInteractable(true);
  } else {
    // No routine is started on this branch, so the buttons stay locked until the face is opened
    // again, even if the network returns meanwhile.
    _Btn_FreeCoin->SetInteractable(false);
    _Btn_WatchAD->SetInteractable(false);
    SetShown(_Text_ADRemainTime, true);
    _Text_ADRemainTime->SetText("NETWORK ERROR");
    SetShown(_Text_ADReward, false);
    _Btn_Review->SetInteractable(false);
    _Text_ReviewReward->SetText(std::to_string(_Int_RewardReview) + "GEM");
  }
}

void PopUpView::ShowADReady() {
  _Btn_WatchAD->SetInteractable(true);
  SetShown(_Text_ADRemainTime, false);
  SetShown(_Text_ADReward, true);
  _Text_ADReward->SetText(Util::GetMoenyString(_Double_ADReward));
}

Routine PopUpView::CheckADTime() {
  for (;;) {
    const double r = _Clock->GetAdRemainTime();
    // Leaving before the text is written keeps a finished or negative time off the label;
    // ShowADReady then hides it.
    if (r <= 0.0) break;
    _Text_ADRemainTime->SetText(RemainText(r));
    // Checking more than once a second keeps the whole seconds on the label from visibly skipping.
    // CloseView or opening a face ends the loop early.
    co_await Seconds(kCheckADTimeEvery);
  }
  // The income may have grown while the player waited.
  _Double_ADReward = _GameManager->GetTotalMPS() * _Double_ADRewardRate;
  ShowADReady();
}

// Zero doubles as the mark for "not worked out yet", so a zero amount is computed again on the
// next call, while a positive one is kept.
double PopUpView::GetAdReward() {
  if (_Double_ADReward > 0.0) return _Double_ADReward;
  _Double_ADReward = _GameManager->GetTotalMPS() * _Double_ADRewardRate;
  return _Double_ADReward;
}

void PopUpView::OnClicked_WatchAD() {
  PlayOKSound();
  _ADControl->ShowAd(kFreeCoinReward);
}

void PopUpView::OnClicked_FreeCoin() { PlayOKSound(); }

// ---------------------------------------------------------------- the review

void PopUpView::OnClicked_Review() {
  PlayOKSound();
  // The time has to be stored before the store page opens: ReturnedFromStore ignores a value of
  // zero, and WaitForReward measures the absence from it.
  Context().Prefs()->SetString(PrefKeys::Review, NumberText::Format(_Clock->GetTotalSecond()));
  _IsReview = true;
  SaveManager::SaveImd(Context());
  OpenSetting("storePageUrl");
}

void PopUpView::OnApplicationPause(bool paused) {
  if (!paused) ReturnedFromStore();
}

// On the desktop the browser takes the focus without pausing the game, so coming back to the
// window is the return from the store page there; the first of the two events decides.
void PopUpView::OnApplicationFocus(bool focused) {
  if (focused) ReturnedFromStore();
}

// Both the pause and the focus event end up here. Clearing the flag at the end lets only the first
// one after a click start the decision; ordinary focus changes stop at the first check.
void PopUpView::ReturnedFromStore() {
  if (!_IsReview) return;
  if (StoredNumber::Read(Context(), PrefKeys::Review, "0") > 0.0) {
    StopRoutine("WaitForReward");
    StartRoutine("WaitForReward", WaitForReward());
  }
  _IsReview = false;
}

// The routine contains no wait, so it decides in a single pass. CloseView stops this object's
// routines, this one included, so no wait may be added after it.
Routine PopUpView::WaitForReward() {
  SetShown(_Cover, true);
  const double clicked = StoredNumber::Read(Context(), PrefKeys::Review, "0");
  // The tuning value acts only as a switch here: zero or less turns every review down. Otherwise a
  // click at 1000 is refused on a return at 1009 and paid at 1010.
  if (_Double_WaitForReward > 0.0 && _Clock->GetTotalSecond() - clicked >= kReviewSeconds) {
    SetShown(_Cover, false);
    CloseView();
    _NoticeViewReward->ShowReward_Gem(kReviewGems);
    _GameManager->AddCrystal(kReviewGems);
    _Text_ReviewReward->SetText(kThanks);
  } else {
    SetShown(_Cover, false);
    CloseView();
    // Back to "0", the value that makes ShowFreeCoinPopUp offer the review again. On the paying
    // branch the click time stays, which keeps the button locked.
    Context().Prefs()->SetString(PrefKeys::Review, "0");
    SaveManager::SaveImd(Context());
    _NoticeView->ShowNoticeViewWithIndex(kReviewRefusedNotice);
  }
  co_return;
}

// ---------------------------------------------------------------- the settings face

void PopUpView::ShowSettingView() {
  StopAllRoutines();
  GetGameObject().SetActive(true);
  if (_Arr_FrameSprite.size() > 1) _Image_Frame->SetSprite(_Arr_FrameSprite[1]);
  SetTitle("POPUP_T1");
  SetSettingButtonsShown(true);
  SetFreeCoinButtonsShown(false);
  // The switches are read again on each opening, because the click handlers flip these copies and
  // save the result.
  _IsNotiON = _GameManager->LoadNotiIsOn();
  _IsBGMON = _GameManager->LoadBGMIsOn();
  _IsSFXON = _GameManager->LoadSFXIsOn();
  SetShown(_Image_Noti_ON, _IsNotiON);
  SetShown(_Image_BGM_ON, _IsBGMON);
  SetShown(_Image_SFX_ON, _IsSFXON);
}

void PopUpView::OnClicked_Noti() {
  _IsNotiON = !_IsNotiON;
  _GameManager->SaveNotiIsOn(_IsNotiON);
  LocalNotificationManager::OnSwitchChanged(*_GameManager, _IsNotiON);
  SetShown(_Image_Noti_ON, _IsNotiON);
}

void PopUpView::OnClicked_BGM() {
  _IsBGMON = !_IsBGMON;
  // Saved before InitSound, which is given no value of its own; the click sound comes last, after
  // the sound setup has been redone.
  _GameManager->SaveBGMIsOn(_IsBGMON);
  SetShown(_Image_BGM_ON, _IsBGMON);
  _GameManager->InitSound();
  PlayOKSound();
}

void PopUpView::OnClicked_SFX() {
  _IsSFXON = !_IsSFXON;
  _GameManager->SaveSFXIsOn(_IsSFXON);
  SetShown(_Image_SFX_ON, _IsSFXON);
  _GameManager->InitSound();
  PlayOKSound();
}

void PopUpView::OpenSetting(const char* name) {
  // The addresses are settings of the build; the shell hands them to the browser as they are,
  // and an empty one opens nothing.
  const BuildSettings* settings = Context().Service<BuildSettings>();
  // A missing settings service yields an empty address and so ends the same way as one that was
  // never filled in.
  const std::string url = settings ? settings->Text(name) : std::string();
  Shell* shell = Context().GetShell();
  if (!url.empty() && shell) shell->OpenUrl(url);
}

void PopUpView::OnClicked_MoreGames() {
  PlayOKSound();
  OpenSetting("developerPageUrl");
}

void PopUpView::OnClicked_Rank() {
  PlayOKSound();
  SocialControl::ShowLeaderboard(GetRoom());
}

void PopUpView::OnClicked_Achievement() {
  PlayOKSound();
  SocialControl::ShowAchievement(GetRoom());
}

void PopUpView::OnClicked_Credit() {
  PlayOKSound();
  SetShown(CreditView, true);
}

// Nothing is reset here; the click only opens the yes-or-no question.
void PopUpView::OnClicked_Reset() {
  PlayOKSound();
  _NoticeView_YorN->InitWithIndex(kResetQuestion);
  _NoticeView_YorN->Show();
}

void PopUpView::OnClicked_Save() {
  // The loading display goes up before the cloud call. Each of the two objects is looked up at the
  // click and skipped if the room has none.
  if (PVS* pvs = PVS::Instance(GetRoom())) pvs->ShowLoading(true);
  if (SocialControl* social = SocialControl::Instance(GetRoom())) social->Coroutine_SaveCloudWithSavedData();
}

void PopUpView::OnClicked_Load() {
  if (PVS* pvs = PVS::Instance(GetRoom())) pvs->ShowLoading(true);
  if (SocialControl* social = SocialControl::Instance(GetRoom())) social->Coroutine_LoadCloud();
}

void PopUpView::OnClicked_Close() { CloseView(); }

// Stopping the routines keeps a countdown or a review decision from carrying on behind the hidden
// pop-up.
void PopUpView::CloseView() {
  StopAllRoutines();
  GetGameObject().SetActive(false);
}
