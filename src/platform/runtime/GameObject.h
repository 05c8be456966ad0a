#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Transform.h"

class Room;
class RectTransform;

// An object of a room: a name, a tag, a place in the hierarchy, an active flag, a transform
// and its components. Objects are created by their Room and live until the room unloads or
// they are destroyed.
class GameObject {
public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  Room& GetRoom() const { return *room_; }

  // --- hierarchy ---
  GameObject* Parent() const { return parent_; }
  const std::vector<GameObject*>& Children() const { return children_; }
  // Moves this object under `parent` (null: to the room's top level), at the end of its children.
  void SetParent(GameObject* parent);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  // Drawn last among its siblings, so in front of them ("move to the front").
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // The first object named `name` below this one, depth first; `path` may hold several names
  // separated by '/', each searched below the previous match.
  GameObject* Find(std::string_view path) const;
  bool IsDescendantOf(const GameObject* ancestor) const;

  // --- activity ---
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Hiding an object stops the routines of its components and of everything below it.
  void SetActive(bool active);
  bool Destroying() const { return destroying_; }

  // --- transform ---
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  // The UI rectangle, when this object is a UI element.
  RectTransform* GetRectTransform() const { return rect_; }

  // --- components ---
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Component& base = ref;
    base.wantsUpdate_ = OverridesUpdate<T>();
    base.wantsFixedUpdate_ = OverridesFixedUpdate<T>();
    base.frameCalls_ = FrameCallsIndexOf<T>();
    Attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Kinds of component an object carries, noted when they are attached, so the walks that run on
  // every tap or drawn frame can skip the type searches on the objects that have none.
  // kMarkTapTarget: a graphic of the object stops taps now (it comes and goes with the graphic's
  // RaycastTarget).
  enum Mark : uint32_t {
    kMarkCanvas = 1u << 0,
    kMarkMask = 1u << 1,
    kMarkScrollView = 1u << 2,
    kMarkGraphic = 1u << 3,
    kMarkTapTarget = 1u << 4,
  };
  bool HasMark(uint32_t mark) const { return (marks_ & mark) != 0; }

private:
  friend class Room;
  friend class RectTransform;
  friend class Component;
  GameObject(Room& room, std::string name);
  void Attach(std::unique_ptr<Component> c);
  void RefreshActiveInHierarchy(bool parentActive);
  void DetachFromParent();

  Room* room_;
  std::string name_;
  std::string tag_ = "Untagged";
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  Transform transform_;
  RectTransform* rect_ = nullptr;
  uint32_t marks_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};
