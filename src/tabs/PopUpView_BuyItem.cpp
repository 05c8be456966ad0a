/*
 * Fills the purchase window for one item and records how the player answered. InitWithItem resets
 * the answer and sets the texts and buttons, while ShowPopUpView makes the window visible. Each
 * click handler stores its answer before hiding the window; no money or crystal is taken here. The
 * window keeps a pointer to the record, not a copy.
 */
#include "tabs/PopUpView_BuyItem.h"

#include <string>

#include "core/GameManager.h"
#include "core/Util.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/LanguageControl.h"
#include "scratch/SoundControl.h"
#include "tabs/ItemInfo.h"

namespace {

constexpr int kNoteSizeUnit = 4;

void Show(GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

void PopUpView_BuyItem::InitWithItem(const ItemInfo& info) {
  GameManager& gm = *_GameManager;
  _Info = &info;
  // Clears the answer left from an earlier item, so it cannot be taken for this one.
  _Int_AnswerIndex = kAnswerOpen;
  _Text_Title->SetText("BUY ITEM");
  _Text_CostMoney->SetText(Util::GetMoenyString(info._Double_Cost));
  _Text_CostCrystal->SetText(std::to_string(info._Int_CrystalCost));
  _Image_ItemIcon->SetSprite(info._Sprite_Item);
  // Each way to pay is offered only when the wallet covers it; the other may still be used.
  _Btn_BuyGem->SetInteractable(gm.GetCrystal() >= info._Int_CrystalCost);
  _Btn_BuyMoney->SetInteractable(info._Double_Cost <= gm.GetMoney());

  if (info._Int_SpoonIndex > 0) {
    // A class-changing outfit tells so instead of listing its stats.
    for (GameObject* row : _Arr_StatsPanel) Show(row, false);
    Show(&_Text_Discription->GetGameObject(), true);
    if (gm._LanguageControl) {
      gm._LanguageControl->SetLanguageToTextComp(*_Text_Discription, kNoteSizeUnit);
      _Text_Discription->SetText(gm._LanguageControl->getCurrentLanguageText("BUYSPOON"));
    }
    // Leaves before the stat rows are filled, since they were all hidden above.
    return;
  }

  struct Gain {
    const char* word;
    int value;
  };
  // The order must match _Arr_StatsSprite and _Arr_StatsColor, which are read with the same index
  // s.
  const Gain gains[kStatCount] = {{"INT + ", info._Int_Int},
                                  {"LUK + ", info._Int_Luk},
                                  {"MOOD + ", info._Int_Mood},
                                  {"POP + ", info._Int_Pop},
                                  {"WILL + ", info._Int_Will}};
  // Only gains above zero take a row, so the rows fill from the top without gaps. With LUK 5, POP
  // 3 and the rest 0, row 0 shows "LUK + 5" with sprite 1 and row 1 shows "POP + 3" with sprite 3.
  size_t row = 0;
  for (int s = 0; s < kStatCount; ++s) {
    // Gains beyond the last panel are dropped. Only the panel count is checked, so the image and
    // text lists must be at least as long.
    if (gains[s].value <= 0 || row >= _Arr_StatsPanel.size()) continue;
    Show(_Arr_StatsPanel[row], true);
    _Arr_StatsImage[row]->SetSprite(_Arr_StatsSprite[static_cast<size_t>(s)]);
    _Arr_StatsText[row]->SetText(std::string(gains[s].word) + std::to_string(gains[s].value));
    _Arr_StatsText[row]->SetColor(_Arr_StatsColor[static_cast<size_t>(s)]);
    ++row;
  }
  // Hides the rows this item does not need, which an item with more gains may have left showing.
  for (; row < _Arr_StatsPanel.size(); ++row) Show(_Arr_StatsPanel[row], false);
  Show(&_Text_Discription->GetGameObject(), false);
}

void PopUpView_BuyItem::ShowPopUpView() { GetGameObject().SetActive(true); }

void PopUpView_BuyItem::ClosePupUpView() { GetGameObject().SetActive(false); }

void PopUpView_BuyItem::OnClicked_BuyWithMoney() {
  _GameManager->_SoundControl->PlayButtonSFX_Purchase();
  _Int_AnswerIndex = kAnswerMoney;
  ClosePupUpView();
}

void PopUpView_BuyItem::OnClicked_BuyWithCrystal() {
  _GameManager->_SoundControl->PlayButtonSFX_Purchase();
  _Int_AnswerIndex = kAnswerGem;
  ClosePupUpView();
}

void PopUpView_BuyItem::OnClicked_CloseButton() {
  _GameManager->_SoundControl->PlayButtonSFX_OK();
  _Int_AnswerIndex = kAnswerClosed;
  ClosePupUpView();
}
