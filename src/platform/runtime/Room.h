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
    auto it = instances_.find(std::type_index(typeid(T)));
    if (it != instances_.end()) return static_cast<T*>(it->second);
    T* found = nullptr;
    for (const auto& o : objects_) {
      if (o->Destroying()) continue;
      if ((found = o->template GetComponent<T>())) break;
    }
    if (found) instances_.emplace(std::type_index(typeid(T)), found);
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

  // What Find answered for each path asked, and under which hierarchy version: the same few
  // paths are asked many times a second, and a search for an object that is not there walks
  // the whole room. An answer holds while the hierarchy stands still.
  struct FoundPath {
    std::string path;
    GameObject* found;
    uint64_t version;
  };
  static constexpr size_t kFoundPaths = 64;
  mutable std::vector<FoundPath> found_;

  Engine& engine_;
  int index_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::unordered_map<std::type_index, void*> instances_;
  int buildDepth_ = 0;
  bool anyDestroyed_ = false;
  uint64_t hierarchyVersion_ = 1;
  uint64_t layoutVersion_ = 1;
  uint64_t framesVersion_ = 1;
  uint64_t hitVersion_ = 0;
  uint64_t serial_;
};
