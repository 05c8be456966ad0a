/*
 * Keeps an object's rectangle and tap marks in step with its graphics, and sends colour changes
 * through Assign so the version moves only on a real difference.
 */
#include "platform/ui/Graphic.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/ui/RectTransform.h"

void Graphic::OnAttached() {
  GameObject& owner = GetGameObject();
  MarkObject(GameObject::kMarkGraphic);
  if (!owner.GetRectTransform()) owner.AddComponent<RectTransform>();
  owner.GetRectTransform()->graphics_.push_back(this);
  if (raycastTarget_) {
    MarkObject(GameObject::kMarkTapTarget);
    GetRoom().TapTakersChanged();
  }
}

void Graphic::SetRaycastTarget(bool r) {
  if (raycastTarget_ == r) return;
  raycastTarget_ = r;
  GetRoom().HitTargetsChanged();
  // Asks every graphic on the object, this one's new value included: with two tap-stopping
  // graphics, switching one off keeps the mark.
  if (GetGameObject().GetRectTransform()->StopsTaps()) {
    MarkObject(GameObject::kMarkTapTarget);
    GetRoom().TapTakersChanged();
  } else {
    UnmarkObject(GameObject::kMarkTapTarget);
  }
}

void Graphic::SetColor(::Color c) { Assign(color_, c); }

void Graphic::SetAlpha(float a) {
  ::Color c = color_;
  c.a = a;
  Assign(color_, c);
}
