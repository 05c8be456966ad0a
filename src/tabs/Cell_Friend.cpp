/*
 * Fills one friend row from the saved levels and sells what its buttons offer. Init works out the
 * owned class and its level, then InitButton turns these, the money and the player's class tier
 * into an action, a cost and one visible button. The click handlers and GetIsCanUpgrade rely on
 * that stored state, so a row has to be initialised before it can sell. A sale takes the money
 * first, then saves the level, and only then refreshes the row or opens the celebration.
 */
#include "tabs/Cell_Friend.h"

#include <string>

#include "core/GameManager.h"
#include "core/NumberText.h"
#include "core/Util.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scratch/SoundControl.h"
#include "tabs/GetFriendView.h"

namespace {

constexpr float kGreyedAlpha = 0.3f;

void Show(Component* c, bool shown) {
  if (c) c->GetGameObject().SetActive(shown);
}

}  // namespace

int Cell_Friend::GetTotalCellNum() { return kTypeCount; }

void Cell_Friend::InitWithIndex(int index) {
  _Int_Index = index;
  Init();
}

// Star i - 1 stands for class i: the first class has no star of its own, and classes beyond the
// last star image are skipped.
void Cell_Friend::InitStars() {
  for (size_t i = 1; i < _Arr_FriendInfo.size(); ++i) {
    if (i - 1 >= _Arr_StarImage.size()) break;
    const bool owned = _GameManager->LoadFriendLevel(_Arr_FriendInfo[i]->_Int_Index) > 0;
    _Arr_StarImage[i - 1]->SetSprite(owned ? _Sprite_StartON : _Sprite_StartOff);
  }
}

void Cell_Friend::Init() {
  if (_Arr_FriendInfo.empty()) return;
  GameManager& gm = *_GameManager;
  const FriendInfo& first = *_Arr_FriendInfo[0];

  if (gm.GetSpoonIndex() < first._Int_RequirementSpoonIndex) {
    // A type the player's class has not reached: only its name and a greyed Buy.
    Show(_Btn_Buy, false);
    Show(_Btn_Upgrade, false);
    Show(_Btn_ClassUp, false);
    Show(_image_Icon, false);
    _Imgae_BG->SetSprite(_Sprite_BackLocked);
    _Text_Level->SetText("Lv 0/50");
    _Text_Name->SetText(first._Str_Name);
    _Text_Income->SetText("0 / s");
    Show(_Text_Cost, false);
    // With the first class and its requirement in place, InitButton ends in its locked branch and
    // shows the Buy button again, not clickable.
    _info = &first;
    _Int_Class = 0;
    _Int_Level = gm.LoadFriendLevel(first._Int_Index);
    // Stars of classes no longer owned (after a reset) must not stay lit on a locked row.
    InitStars();
    InitButton();
    return;
  }

  // The highest class with a saved level wins, since lower classes keep theirs: levels 50, 12 and
  // 0 give class 1 at level 12. With nothing owned, class 0 at level 0 remains, which InitButton
  // offers for purchase.
  _Int_Class = 0;
  for (size_t i = 0; i < _Arr_FriendInfo.size(); ++i)
    if (gm.LoadFriendLevel(_Arr_FriendInfo[i]->_Int_Index) > 0) _Int_Class = static_cast<int>(i);
  InitStars();

  _info = _Arr_FriendInfo[static_cast<size_t>(_Int_Class)];
  _Int_Level = gm.LoadFriendLevel(_info->_Int_Index);
  _image_Icon->SetSprite(_info->_Srite_Basic);
  Show(_image_Icon, true);
  _Imgae_BG->SetSprite(_Sprite_Back);
  _Label_Level.Show(_Text_Level, _Int_Level, _info->_Int_MaxLevel, [](double level, double top) {
    return "Lv " + std::to_string(static_cast<int>(level)) + "/" + std::to_string(static_cast<int>(top));
  });
  _Text_Name->SetText(_info->_Str_Name);
  Show(_Text_Cost, true);
  // The label shows the pay of one whole work period, not the rate per second: a rate of 4 over a
  // duration of 5 gives a pay of 20.
  _Label_Income.Show(_Text_Income, _info->GetMPSWithLevl(_Int_Level) * _info->_Double_WorkDuration,
                     _info->_Double_WorkDuration, [](double pay, double duration) {
                       return Util::GetMoenyString(pay) + "/" + NumberText::Format(duration) + "s";
                     });
  InitButton();
}

void Cell_Friend::InitButton() {
  if (!_info) return;
  GameManager& gm = *_GameManager;
  const double money = gm.GetMoney();
  const int spoon = gm.GetSpoonIndex();
  const FriendInfo& r = *_info;
  const size_t n = _Arr_FriendInfo.size();
  const bool hasNext = static_cast<size_t>(_Int_Class) + 1 < n;
  const FriendInfo* next = hasNext ? _Arr_FriendInfo[static_cast<size_t>(_Int_Class) + 1] : nullptr;

  // The branches below set exactly one of these three flags. Their order matters: the class
  // requirement comes before any offer, and a class-up is considered only once the level has
  // reached its maximum.
  bool buy = false, upgrade = false, classUp = false;  // shown
  bool interactable = false;
  if (spoon < r._Int_RequirementSpoonIndex) {
    _Action = Action::Locked;
    _Double_Cost = r.GetCostWithLevel(_Int_Level);
    buy = true;
  } else if (_Int_Level == 0 && r._Int_Class == 0) {
    _Action = Action::Buy;
    _Double_Cost = r.GetCostWithLevel(0);
    buy = true;
    interactable = money >= _Double_Cost;
  } else if (_Int_Level < r._Int_MaxLevel) {
    _Action = Action::Upgrade;
    _Double_Cost = r.GetCostWithLevel(_Int_Level);
    upgrade = true;
    interactable = money >= _Double_Cost;
  } else if (next) {
    // The action stays ClassUp even when money or class tier falls short; only the button is
    // disabled. OnClicked_ClassUp therefore tests both again.
    _Action = Action::ClassUp;
    _Double_Cost = next->GetCostWithLevel(0);
    classUp = true;
    interactable = money >= _Double_Cost && spoon >= next->_Int_RequirementSpoonIndex;
  } else {
    // A finished row keeps the class-up button visible but disabled, with a cost of 0.
    _Action = Action::Max;
    _Double_Cost = 0.0;
    classUp = true;
  }
  Show(_Btn_Buy, buy);
  Show(_Btn_Upgrade, upgrade);
  Show(_Btn_ClassUp, classUp);
  _Btn_Buy->SetInteractable(buy && interactable);
  _Btn_Upgrade->SetInteractable(upgrade && interactable);
  _Btn_ClassUp->SetInteractable(classUp && interactable);

  // "MAX" needs both the top level and the last class; a row at its top level with a class above
  // still shows the class-up price.
  if (_Int_Level < r._Int_MaxLevel || hasNext)
    _Label_Cost.Show(_Text_Cost, _Double_Cost, [](double cost) { return Util::GetMoenyString(cost); });
  else
    _Text_Cost->SetText(std::string("MAX"));
  if (_Int_Level < r._Int_MaxLevel) {
    // Buying the friend earns its whole first-level rate, not the nothing that the step from
    // level 0 to level 1 (both at the base rate) would show.
    const double gain = _Int_Level == 0 ? r.GetMPSWithLevl(1) : r.GetMPSWithLevl(_Int_Level + 1) - r.GetMPSWithLevl(_Int_Level);
    _Label_Gain.Show(_Text_IncMPS, gain, [](double g) { return "+ " + Util::GetMoenyString(g) + "/s"; });
  } else if (next) {
    // A class-up shows the next class's full base rate, not the difference from the current one.
    _Label_NextRate.Show(_Text_IncMPS, next->_Double_BaseMPS, [](double rate) { return Util::GetMoenyString(rate) + "/s"; });
  } else {
    _Text_IncMPS->SetText("MAX");
  }
  SetImageAlpaValue(*_Image_BtnBuy, _Btn_Buy->Interactable());
  SetImageAlpaValue(*_Image_BtnUpgrade, _Btn_Upgrade->Interactable());
  SetImageAlpaValue(*_Image_BtnClassUp, _Btn_ClassUp->Interactable());
}

void Cell_Friend::SetImageAlpaValue(Image& image, bool isInteractable) {
  image.SetAlpha(isInteractable ? 1.0f : kGreyedAlpha);
}

// Compares the cost stored by the last InitButton with the money of this moment, so a change in
// money alone needs no refresh of the row.
bool Cell_Friend::GetIsCanUpgrade() {
  if (!_info) return false;
  const int spoon = _GameManager->GetSpoonIndex();
  if (spoon < _info->_Int_RequirementSpoonIndex) return false;
  if (_Int_Level >= _info->_Int_MaxLevel) {
    const size_t next = static_cast<size_t>(_Int_Class) + 1;
    // Without this exit the finished row's cost of 0 would count as affordable and report an
    // upgrade that does not exist.
    if (next >= _Arr_FriendInfo.size()) return false;
    if (spoon < _Arr_FriendInfo[next]->_Int_RequirementSpoonIndex) return false;
  }
  return _Double_Cost <= _GameManager->GetMoney();
}

void Cell_Friend::OnClicked_Upgrade() {
  // Only a row that offers a purchase or a level sells one, even if something presses a
  // hidden or greyed button for the player.
  if (!_info || (_Action != Action::Buy && _Action != Action::Upgrade)) return;
  GameManager& gm = *_GameManager;
  // A refused payment leaves level, save and row untouched.
  if (!gm.SubMoney(_Double_Cost)) return;
  gm._SoundControl->PlayButtonSFX_Purchase();
  const int old = _Int_Level;
  _Int_Level = old + 1;
  gm.SaveFriendLevel(_info->_Int_Index, _Int_Level);
  // The level before the sale tells an upgrade from a first purchase: going from 3 to 4 refreshes
  // friends and row at once, going from 0 to 1 opens the celebration.
  if (old > 0) {
    gm.InitFriend();
    Init();
  } else {
    // A new friend: the celebration refreshes the actors and every list when it closes.
    _GetFriendView->InitWithFriendIndex(_info->_Int_Index);
  }
  gm.CheckUpgrade();
}

void Cell_Friend::OnClicked_ClassUp() {
  if (!_info || _Action != Action::ClassUp) return;
  const size_t nextClass = static_cast<size_t>(_Int_Class) + 1;
  if (nextClass >= _Arr_FriendInfo.size()) return;
  const FriendInfo& next = *_Arr_FriendInfo[nextClass];
  GameManager& gm = *_GameManager;
  if (gm.GetSpoonIndex() < next._Int_RequirementSpoonIndex) return;
  if (!gm.SubMoney(_Double_Cost)) return;
  gm._SoundControl->PlayButtonSFX_Purchase();
  // The class below keeps its level; the actor takes the new class when the friends refresh.
  gm.SaveFriendLevel(next._Int_Index, 1);
  _GetFriendView->InitWithFriendIndex(next._Int_Index);
  gm.CheckUpgrade();
}
