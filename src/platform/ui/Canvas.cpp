#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/ui/RectTransform.h"

// Every canvas of this run, kept in drawing order (hidden ones too), so that drawing and taps
// need neither walk the room to find them nor sort them again. Kept in the run's context rather
// than in a static, so that a restart counts afresh.
struct Canvas::Registry {
  uint64_t made = 0;
  std::vector<Canvas*> all;
  bool sorted = true;

  void Sort() {
    if (sorted) return;
    // Creation numbers are unique, so the plain sort is already stable.
    std::sort(all.begin(), all.end(), [](const Canvas* a, const Canvas* b) {
      if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
      return a->creationNumber_ < b->creationNumber_;
    });
    sorted = true;
  }
};

Canvas::~Canvas() {
  if (!registry_) return;
  auto& all = registry_->all;
  // Taking one out keeps the others in order.
  if (auto it = std::find(all.begin(), all.end(), this); it != all.end()) all.erase(it);
}

void Canvas::OnAttached() {
  registry_ = &Context().Get<Registry>();
  creationNumber_ = ++registry_->made;
  registry_->all.push_back(this);
  registry_->sorted = false;
  MarkObject(GameObject::kMarkCanvas);
  GameObject& owner = GetGameObject();
  RectTransform* rect = owner.GetRectTransform();
  if (!rect) rect = &owner.AddComponent<RectTransform>();
  rect->canvasRoot_ = true;
  GetRoom().LayoutChanged();
}

void Canvas::SetSortingOrder(int order) {
  if (sortingOrder_ == order) return;
  sortingOrder_ = order;
  if (registry_) registry_->sorted = false;
  GetRoom().HitTargetsChanged();
}

namespace {
bool AnyTapTaker(const GameObject& o) {
  if (o.HasMark(GameObject::kMarkTapTarget | GameObject::kMarkScrollView)) return true;
  for (const GameObject* c : o.Children())
    if (!c->HasMark(GameObject::kMarkCanvas) && AnyTapTaker(*c)) return true;
  return false;
}
}  // namespace

bool Canvas::MayTakeTaps() const {
  // Nothing can start taking taps without the version moving on, so an answer of "none" holds
  // while it stands still; "some" may be stale once they have gone, which only costs a walk.
  const uint64_t now = GetRoom().TapTakersVersion();
  if (tapTakersSeen_ != now) {
    mayTakeTaps_ = AnyTapTaker(GetGameObject());
    tapTakersSeen_ = now;
  }
  return mayTakeTaps_;
}

bool Canvas::Shown() const {
  const GameObject& o = GetGameObject();
  return o.ActiveInHierarchy() && !o.Destroying();
}

std::span<Canvas* const> Canvas::AllInDrawOrder(const Room& room) {
  Registry& registry = room.GetEngine().Context().Get<Registry>();
  registry.Sort();
  return registry.all;
}

void Canvas::InDrawOrder(const Room& room, std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : AllInDrawOrder(room))
    if (&c->GetRoom() == &room && c->Shown()) out.push_back(c);
}
