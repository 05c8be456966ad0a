/*
 * After the base has set the parts, moves part 0 of item 35 to part 1's position, so both
 * renderers must exist.
 */
#include "tabs/Item_Closet.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/GameObject.h"
#include "tabs/ItemInfo.h"

void Item_Closet::Init() {
  Item::Init();
  if (!_Info || _Info->_Int_Index != kGlamWardrobeItem || _Arr_Renderer.size() < 2) return;
  if (!_Arr_Renderer[0] || !_Arr_Renderer[1]) return;
  Transform& to = _Arr_Renderer[0]->GetGameObject().GetTransform();
  to.SetPosition(_Arr_Renderer[1]->GetGameObject().GetTransform().Position());
}
