/*
 * Sets the mask flag on the object's RectTransform, which must therefore exist first.
 */
#include "platform/ui/Mask.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"

void Mask::OnAttached() {
  GameObject& owner = GetGameObject();
  MarkObject(GameObject::kMarkMask);
  if (!owner.GetRectTransform()) owner.AddComponent<RectTransform>();
  owner.GetRectTransform()->mask_ = true;
}
