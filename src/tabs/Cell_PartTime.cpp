#include "tabs/Cell_PartTime.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/Lottery.h"
#include "core/NumberText.h"
#include "core/Util.h"
#include "events/TaskControl.h"
#include "persistence/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/LanguageControl.h"
#include "presentation/NoticeView_YorN.h"
#include "scratch/SoundControl.h"
#include "tabs/PartTimeInfo.h"
#include "tabs/Tap.h"
#include "tabs/TapView.h"

namespace {

constexpr int kNameSizeUnit = 4;
constexpr double kSecondsPerDay = 86400.0;

void Show(Component* c, bool shown) {
  if (c) c->GetGameObject().SetActive(shown);
}

void Put(Text* label, const std::string& text) {
  if (label) label->SetText(text);
}

}  // namespace

std::string Cell_PartTime::RemainTimeText(double seconds) {
  // Whole seconds, as a clock shows them; a day and more shows only what is left past the days.
  const double whole = std::isfinite(seconds) && seconds > 0.0 ? std::floor(seconds) : 0.0;
  const int inDay = static_cast<int>(std::fmod(whole, kSecondsPerDay));
  // Each part is below 100 (hours below 24), so two digits always hold it.
  char text[] = "00 H 00 M 00 S ";
  const auto put = [&text](size_t at, int v) {
    text[at] = static_cast<char>('0' + v / 10);
    text[at + 1] = static_cast<char>('0' + v % 10);
  };
  put(0, inDay / 3600);
  put(5, inDay / 60 % 60);
  put(10, inDay % 60);
  return text;
}

std::string Cell_PartTime::DecTimeText(double baseWorkSec) {
  return "- " + NumberText::Format(baseWorkSec * 0.005) + "s\"";
}

int Cell_PartTime::GetTotalCellNum() {
  return _GameManger ? static_cast<int>(_GameManger->_Arr_PartTimeInfo.size()) : 0;
}

void Cell_PartTime::InitWithIndex(int index) {
  _Double_StartTime = 0.0;
  _Int_Index = index;
  _Info = nullptr;
  if (_GameManger && index >= 0 && index < GetTotalCellNum()) _Info = &_GameManger->_Arr_PartTimeInfo[static_cast<size_t>(index)];
  _Int_RefreshCount = kRefreshFrames;
  _IsStarted = false;
  _IsComplete = false;
  Init();
}

bool Cell_PartTime::GetRequirement() const {
  if (!_Info || !_GameManger) return false;
  return _GameManger->LoadPartTimeLevel(_Info->_Int_RequirementIndex) > 0 &&
         _GameManger->GetSpoonIndex() >= _Info->_Int_RequireSpoonIndex;
}

bool Cell_PartTime::GetIsCanUpgrade() {
  if (!_Info || !_GameManger) return false;
  if (_Int_Level >= _Info->_Int_MAXlevel) return false;
  return _Double_Cost <= _GameManger->GetMoney();
}

double Cell_PartTime::GetReward() const {
  if (!_Info || !_GameManger || !_GameManger->_Lottery) return 0.0;
  return _Info->GetRewardWithMPS(_GameManger->_Lottery->GetCurrentMPS());
}

void Cell_PartTime::Init() {
  if (!_Info || !_GameManger) return;
  GameManager& gm = *_GameManger;
  const PartTimeInfo& info = *_Info;
  _IsComplete = false;
  _Int_Level = gm.LoadPartTimeLevel(_Int_Index);
  _Double_StartTime = gm.LoadParttimeStartDate(_Int_Index);

  // The first job has nothing before it and is always open.
  Show(_Image_Cover, _Int_Index != 0 && !GetRequirement());

  _Double_Cost = info.GetCostWithLevel(_Int_Level);
  if (_Image_Frame && info._Int_RequireSpoonIndex >= 0 &&
      static_cast<size_t>(info._Int_RequireSpoonIndex) < _Arr_FrameSprite.size())
    _Image_Frame->SetSprite(_Arr_FrameSprite[static_cast<size_t>(info._Int_RequireSpoonIndex)]);
  if (_Image_Icon) _Image_Icon->SetSprite(info._Sprite_Icon);

  _Label_Level.Show(_Text_Level, _Int_Level, [](double level) { return "Lv " + std::to_string(static_cast<int>(level)); });
  if (_Text_Name && gm._LanguageControl) {
    gm._LanguageControl->SetLanguageToTextComp_1(*_Text_Name, kNameSizeUnit);
    _Text_Name->SetText(gm._LanguageControl->CurrentTextView("JOB_", _Int_Index));
  }
  const auto money = [](double amount) { return Util::GetMoenyString(amount); };
  const auto whole = [](double n) { return std::to_string(static_cast<int>(n)); };
  _Label_Reward.Show(_Text_Reward, GetReward(), money);
  _Label_Cost.Show(_Text_Cost, _Double_Cost, money);
  _Label_GemCost.Show(_Text_GemCost, info._Int_CostImdComp, whole);
  _Int_GemCost = info._Int_CostImdComp;
  if (_Int_Level < info._Int_MAXlevel)
    _Label_DecTime.Show(_Text_DecTime, info._Double_TotalWorkSec, [](double base) { return DecTimeText(base); });
  else
    Put(_Text_DecTime, std::string("MAX"));

  if (_Btn_Upgrade) _Btn_Upgrade->SetInteractable(GetIsCanUpgrade());
  Show(_Btn_Reward, false);
  Show(_Btn_ImdComp, true);

  if (_Int_Level > 0) {
    if (_Double_StartTime < 0.0) {
      // Owned but not working (a start lost or never written): it starts now and shows its
      // progress from the next filling on.
      gm.SavePartTimeStartTime(_Int_Index);
      if (gm._TapView) gm._TapView->AddPartTime(_Int_Index);
      return;
    }
    InitProgress();
    return;
  }

  Put(_Text_DecTime, "BUY");
  if (_Rtr_ProgressBar) _Rtr_ProgressBar->SetSize({0.0f, _Rtr_ProgressBar->Size().y});
  InitRemainTime(info.GetTotalWorkSecWithLevel(0));
  if (_Btn_ImdComp) _Btn_ImdComp->SetInteractable(false);
}

void Cell_PartTime::InitProgress() {
  if (!_Info || !_GameManger) return;
  GameManager& gm = *_GameManger;
  _IsStarted = false;
  const double now = Clock::TotalSecondOf(Context());
  double elapsed = now - _Double_StartTime;
  if (elapsed <= 0.0) {
    // A start in the future (the device clock was set back): the job starts over from now.
    gm.SavePartTimeStartTime(_Int_Index);
    _Double_StartTime = gm.LoadParttimeStartDate(_Int_Index);
    elapsed = 0.0;
  }
  const double total = _Info->GetTotalWorkSecWithLevel(_Int_Level);
  const float height = _Rtr_ProgressBar ? _Rtr_ProgressBar->Size().y : 0.0f;
  if (elapsed >= total) {
    _IsComplete = true;
    if (_Rtr_ProgressBar) _Rtr_ProgressBar->SetSize({_Float_ProgressBarOrigin_x, height});
    Show(_Btn_Reward, true);
    if (_Btn_Reward) _Btn_Reward->SetInteractable(true);
    Show(_Btn_ImdComp, false);
    Put(_Text_RemainTime, "Complete");
  } else {
    _IsComplete = false;
    _IsStarted = true;
    Show(_Btn_Reward, false);
    Show(_Btn_ImdComp, true);
    const double remain = total - elapsed;
    _Int_GemCost = _Info->GetCurrentGemCost(_Int_Level, remain);
    InitRemainTime(remain);
    if (_Rtr_ProgressBar)
      _Rtr_ProgressBar->SetSize({_Float_ProgressBarOrigin_x * static_cast<float>(elapsed / total), height});
  }
  // The button follows the full price, so the player never opens a price the wallet cannot
  // meet once the row has refreshed.
  if (_Btn_ImdComp) _Btn_ImdComp->SetInteractable(gm.GetCrystal() >= _Info->_Int_CostImdComp);
}

void Cell_PartTime::InitRemainTime(double seconds) {
  // The text shows whole seconds only, so it is composed again once a second at most.
  const double whole = std::isfinite(seconds) && seconds > 0.0 ? std::floor(seconds) : 0.0;
  _Label_RemainTime.Show(_Text_RemainTime, whole, [](double w) { return RemainTimeText(w); });
  _Label_GemCostNow.Show(_Text_GemCost, _Int_GemCost, [](double n) { return std::to_string(static_cast<int>(n)); });
}

void Cell_PartTime::LevelUp() {
  ++_Int_Level;
  if (_GameManger) _GameManger->SavePartTimeLevel(_Int_Index, _Int_Level);
}

void Cell_PartTime::Update() {
  if (!_IsStarted) return;
  if (--_Int_RefreshCount <= 0) {
    InitProgress();
    _Int_RefreshCount = kRefreshFrames;
  }
}

void Cell_PartTime::OnClickedUpgrade() {
  if (!_Info || !_GameManger) return;
  // A job at its top level sells nothing more, even if something presses the greyed button:
  // past it the work time would shrink to nothing.
  if (_Int_Level >= _Info->_Int_MAXlevel) return;
  GameManager& gm = *_GameManger;
  const int index = _Int_Index;
  const bool wasIdle = _Double_StartTime < 0.0;
  if (!gm.SubMoney(_Double_Cost)) return;
  gm._SoundControl->PlayButtonSFX_ClassUp();
  LevelUp();
  // Just bought: it goes to work now. A running job keeps its start; the shorter time of its
  // new level applies at once.
  if (wasIdle) {
    gm.SavePartTimeStartTime(index);
    if (gm._TapView) gm._TapView->AddPartTime(index);
  }
  if (_Tap) _Tap->InitCell();
  gm.CheckUpgrade();
}

void Cell_PartTime::OnClickedRewardButton() {
  // Only a finished job pays, whoever presses the button.
  if (!_Info || !_GameManger || !_IsComplete) return;
  GameManager& gm = *_GameManger;
  const int index = _Int_Index;
  gm._SoundControl->PlayButtonSFX_OK();
  const double money = GetReward();
  _IsComplete = false;
  gm.AddMoney(money);
  gm.ShowMoneyAnimOnPlayer(money);
  gm._TaskControl->Count_Parttime();

  _Double_StartTime = -1.0;
  _IsStarted = false;
  if (gm._TapView) gm._TapView->RemoveParttime(index);
  gm.SavePartTimeStartTime(index);
  if (gm._TapView) gm._TapView->AddPartTime(index);
  if (_Tap) _Tap->InitCell();
}

void Cell_PartTime::OnClickedImdCompButton() {
  if (!_Info || !_GameManger || !_IsStarted) return;
  GameManager& gm = *_GameManger;
  gm._SoundControl->PlayButtonSFX_OK();
  NoticeView_YorN* dialog = GetRoom().Instance<NoticeView_YorN>();
  if (!dialog) return;
  dialog->InitForParttime(_Int_Index, _Int_GemCost);
  dialog->Show();
}

void Cell_PartTime::OnClickedStartButton() {
  if (!_GameManger) return;
  GameManager& gm = *_GameManger;
  gm._SoundControl->PlayButtonSFX_OK();
  gm.SavePartTimeStartTime(_Int_Index);
  if (gm._TapView) gm._TapView->AddPartTime(_Int_Index);
  if (_Tap) _Tap->InitCell();
}
