#include "tabs/Cell_Lottery.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "core/GameManager.h"
#include "core/LotteryInfo.h"
#include "core/Util.h"
#include "events/TaskControl.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/LanguageControl.h"
#include "scratch/SoundControl.h"
#include "tabs/Tap.h"

namespace {

constexpr int kNameSizeUnit = 4;

// A label text built in place: rows are refilled on every money credit while the panel is up,
// so their texts are put together without touching the heap.
class Line {
public:
  Line& Add(std::string_view s) {
    const size_t n = std::min(s.size(), sizeof buf_ - len_);
    std::memcpy(buf_ + len_, s.data(), n);
    len_ += n;
    return *this;
  }
  Line& Add(int v) {
    len_ = static_cast<size_t>(std::to_chars(buf_ + len_, buf_ + sizeof buf_, v).ptr - buf_);
    return *this;
  }
  // Money strings are short (a few digits and a unit), so they stay in the string's own buffer.
  Line& AddMoney(double money) { return Add(Util::GetMoenyString(money)); }
  std::string_view View() const { return {buf_, len_}; }

private:
  char buf_[96];
  size_t len_ = 0;
};

void Put(Text* label, const Line& line) {
  if (label) label->SetText(line.View());
}

}  // namespace

int Cell_Lottery::GetTotalCellNum() {
  return _GamaManager ? static_cast<int>(_GamaManager->_Arr_LotteryInfo.size()) : 0;
}

void Cell_Lottery::InitWithIndex(int index) {
  _Int_Index = index;
  Init();
}

void Cell_Lottery::Init() {
  if (!_GamaManager) return;
  const int i = _Int_Index;
  if (i < 0 || i >= GetTotalCellNum()) return;
  GameManager& gm = *_GamaManager;
  _info = &gm._Arr_LotteryInfo[static_cast<size_t>(i)];
  const int type = _info->_Int_LotteryType;
  if (_Image_Frame && type >= 0 && type < static_cast<int>(_Arr_FrameSprite.size()))
    _Image_Frame->SetSprite(_Arr_FrameSprite[static_cast<size_t>(type)]);
  if (_Image_Icon) _Image_Icon->SetSprite(_info->_Sprite_Icon);
  _Int_LotteryIndex = _info->_Int_LotteryIndex;
  _Int_MaxLevel = _info->_Int_MAXLevel;
  _Int_Level = gm.LoadLotteryLevel(i);
  _info->InitWithLevel(_Int_Level);

  if (_Text_Name && gm._LanguageControl) {
    gm._LanguageControl->SetLanguageToTextComp(*_Text_Name, kNameSizeUnit);
    if (_Int_NamedIndex != _Int_LotteryIndex) {
      _Text_Name->SetText(gm._LanguageControl->getCurrentLanguageText("LOTTERY_", _Int_LotteryIndex));
      _Int_NamedIndex = _Int_LotteryIndex;
    }
  }

  Put(_Text_Level, Line().Add("Lv ").Add(_Int_Level));
  // Levels 0 and 1 show the same first prize: the one the ticket pays once bought.
  // The money texts are composed again only when their amounts change.
  const auto composed = [](std::string_view head) {
    return [head](double money) { return std::string(Line().Add(head).AddMoney(money).View()); };
  };
  _Label_1stPrize.Show(_Text_1stPrize, _info->GetFirstPrizeWithLevel(0, std::max(_Int_Level, 1)), composed("1st Prize - "));
  if (_Int_Level < _Int_MaxLevel)
    _Label_MPSInc.Show(_Text_MPSInc,
                       _info->GetFirstPrizeWithLevel(0, _Int_Level + 1) - _info->GetFirstPrizeWithLevel(0, _Int_Level),
                       composed("+ "));
  else
    Put(_Text_MPSInc, Line().Add("MAX"));

  double price = 0.0;
  if (_Int_Level > 0) {
    SetEnable(true);
    price = _Int_Level < _Int_MaxLevel ? _info->GetCostWithLevel(_Int_Level) : 0.0;
  } else {
    SetEnable(GetIsUnlocked(gm, i));
    price = _info->GetCostWithLevel(0);
  }
  _Double_Cost = price;
  _Label_Cost.Show(_Text_Cost, price, composed(""));
  InitButton();
}

bool Cell_Lottery::GetIsUnlocked(const GameManager& gm, int index) {
  return GetIsUnlocked(
      gm._Arr_LotteryInfo, index, [&gm](int i) { return gm.LoadLotteryLevel(i); }, [&gm](int item) { return gm.LoadItem(item); });
}

void Cell_Lottery::SetEnable(bool value) {
  if (value) {
    InitButton();
    if (_Gmobj_Cover) _Gmobj_Cover->SetActive(false);
    _IsActive = true;
  } else {
    if (_Gmobj_Cover) _Gmobj_Cover->SetActive(true);
    _IsActive = false;
  }
}

void Cell_Lottery::InitButton() {
  if (_Btn_Upgrade) _Btn_Upgrade->SetInteractable(_IsActive && GetIsCanUpgrade());
}

bool Cell_Lottery::GetIsCanUpgrade() {
  if (_Int_Level >= _Int_MaxLevel || !_GamaManager) return false;
  return _Double_Cost <= _GamaManager->GetMoney();
}

void Cell_Lottery::OnClickedUpgrade() {
  if (!_GamaManager || !_info) return;
  // A covered row or a ticket at its top has nothing to sell, even if something presses the
  // button for the player.
  if (!_IsActive || _Int_Level >= _Int_MaxLevel) return;
  GameManager& gm = *_GamaManager;
  if (!gm.SubMoney(_Double_Cost)) return;
  gm._SoundControl->PlayButtonSFX_ClassUp();
  _Int_Level += 1;
  gm.SaveLotteryLevel(_Int_LotteryIndex, _Int_Level);
  // The ticket just bought or levelled is the one played from now on, a lower one included.
  gm.SetCurrentLotteryIndex(_Int_LotteryIndex);
  gm.InitLottery();
  gm.CheckUpgrade();
  gm._TaskControl->Count_LotteryUpgrade();
  if (_Tap) _Tap->InitCell();
}
