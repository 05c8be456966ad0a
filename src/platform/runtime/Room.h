#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/runtime/GameObject.h"

class Engine;

// One loaded screen of the game. The room owns every object in it; loading another room
// destroys them all.
class Room {
public:
  Room(Engine& engine, int index, std::string name);
  ~Room();
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;

  int Index() const { return index_; }
  const std::string& Name() const { return name_; }
  Engine& GetEngine() const { return engine_; }

  // Creates an object under `parent` (or at the top level). Inside a build (see BeginBuild) the
  // Awake of its components waits until the build ends, so that references can be wired first.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Destroys `obj` and everything below it at the end of this frame; from now on they get no
  // callbacks and their routines are stopped.
  void Destroy(GameObject& obj);
  const std::vector<GameObject*>& RootObjects() const { return roots_; }
  // The first object of `path` (names separated by '/'), searched depth first from the top.
  GameObject* Find(std::string_view path) const;
  // Every object in creation order.
  std::vector<GameObject*> AllObjects() const;
  // Calls `visit(GameObject&)` for every object in creation order without copying the list, for
  // walks that run every frame. `visit` must not create objects.
  template <class F>
  void ForEachObject(F&& visit) const {
    for (const auto& o : objects_) visit(*o);
  }

  // The room's single component of type T, found on first use and remembered while the room
  // lives (the "Instance" accessors of the game's controllers).
  template <class T>
  T* Instance() {
    // A slot per type rather than a map by type: hashing a type's name took longer than the
    // rest of a look-up that the game and the autoplayer make every frame.
    const size_t slot = InstanceSlot<T>();
    if (slot < instances_.size() && instances_[slot]) return static_cast<T*>(instances_[slot]);
    T* found = nullptr;
    for (const auto& o : objects_) {
      if (o->Destroying()) continue;
      if ((found = o->template GetComponent<T>())) break;
    }
    if (found) {
      if (slot >= instances_.size()) instances_.resize(slot + 1, nullptr);
      instances_[slot] = found;
    }
    return found;
  }
  template <class T>
  T* FindComponent() const {
    for (const auto& o : objects_)
      if (T* t = o->template GetComponent<T>()) return t;
    return nullptr;
  }

  void BeginBuild();
  void EndBuild();
  bool Building() const { return buildDepth_ > 0; }

  // Moves on whenever what a search by path or by component type finds may have changed: an
  // object made, destroyed, renamed or moved in the hierarchy, a component added. Who keeps
  // what it found knows from this when to look again.
  uint64_t HierarchyVersion() const { return hierarchyVersion_; }
  // Moves on whenever a UI rectangle may have changed place or size (its own fields, a scale,
  // a re-parenting), so that the rectangles worked out since are known to be stale.
  uint64_t LayoutVersion() const { return layoutVersion_; }
  // A change that may move any rectangle of the room: every one is worked out again.
  void LayoutChanged() {
    ++layoutVersion_;
    ++framesVersion_;
  }
  // A change whose rectangles have marked themselves (and those inside them) as stale.
  void LayoutMovedLocally() { ++layoutVersion_; }
  // Moves on with every LayoutChanged: the rectangles worked out before are all stale.
  uint64_t FramesVersion() const { return framesVersion_; }
  // Moves on whenever what a tap would hit may have changed: the hierarchy or the layout above,
  // an object shown or hidden, a graphic that starts or stops taking taps, a canvas's order or
  // a list's window. A hit test's answer holds while this stands still. A rectangle that moves
  // with nothing inside it that takes taps, clips them or catches a list's drag (a flying coin)
  // leaves it where it is.
  uint64_t HitVersion() const { return hierarchyVersion_ + framesVersion_ + hitVersion_; }
  void HitTargetsChanged() { ++hitVersion_; }
  // Moves on whenever something that may take a tap (a graphic that stops taps, a list) comes
  // into a part of the hierarchy: one attached or switched on, or moved with its branch. What a
  // canvas holds of them can only have grown while this moved on.
  uint64_t TapTakersVersion() const { return tapTakersVersion_; }
  void TapTakersChanged() { ++tapTakersVersion_; }
  // Unique to this room among every room of the run, even one built where an old one stood.
  uint64_t Serial() const { return serial_; }

private:
  friend class GameObject;
  friend class Engine;
  void AddRoot(GameObject* o) { roots_.push_back(o); }
  void RemoveRoot(GameObject* o);
  // Removes objects marked for destruction; called by the engine at the end of a frame.
  void DeleteDestroyed();
  GameObject* Search(std::string_view path) const;
  // The first object of `name` in `from`'s subtree, depth first, that is not being destroyed.
  static GameObject* FirstNamed(GameObject& from, std::string_view name);
  // An object of this name was made, renamed (from or to it), destroyed or taken away.
  void NameChanged(std::string_view name);
  // `top` moved to another parent or place among its siblings: depth first, it and everything
  // below it now come at another point (the rest keep their order among themselves).
  void SubtreeMoved(const GameObject& top);
  // The count of changes to objects of `name`, at an address that stays while the room lives.
  const uint64_t* NameChanges(std::string_view name) const;

  // What Find answered for each path asked. The same few paths are asked many times a second,
  // and a search for an object that is not there walks the whole room, while the hierarchy
  // version moves nearly every frame (coins come and go and move between parents, components
  // are added). An answer depends only on the objects bearing the path's names and where they
  // stand in the hierarchy, so it holds while nothing of those names is made, renamed, moved or
  // destroyed.
  struct FoundPath {
    std::string path;
    GameObject* found;
    uint64_t names;                        // the sum of the counters below when found
    std::vector<const uint64_t*> counters;  // one for each name in the path
  };
  static uint64_t SumOf(const std::vector<const uint64_t*>& counters);
  static constexpr size_t kFoundPaths = 64;
  mutable std::vector<FoundPath> found_;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
  };
  mutable std::unordered_map<std::string, uint64_t, NameHash, std::equal_to<>> nameChanges_;

  Engine& engine_;
  int index_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  // By InstanceSlot: the component found, or null when not looked for or not found.
  std::vector<void*> instances_;
  template <class T>
  static size_t InstanceSlot() {
    static const size_t slot = NewInstanceSlot();
    return slot;
  }
  static size_t NewInstanceSlot();
  int buildDepth_ = 0;
  bool anyDestroyed_ = false;
  uint64_t hierarchyVersion_ = 1;
  uint64_t layoutVersion_ = 1;
  uint64_t framesVersion_ = 1;
  uint64_t hitVersion_ = 0;
  uint64_t tapTakersVersion_ = 1;
  uint64_t serial_;
};
