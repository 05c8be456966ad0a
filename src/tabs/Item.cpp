/*
 * Turns an item record into visible parts: InitWithInfo stores the record, Init decides which
 * parts show, and ShowPart switches each part's object and sets its sprite. The record has to be
 * stored first, since ShowPart reads it unchecked whenever it shows a part. Remove clears it,
 * after which Init does nothing.
 */
#include "tabs/Item.h"

#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/GameObject.h"
#include "tabs/ItemInfo.h"

void Item::InitWithInfo(const ItemInfo* info) {
  _Info = info;
  Init();
  GetGameObject().SetActive(true);
  _IsActive = true;
  if (GetGameObject().Tag() == "Spoon") GetGameObject().SetActive(false);
}

void Item::Remove() {
  _Info = nullptr;
  _IsActive = false;
  GetGameObject().SetActive(false);
}

void Item::ShowPart(size_t k, bool shown, bool withSub) {
  if (k < _Arr_Renderer.size() && _Arr_Renderer[k]) {
    _Arr_Renderer[k]->GetGameObject().SetActive(shown);
    if (shown) _Arr_Renderer[k]->SetSprite(_Info->_Sprite_Item);
  }
  if (!withSub || k >= _Arr_SubRenderer.size() || !_Arr_SubRenderer[k]) return;
  _Arr_SubRenderer[k]->GetGameObject().SetActive(shown);
  if (shown) _Arr_SubRenderer[k]->SetSprite(_Info->_Sprite_SubItem);
}

void Item::Init() {
  if (!_Info) return;
  if (_Info->_Int_Index == kBookcaseItem) {
    // Parts 0 to 2 show, and part 3 joins them once the extra item is owned; the item's own object
    // count is not used here.
    const size_t shown = _GameManager->LoadItem(kBookcaseExtraItem) ? 4 : 3;
    for (size_t k = 0; k < _Arr_Renderer.size(); ++k) ShowPart(k, k < shown, false);
    return;
  }
  // A negative count cast straight to size_t would become huge and show every part; as 0 it hides
  // them all.
  const size_t count = _Info->_Int_ObjectCount < 0 ? 0 : static_cast<size_t>(_Info->_Int_ObjectCount);
  for (size_t k = 0; k < _Arr_Renderer.size(); ++k) {
    // The secondary parts of the parts an item does not use keep what they showed: an item
    // with fewer parts never names them.
    if (k < count)
      ShowPart(k, true, true);
    else
      ShowPart(k, false, false);
  }
  if (_Info->_Int_Index == kDiscoBallItem && _Animator) _Animator->SetEnabled(_GameManager->LoadItem(kGlamWardrobeItem));
}
