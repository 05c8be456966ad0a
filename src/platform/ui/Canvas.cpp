#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/runtime/AppContext.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/ui/RectTransform.h"

namespace {
// Kept in the run's context rather than in a static, so that a restart counts afresh.
struct CanvasCount {
  uint64_t made = 0;
};

void CollectShown(const GameObject& o, std::vector<Canvas*>& out) {
  if (!o.ActiveInHierarchy() || o.Destroying()) return;
  if (o.HasMark(GameObject::kMarkCanvas))
    if (Canvas* c = o.GetComponent<Canvas>()) out.push_back(c);
  for (const GameObject* child : o.Children()) CollectShown(*child, out);
}
}  // namespace

void Canvas::OnAttached() {
  creationNumber_ = ++Context().Get<CanvasCount>().made;
  MarkObject(GameObject::kMarkCanvas);
  GameObject& owner = GetGameObject();
  RectTransform* rect = owner.GetRectTransform();
  if (!rect) rect = &owner.AddComponent<RectTransform>();
  rect->canvasRoot_ = true;
}

void Canvas::InDrawOrder(const Room& room, std::vector<Canvas*>& out) {
  out.clear();
  for (const GameObject* root : room.RootObjects()) CollectShown(*root, out);
  // Creation numbers are unique, so the plain sort is already stable.
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
    return a->creationNumber_ < b->creationNumber_;
  });
}
