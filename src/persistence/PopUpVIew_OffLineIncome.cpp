/*
 * Turns counted seconds into the money the friends earned, offers it in a pop-up and pays it out.
 * The amount is fixed when the pop-up opens and kept until it is taken plain or, after a finished
 * video, doubled. An active pop-up means the amount is still unpaid, so paying also closes it.
 */
#include "persistence/PopUpVIew_OffLineIncome.h"

#include <string>

#include "core/GameManager.h"
#include "core/Util.h"
#include "events/ADControl.h"
#include "persistence/Clock.h"
#include "platform/net/Network.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Text.h"
#include "presentation/LanguageControl.h"
#include "presentation/NoticeView.h"
#include "scratch/SoundControl.h"

namespace {
// How much the labels grow in Korean.
constexpr int kSizeUnit = 3;
constexpr int kNoNetworkNotice = 0;
}  // namespace

void PopUpVIew_OffLineIncome::InitOffLineIncome(double rate) {
  // At an income of 50 a second, 120 counted seconds give 6000. The test below is written as a
  // negation so that NaN, which compares false with everything, also becomes 0.
  _money = _GameManager->GetTotalFriendsMPS() * rate;
  // Never a debt: a rate can only come out negative from a clock that ran backwards.
  if (!(_money > 0.0)) _money = 0.0;
  const LanguageControl* language = LanguageControl::Instance(GetRoom());
  const auto fill = [&](Text* label, std::string text) {
    if (!label) return;
    if (language) language->SetLanguageToTextComp(*label, kSizeUnit);
    label->SetText(text);
  };
  const auto word = [&](const char* key) { return language ? language->getCurrentLanguageText(key) : std::string(); };
  fill(_Text_Title, word("OFFLINE_T"));
  fill(_Text_Description, Util::GetMoenyString(_money) + word("OFFLINE_D"));
  fill(_Text_No, word("AD_NO"));
  fill(_Text_Yes, word("AD_YES"));
  ShowPopUpView();
}

void PopUpVIew_OffLineIncome::ShowPopUpView() { GetGameObject().SetActive(true); }

void PopUpVIew_OffLineIncome::ClosePupUpView() { GetGameObject().SetActive(false); }

void PopUpVIew_OffLineIncome::OnClicked_NoButton() {
  _GameManager->_SoundControl->PlayButtonSFX_OK();
  _GameManager->AddMoney(_money);
  _GameManager->ShowMoneyAnimOnPlayer(_money);
  ClosePupUpView();
  _GameManager->_Clock->SaveLastTime();
}

void PopUpVIew_OffLineIncome::OnClicked_YesButton() {
  _GameManager->_SoundControl->PlayButtonSFX_OK();
  // Nothing is paid or closed here: the amount waits for AdIsFinish, and until then the player can
  // still take it plain.
  const Network* net = Context().Net();
  if (net && net->IsReachable()) {
    if (_AdControl) _AdControl->ShowAd(kRewardIndex);
  } else if (_NoticeView) {
    _NoticeView->ShowNoticeViewWithIndex(kNoNetworkNotice);
  }
}

void PopUpVIew_OffLineIncome::AdIsFinish(bool isSuccess) {
  // Taken already while the video played (a tap that got past it): paying again would give the
  // same time away twice.
  if (!GetGameObject().ActiveSelf()) return;
  if (isSuccess) {
    _GameManager->AddMoney(2.0 * _money);
    _GameManager->ShowMoneyAnimOnPlayer(2.0 * _money);
    ClosePupUpView();
  } else {
    // A video not watched to its end goes the plain way: a kept amount of 6000 pays 6000, where a
    // finished video pays 12000.
    OnClicked_NoButton();
  }
  _GameManager->_Clock->SaveLastTime();
}
