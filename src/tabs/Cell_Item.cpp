/*
 * Fills a row of the item store and carries its purchase through. A refill runs from
 * InitWithIndex, which picks the record, through Init to InitButton, which settles on owned,
 * buyable or locked from the saved item flag first and the item's needs second. A press on Buy
 * hands the record to the pop-up, and a routine waits for the answer before one of two payment
 * methods runs; both end in AfterPurchase, which stores the item and starts the celebration. These
 * steps share the record in _Info, so they do nothing until InitWithIndex has found one.
 */
#include "tabs/Cell_Item.h"

#include <string>

#include "core/GameManager.h"
#include "core/LotteryInfo.h"
#include "core/Util.h"
#include "persistence/SocialControl.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/LanguageControl.h"
#include "scratch/SoundControl.h"
#include "tabs/FriendInfo.h"
#include "tabs/Item.h"
#include "tabs/ItemInfo.h"
#include "tabs/ItemSection.h"
#include "tabs/GetItemView.h"
#include "tabs/PopUpView_BuyItem.h"

namespace {

constexpr int kLabelSizeUnit = 6;
// These index _Arr_BGSprite, so the authored list must keep the same order.
constexpr size_t kSpriteBuyable = 0;
constexpr size_t kSpriteOwned = 1;
constexpr size_t kSpriteLocked = 2;

void Show(Component* c, bool shown) {
  if (c) c->GetGameObject().SetActive(shown);
}

// Whether ticket `index` is at its top level; a ticket the records do not have never is.
bool TicketAtTop(const GameManager& gm, int index) {
  if (index < 0 || static_cast<size_t>(index) >= gm._Arr_LotteryInfo.size()) return false;
  // A stored level above the maximum counts as the top too.
  return gm.LoadLotteryLevel(index) >= gm._Arr_LotteryInfo[static_cast<size_t>(index)]._Int_MAXLevel;
}

}  // namespace

int Cell_Item::ItemGrantingSpoon(int spoon) {
  // The slot for tier 0 only pads the table so that the tier is the index: tier 3 gives item 18.
  static constexpr int kGrants[] = {-1, 5, 11, 18, 26, 36, 46};
  return spoon >= 1 && spoon <= 6 ? kGrants[spoon] : -1;
}

int Cell_Item::GetTotalCellNum() {
  const int n = _GameManager ? static_cast<int>(_GameManager->_Arr_ItemInfo.size()) : 0;
  return n > 0 ? n - 1 : 0;
}

void Cell_Item::InitWithIndex(int index) {
  _Int_Index = index;
  GameManager& gm = *_GameManager;
  // An index of -1 would wrap round to record 0 here, which is why the next line tests the sign as
  // well as the size.
  const size_t record = static_cast<size_t>(index) + 1;
  if (index < 0 || record >= gm._Arr_ItemInfo.size()) return;
  // This points into the manager's list, so it holds only while that list is not resized.
  _Info = &gm._Arr_ItemInfo[record];
  _Image_Item->SetSprite(_Info->_Sprite_Item);
  _Image_Item->GetGameObject().GetTransform().SetLocalScale({_Info->_Float_IconScale, _Info->_Float_IconScale});
  const int tier = _Info->_Int_RequireSpoonIndex;
  // A tier without a tile of its own leaves the tile the row already had.
  if (tier >= 0 && static_cast<size_t>(tier) < _Arr_IconBackSprite.size())
    _Image_IconBack->SetSprite(_Arr_IconBackSprite[static_cast<size_t>(tier)]);
  Init();
}

void Cell_Item::Init() {
  if (!_Info) return;
  GameManager& gm = *_GameManager;
  if (gm._LanguageControl) {
    gm._LanguageControl->SetLanguageToTextComp(*_Text_Name, kLabelSizeUnit);
    _Text_Name->SetText(gm._LanguageControl->CurrentTextView("ITEM_", _Info->_Int_Index));
  }
  InitButton();
  // The room key writes its own need over whatever the general rule wrote.
  const bool met = _Info->_Int_Index == kRoomKeyItem ? CheckRoomKeyRequirement() : CheckRequirement();
  // An owned item is never locked again, even when stored progress says a need is unmet now
  // (restored or hand-edited data): its lock would sit over its "Owned".
  _Gobj_Cover->SetActive(!met && !gm.LoadItem(_Info->_Int_Index));
}

bool Cell_Item::CheckRequirement() {
  if (!_Info) return false;
  if (_Info->_Int_Index == kRoomKeyItem) return CheckRoomKeyRequirement();
  return MeetsNeeds(*_GameManager, *_Info);
}

// The needs are joined by "and". A negative item or ticket index, or a pop of 0 or less, means
// there is no such need, while the class tier is compared for every ordinary item.
bool Cell_Item::MeetsNeeds(const GameManager& gm, const ItemInfo& r) {
  if (r._Int_Index == kRoomKeyItem) return UnmetRoomKeyGoal(gm, r) == nullptr;
  if (r._Int_RequirementItem >= 0 && !gm.LoadItem(r._Int_RequirementItem)) return false;
  if (r._Int_RequirementLottery >= 0 && !TicketAtTop(gm, r._Int_RequirementLottery)) return false;
  if (r._Int_RequirePop > 0 && gm.GetPop() < r._Int_RequirePop) return false;
  return gm.GetSpoonIndex() >= r._Int_RequireSpoonIndex;
}

// The order of the checks decides which goal the label names. The ticket is not optional here as
// it is in MeetsNeeds: a negative index fails TicketAtTop, so the key would stay locked. Item 0 is
// left out of the item goal, and a friend without a record counts as unmet.
const char* Cell_Item::UnmetRoomKeyGoal(const GameManager& gm, const ItemInfo& key) {
  if (!TicketAtTop(gm, key._Int_RequirementLottery)) return "TAB_0";
  for (int i = ItemSection::kLastGoalItem; i >= 1; --i)
    if (!gm.LoadItem(i)) return "TAB_3";
  for (int f = ItemSection::kFirstGoalFriend; f <= ItemSection::kLastGoalFriend; ++f) {
    const bool known = static_cast<size_t>(f) < gm._Arr_FriendInfo.size();
    if (!known || gm.LoadFriendLevel(f) < gm._Arr_FriendInfo[static_cast<size_t>(f)]._Int_MaxLevel) return "TAB_2";
  }
  return nullptr;
}

// Writes the label only when a goal is unmet, so CheckRequirement has this side effect for the
// room key; MeetsNeeds gives the same answer without it.
bool Cell_Item::CheckRoomKeyRequirement() {
  const GameManager& gm = *_GameManager;
  const char* tab = UnmetRoomKeyGoal(gm, *_Info);
  if (!tab) return true;
  if (gm._LanguageControl) {
    gm._LanguageControl->SetLanguageToTextComp(*_Text_Requirement, kLabelSizeUnit);
    _Str_RequirementText.assign(gm._LanguageControl->CurrentTextView(tab));
    _Str_RequirementText += " MAX";
    _Text_Requirement->SetText(_Str_RequirementText);
  }
  return false;
}

// Each state sets the price, name, requirement and button again, because the row may have shown
// another item before. Ownership is tested first, so an owned item reads "Owned" even if a need is
// unmet now.
void Cell_Item::InitButton() {
  if (!_Info) return;
  GameManager& gm = *_GameManager;
  const ItemInfo& r = *_Info;
  auto background = [&](size_t k) {
    if (k < _Arr_BGSprite.size()) _Image_BG->SetSprite(_Arr_BGSprite[k]);
  };
  Show(_Image_Item, true);

  if (gm.LoadItem(r._Int_Index)) {
    Show(_Text_Cost, true);
    _Text_Cost->SetText("Owned");
    Show(_Text_Name, true);
    Show(_Text_Requirement, false);
    _Btn_Buy->SetInteractable(false);
    background(kSpriteOwned);
    return;
  }
  if (CheckRequirement()) {
    Show(_Text_Cost, true);
    _Text_Cost->SetText(Util::GetMoenyString(r._Double_Cost));
    Show(_Text_Name, true);
    Show(_Text_Requirement, false);
    background(kSpriteBuyable);
    // Whatever the wallet holds: the pop-up offers the way to pay that it covers.
    _Btn_Buy->SetInteractable(true);
    return;
  }

  Show(_Text_Cost, false);
  Show(_Text_Name, false);
  Show(_Text_Requirement, true);
  background(kSpriteLocked);
  // The cover keeps taps off the button; a recycled row must not keep a live button under it.
  _Btn_Buy->SetInteractable(false);
  LanguageControl* language = gm._LanguageControl;
  auto fit = [&] {
    if (language) language->SetLanguageToTextComp(*_Text_Requirement, kLabelSizeUnit);
  };
  // The first unmet need in this order gives the text: class tier, ticket, item, pop. A player at
  // tier 2 facing an item for tier 3 is shown the need for item 18, even if its ticket is also
  // below the top.
  if (gm.GetSpoonIndex() < r._Int_RequireSpoonIndex) {
    const int item = ItemGrantingSpoon(r._Int_RequireSpoonIndex);
    if (item >= 0 && language) {
      fit();
      language->WriteItemRequireText(item, _Str_RequirementText);
      _Text_Requirement->SetText(_Str_RequirementText);
    }
  } else if (r._Int_RequirementLottery >= 0 && !TicketAtTop(gm, r._Int_RequirementLottery)) {
    fit();
    const size_t t = static_cast<size_t>(r._Int_RequirementLottery);
    // Composed in a string the row keeps: every money credit refills the rows, and a new string
    // each time would be an allocation per row per coin.
    _Str_RequirementText.clear();
    // A ticket index past the records also lands here, since TicketAtTop is false for it; the
    // label then has no ticket name.
    if (t < gm._Arr_LotteryInfo.size()) _Str_RequirementText += gm._Arr_LotteryInfo[t]._Str_Name;
    _Str_RequirementText += "\nMAX Lv";
    _Text_Requirement->SetText(_Str_RequirementText);
  } else if (r._Int_RequirementItem >= 0 && !gm.LoadItem(r._Int_RequirementItem)) {
    if (language) {
      fit();
      language->WriteItemRequireText(r._Int_RequirementItem, _Str_RequirementText);
      _Text_Requirement->SetText(_Str_RequirementText);
    }
  } else if (r._Int_RequirePop > 0 && gm.GetPop() < r._Int_RequirePop) {
    _Str_RequirementText.assign("POP ");
    _Str_RequirementText += std::to_string(r._Int_RequirePop);
    _Text_Requirement->SetText(_Str_RequirementText);
  }
}

bool Cell_Item::GetIsCanUpgrade() {
  if (!_Info) return false;
  const GameManager& gm = *_GameManager;
  const int object = _Info->_Int_ObjectIndex;
  // Ownership is judged by the object standing in the room, not by the saved flag. An item with no
  // object index, or with an empty slot, goes on to the money test.
  if (object >= 0 && static_cast<size_t>(object) < gm._Arr_Items.size() && gm._Arr_Items[static_cast<size_t>(object)] &&
      gm._Arr_Items[static_cast<size_t>(object)]->GetIsActive())
    return false;
  return _Info->_Double_Cost <= gm.GetMoney();
}

void Cell_Item::OnClicked_BuyButton() {
  if (!_Info) return;
  _GameManager->_SoundControl->PlayButtonSFX_OK();
  _PopUpView->InitWithItem(*_Info);
  _PopUpView->ShowPopUpView();
  // An earlier wait of this row is stopped first, so that two routines do not act on one answer.
  // The pop-up must already hold this item, because WaitAnswer compares its record with the row's.
  StopRoutine("WaitAnswer");
  StartRoutine("WaitAnswer", WaitAnswer());
}

// Checks the pop-up once a frame until it has an answer. An answer that is neither gem nor money
// buys nothing, and the row is refilled in every case.
Routine Cell_Item::WaitAnswer() {
  const ItemInfo* asked = _Info;
  while (_PopUpView->GetAnswerIndex() == PopUpView_BuyItem::kAnswerOpen) co_await NextFrame();
  // The answer is for the item the pop-up showed; a row refilled meanwhile must not buy another.
  if (_Info == asked && _PopUpView->GetInfo() == asked) {
    const int answer = _PopUpView->GetAnswerIndex();
    if (answer == PopUpView_BuyItem::kAnswerGem)
      BuyItem_Crystal();
    else if (answer == PopUpView_BuyItem::kAnswerMoney)
      BuyItem();
  }
  Init();
}

void Cell_Item::BuyItem() {
  // Ownership is checked before paying, so a repeated answer cannot charge for the same item
  // twice.
  if (!_Info || _GameManager->LoadItem(_Info->_Int_Index)) return;
  if (!_GameManager->SubMoney(_Info->_Double_Cost)) return;
  AfterPurchase(false);
}

void Cell_Item::BuyItem_Crystal() {
  if (!_Info || _GameManager->LoadItem(_Info->_Int_Index)) return;
  if (!_GameManager->SubCrystal(_Info->_Int_CrystalCost)) return;
  // SubMoney does not run on this path, so the item's money price is reported separately, and only
  // once the crystals are paid.
  _GameManager->CountSpendWithoutMoney(_Info->_Double_Cost);
  AfterPurchase(true);
}

void Cell_Item::AfterPurchase(bool toCloud) {
  GameManager& gm = *_GameManager;
  // The item is stored before the celebration starts and before the cloud save is requested, so
  // both come after it is owned. Only the gem payment passes true for toCloud.
  gm.SaveItem(_Info->_Int_Index, true);
  gm.CheckUpgrade();
  // The celebration applies the purchase to the room when its flight lands.
  _GetItemView->InitWithItemIndex(_Info->_Int_Index);
  if (toCloud) SocialControl::Coroutine_SaveCloudWithSavedData(GetRoom());
}
