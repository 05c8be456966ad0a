/*
 * Keeps a room's tree of objects and the active state that flows down it. An object sits either in
 * its parent's child list or among the room's roots, and renaming, moving or reordering it also
 * tells the Room. Changing an object's own flag or its parent recomputes its effective state; a
 * change goes to the engine's lists, then to the component callbacks, then down to the children.
 */
#include "platform/runtime/GameObject.h"

#include <algorithm>

#include "platform/runtime/Engine.h"
#include "platform/runtime/Room.h"
#include "platform/ui/RectTransform.h"

namespace {
bool AnyMarked(const GameObject& o, uint32_t marks) {
  if (o.HasMark(marks)) return true;
  for (const GameObject* c : o.Children())
    if (AnyMarked(*c, marks)) return true;
  return false;
}
}  // namespace

GameObject::GameObject(Room& room, std::string name) : room_(&room), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

// The room is told both names, the old one before the move overwrites it, since a lookup by either
// may now give another answer.
void GameObject::SetName(std::string name) {
  room_->NameChanged(name_);
  name_ = std::move(name);
  room_->NameChanged(name_);
  ++room_->hierarchyVersion_;
}

// The back pointers and ownership are in place before OnAttached, so that callback can already use
// its object and engine.
void GameObject::Attach(std::unique_ptr<Component> c) {
  ++room_->hierarchyVersion_;
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->engine_ = &room_->GetEngine();
  components_.push_back(std::move(c));
  raw->OnAttached();
  room_->GetEngine().RegisterComponent(*raw);
}

// Leaves the object in no list, so the caller must file it again, as SetParent does.
void GameObject::DetachFromParent() {
  if (!parent_) {
    room_->RemoveRoot(this);
    return;
  }
  auto& sib = parent_->children_;
  sib.erase(std::find(sib.begin(), sib.end(), this));
  parent_ = nullptr;
}

// A move that would make a cycle is ignored. Passing the present parent again moves the object to
// the end of its siblings.
void GameObject::SetParent(GameObject* parent) {
  if (parent == this || (parent && parent->IsDescendantOf(this))) return;
  ++room_->hierarchyVersion_;
  room_->SubtreeMoved(*this);
  if (AnyMarked(*this, kMarkTapTarget | kMarkScrollView)) room_->TapTakersChanged();
  DetachFromParent();
  parent_ = parent;
  if (parent)
    parent->children_.push_back(this);
  else
    room_->AddRoot(this);
  // Every rectangle below now lays out in another parent's, and the world places follow it.
  transform_.ParentChanged();
  RectTransform::HierarchyMoved(*this);
  RefreshActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

bool GameObject::IsDescendantOf(const GameObject* ancestor) const {
  for (const GameObject* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

int GameObject::SiblingIndex() const {
  const auto& sib = parent_ ? parent_->children_ : room_->RootObjects();
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void GameObject::SetSiblingIndex(int index) {
  auto& sib = parent_ ? parent_->children_ : room_->roots_;
  auto it = std::find(sib.begin(), sib.end(), this);
  const int from = static_cast<int>(it - sib.begin());
  sib.erase(it);
  // The index counts places after removal: moving B to 2 in A, B, C, D gives A, C, B, D. A huge
  // index clamps to the end.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
  if (index != from) {
    ++room_->hierarchyVersion_;  // a search depth first may find another now
    room_->SubtreeMoved(*this);
  }
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

namespace {
GameObject* FindBelow(const GameObject& from, std::string_view name) {
  for (GameObject* c : from.Children()) {
    if (c->Name() == name) return c;
    if (GameObject* g = FindBelow(*c, name)) return g;
  }
  return nullptr;
}
}  // namespace

// Does not backtrack: for "A/B" only the first A is searched, even if a later A holds a B. Empty
// names are skipped, and an empty path gives this object.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    // Without the npos case, slash + 1 would wrap to 0 and the last name would be searched for
    // again.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (name.empty()) continue;
    at = FindBelow(*at, name);
    if (!at) return nullptr;
  }
  return const_cast<GameObject*>(at);
}

// Under a hidden parent only the flag changes; it takes effect once the parent is shown.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_ && !destroying_;
  // Stopping here also spares the subtree, whose state depends on this object only through the
  // unchanged value.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  room_->HitTargetsChanged();
  // The engine's lists of what takes part in a frame follow first, for every component, so that
  // whatever the callbacks below do (hide this object again, say) leaves the lists right.
  Engine& engine = room_->GetEngine();
  for (auto& c : components_) engine.ActivityChanged(*c, now);
  for (auto& c : components_) {
    if (!c->awoken_) continue;  // its first OnEnable follows its Awake
    if (now) {
      c->OnEnable();
    } else {
      // A hidden object's routines end with it, as they would on the device.
      c->StopAllRoutines();
      c->OnDisable();
    }
  }
  for (GameObject* child : children_) child->RefreshActiveInHierarchy(now);
}
