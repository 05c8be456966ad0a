#include "platform/ui/Mask.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"

void Mask::OnAttached() {
  GameObject& owner = GetGameObject();
  if (!owner.GetRectTransform()) owner.AddComponent<RectTransform>();
}
