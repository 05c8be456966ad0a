/*
 * Holds one pending purchase between the tap on an entry and the answer in the yes/no dialog.
 * OnClickItem stores the index, and OnClickYesBtn takes the gems, hands over the goods through
 * Pay, closes the shop and asks for a cloud save. An index of -1 means nothing is pending. Opening
 * stops game time and closing restores it, with stopped_ telling the destructor whether that is
 * still owed.
 */
#include "events/ShopControl.h"

#include <string>

#include "core/GameManager.h"
#include "core/Util.h"
#include "persistence/SocialControl.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Text.h"
#include "presentation/NoticeView.h"
#include "presentation/NoticeView_YorN.h"
#include "scratch/SoundControl.h"

namespace {
constexpr int kShopQuestion = 0;
constexpr int kTooFewGemsNotice = 1;
constexpr int kAutoScratch = 1;
constexpr int kDoubleIncome = 2;
}  // namespace

ShopControl* ShopControl::Instance(Room& room) { return room.Instance<ShopControl>(); }

void ShopControl::ApplyTuning(const ShopControlTuning& tuning) {
  _Arr_MPSRate = tuning._Arr_MPSRate;
  _Arr_Cost = tuning._Arr_Cost;
}

ShopControl::~ShopControl() {
  // Only a shop that is still open resets the scale; a closed one leaves alone whatever value is
  // set by then.
  if (stopped_) GetTime().SetTimeScale(1.0f);
}

void ShopControl::PlayOKSound() { _GameManager->_SoundControl->PlayButtonSFX_OK(); }

void ShopControl::OpenShop() {
  PlayOKSound();
  panel_Shop->SetActive(true);
  GetTime().SetTimeScale(0.0f);
  stopped_ = true;
  _Int_SelectedIndex = -1;
  const double mps = _GameManager->GetTotalMPS();
  // Bounded by the shorter list, so a label without a rate keeps its text. A rate of 100 at an
  // income of 5 shows the text for 500.
  for (size_t i = 0; i < _Arr_Text_MPS.size() && i < _Arr_MPSRate.size(); ++i)
    _Arr_Text_MPS[i]->SetText(Util::GetMoenyString(mps * _Arr_MPSRate[i]));
  for (size_t i = 0; i < _Arr_Text_Cost.size() && i < _Arr_Cost.size(); ++i)
    _Arr_Text_Cost[i]->SetText(std::to_string(_Arr_Cost[i]));
}

void ShopControl::CloseShop() {
  PlayOKSound();
  _Int_SelectedIndex = -1;
  panel_Shop->SetActive(false);
  GetTime().SetTimeScale(1.0f);
  stopped_ = false;
}

void ShopControl::OnClickItem(int index) {
  PlayOKSound();
  _Int_SelectedIndex = index;
  _NoticeView_YorN->InitWithIndex(kShopQuestion);
  _NoticeView_YorN->Show();
}

void ShopControl::OnClickYesBtn() {
  PlayOKSound();
  const int index = _Int_SelectedIndex;
  // Only an entry the shop has can be paid for; anything else is as if nothing were selected.
  if (index >= 0 && static_cast<size_t>(index) < _Arr_Cost.size()) {
    // The gems are taken first, and Pay runs only if SubCrystal reports success.
    if (_GameManager->SubCrystal(_Arr_Cost[static_cast<size_t>(index)]))
      Pay(index);
    else
      _NoticeView->ShowNoticeViewWithIndex(kTooFewGemsNotice);
  }
  // Reached on every path, also when the gems fell short or nothing was selected. Closing also
  // clears the selection, so a repeated YES buys nothing.
  CloseShop();
  SocialControl::Coroutine_SaveCloudWithSavedData(GetRoom());
}

void ShopControl::Pay(int index) {
  // Gold bags are worked out from the rate table; the entries after them are fixed boosts handled
  // in the switch.
  if (index < static_cast<int>(_Arr_MPSRate.size()) && index < ShopControlTuning::kGoldBags) {
    // The income of this moment, not the one the label was written with.
    _GameManager->GetGoldBag(_Arr_MPSRate[static_cast<size_t>(index)] * _GameManager->GetTotalMPS());
    return;
  }
  switch (index) {
    case 3:
      _GameManager->StartBuf(kAutoScratch, true);
      break;
    case 4:
      _GameManager->StartBuf(kDoubleIncome, true);
      break;
    case 5:
      _GameManager->StartBuf(kAutoScratch, true);
      _GameManager->StartBuf(kDoubleIncome, true);
      break;
    default:
      break;
  }
}

void ShopControl::OnClickNoBtn() {
  PlayOKSound();
  _Int_SelectedIndex = -1;
}

void ShopControl::OnClickedTapBtn() { _GameManager->_SoundControl->PlayStampSFX(); }
