/*
 * Shows the reward for a caught animal and pays it once. InitLuckyCatEvent works out money, gems
 * and description and opens the pop-up, where a routine types the text. The plain button pays at
 * once; the video button only asks for a video, whose end comes back through AdIsFinish and pays
 * double or plain. Both ways go through Pay, which closes the pop-up, and the closed state tells a
 * late video result that the reward is gone.
 */
#include "events/PopUpView_LuckyCat.h"

#include <string>
#include <string_view>

#include "core/GameManager.h"
#include "core/Lottery.h"
#include "core/Util.h"
#include "events/ADControl.h"
#include "events/LuckyCatEventInfo.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Text.h"
#include "presentation/LanguageControl.h"
#include "scratch/SoundControl.h"

namespace {
// How much the labels grow in Korean.
constexpr int kSizeUnit = 3;
constexpr int kRabbitRoom = 1;
constexpr int kMoneyEvent = 0;
constexpr int kGemEvent = 1;

// In UTF-8 the bytes after a character's first have 10 as their top two bits: 0xB0 & 0xC0 is 0x80,
// a continuation, while 0xEA & 0xC0 is 0xC0, a start.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

size_t PopUpView_LuckyCat::LetterCount(const std::string& text) {
  size_t n = 0;
  for (const char c : text)
    if (!IsContinuation(static_cast<unsigned char>(c))) ++n;
  return n;
}

std::string PopUpView_LuckyCat::Letters(const std::string& text, size_t count) {
  return text.substr(0, LettersEnd(text, count));
}

size_t PopUpView_LuckyCat::LettersEnd(const std::string& text, size_t count) {
  // Korean letters take three bytes each: cutting by bytes would show broken characters.
  size_t end = 0;
  size_t seen = 0;
  while (end < text.size()) {
    if (!IsContinuation(static_cast<unsigned char>(text[end]))) {
      // Stops at the start of the letter after the last wanted one, so that one keeps all its
      // bytes. For a three-byte letter followed by "A", a count of 1 ends at byte 3; a count
      // beyond the text ends at its size.
      if (seen == count) break;
      ++seen;
    }
    ++end;
  }
  return end;
}

void PopUpView_LuckyCat::InitLuckyCatEvent(int index) {
  if (index < 0 || static_cast<size_t>(index) >= _Arr_LuckyCatEventInfo.size()) return;
  const LuckyCatEventInfo& info = _Arr_LuckyCatEventInfo[static_cast<size_t>(index)];
  _Int_Index = index;
  const bool rabbit = _GameManager->_Int_SceneNum == kRabbitRoom;
  // The event number completes the text key: event 2 reads "RABBIT_T2" in the rabbit's room and
  // "CAT_T2" elsewhere.
  const std::string title = std::string(rabbit ? "RABBIT_T" : "CAT_T") + std::to_string(index);
  const std::string description = std::string(rabbit ? "RABBIT_D" : "CAT_D") + std::to_string(index);
  // Fixed when the pop-up opens: an income of 20 with a multiple of 5 stays 100 even if the income
  // changes before the player chooses.
  _money = _GameManager->_Lottery->GetCurrentMPS() * info.Reward_Money;
  _gem = info.Reward_Cash;

  const LanguageControl* language = LanguageControl::Instance(GetRoom());
  for (Text* label : {_Text_Title, _Text_Description, _Text_No, _Text_Yes})
    if (label && language) language->SetLanguageToTextComp(*label, kSizeUnit);
  const auto word = [&](const std::string& key) {
    return language ? language->getCurrentLanguageText(key) : std::string();
  };
  if (_Text_Title) _Text_Title->SetText(word(title));
  if (index == kMoneyEvent)
    _Str_Description = Util::GetMoenyString(_money) + "Coin" + word(description);
  else if (index == kGemEvent)
    _Str_Description = std::to_string(_gem) + "Gem" + word(description);
  else
    _Str_Description = word(description);
  if (_Text_No) _Text_No->SetText(word("AD_NO"));
  if (_Text_Yes) _Text_Yes->SetText(word("AD_YES"));
  ShowPopUpView();
}

void PopUpView_LuckyCat::ShowPopUpView() {
  GetGameObject().SetActive(true);
  // A typing routine still running from an earlier opening would write to the same label as the
  // new one.
  StopRoutine("TextAnimation");
  StartRoutine("TextAnimation", TextAnimation());
}

void PopUpView_LuckyCat::ClosePupUpView() { GetGameObject().SetActive(false); }

Routine PopUpView_LuckyCat::TextAnimation() {
  if (_Str_Description.empty() || !_Text_Description) co_return;
  const size_t letters = LetterCount(_Str_Description);
  // The empty text was ruled out above, so there is no division by zero. Twenty letters over 1
  // second give 0.05 seconds each.
  const float step = _Float_TextAnimDuration / static_cast<float>(letters);
  for (size_t shown = 1; shown <= letters; ++shown) {
    _Text_Description->SetText(std::string_view(_Str_Description).substr(0, LettersEnd(_Str_Description, shown)));
    co_await Seconds(step);
  }
}

// Money and gems are passed on even when zero. The buff comes from the event's record, where 0 is
// a real buff and only negative means none.
void PopUpView_LuckyCat::Pay(double money, int gem, bool isDouble) {
  _GameManager->AddMoney(money);
  _GameManager->ShowMoneyAnimOnPlayer(money);
  _GameManager->AddCrystal(gem);
  _GameManager->ShowGemAnimOnPlayer(gem);
  const bool known = _Int_Index >= 0 && static_cast<size_t>(_Int_Index) < _Arr_LuckyCatEventInfo.size();
  const int buff = known ? _Arr_LuckyCatEventInfo[static_cast<size_t>(_Int_Index)].Reward_Buf : -1;
  if (buff >= 0) _GameManager->StartBuf(buff, isDouble);
  // Closing belongs to paying: AdIsFinish takes a hidden pop-up as already paid.
  ClosePupUpView();
}

void PopUpView_LuckyCat::OnClicked_NoButton() {
  _GameManager->_SoundControl->PlayButtonSFX_OK();
  Pay(_money, _gem, false);
}

void PopUpView_LuckyCat::OnClicked_YesButton() {
  _GameManager->_SoundControl->PlayButtonSFX_OK();
  // Without a network the dispatcher says so and the pop-up stays for the plain reward.
  if (_AdControl) _AdControl->ShowAd(kRewardIndex);
}

void PopUpView_LuckyCat::AdIsFinish(bool isSuccess) {
  // Taken already while the video played (a tap that got past it): paying again would give
  // the same catch twice.
  if (!GetGameObject().ActiveSelf()) return;
  if (!isSuccess) {
    OnClicked_NoButton();
    return;
  }
  // The stored amounts are doubled too, so the getters report what was paid: 10 gems become 20. A
  // buff is doubled through the flag given to Pay.
  _gem = 2 * _gem;
  _money = 2.0 * _money;
  Pay(_money, _gem, true);
}
