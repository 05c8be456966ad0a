#pragma once

#include <concepts>
#include <cstdint>
#include <string_view>

#include "platform/runtime/Routine.h"

class AppContext;
class Engine;
class GameObject;
class Random;
class Room;
class RoutinePool;
class Time;
struct PointerEvent;

// How the frame calls a component type's own Update and FixedUpdate: through functions made for
// the type when it is added (see FrameCallsIndexOf below), kept beside each listed component, so the
// walk over a thousand components reads neither their virtual tables nor asks what they are.
struct FrameCalls {
  void (*update)(Component*);
  void (*fixedUpdate)(Component*);
};

// Behaviour attached to a GameObject. The engine calls the callbacks in the frame order:
// Awake when the object is created, Start on the first frame the component is active, then
// FixedUpdate per physics step and Update per frame while its object is active in the hierarchy.
class Component {
public:
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& GetGameObject() const { return *gameObject_; }
  Room& GetRoom() const;
  Engine& GetEngine() const;
  AppContext& Context() const;
  Time& GetTime() const;
  Random& GetRandom() const;
  // Shorthand for the object being active in the hierarchy and not being destroyed.
  bool IsActiveAndEnabled() const;

  virtual void Awake() {}
  // Each time the component becomes active in the hierarchy (first right after Awake, when its
  // object is active then) and each time it stops being active (hidden or destroyed).
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}

  // A tap released over this object (a UI element or a world collider). Only components that
  // answer true to HandlesPointerClick receive it; the first one found from the hit object up
  // its parents takes the tap.
  virtual bool HandlesPointerClick() const { return false; }
  virtual void OnPointerClick(const PointerEvent& /*e*/) {}
  // Whether the tap may go to this component now; a disabled control still swallows the tap.
  virtual bool AcceptsPointerClick() const { return true; }

  // Starts `routine` under `name`: its first step runs inside this call. Several routines may
  // share a name. Does nothing (and returns false) when the object is inactive.
  bool StartRoutine(std::string_view name, Routine routine);
  // Stops every routine of this component started under `name`.
  void StopRoutine(std::string_view name);
  void StopAllRoutines();
  bool IsRoutineRunning(std::string_view name) const;

  // The pool routine frames of this component's member routines are drawn from.
  RoutinePool* RoutineFramePool() const;

  bool Started() const { return started_; }

protected:
  Component() = default;
  // Called once, right after the component is attached to its object and before Awake.
  virtual void OnAttached() {}
  // Notes on the object that it carries a component of a marked kind (GameObject::Mark).
  void MarkObject(uint32_t mark);
  void UnmarkObject(uint32_t mark);

private:
  friend class GameObject;
  friend class Engine;
  friend class ComponentList;
  uint64_t serial_ = 0;    // creation number, the order of every walk over components
  int slot_ = -1;          // index in the engine's list of every component
  int routineCount_ = 0;   // routines running for this component
  bool awoken_ = false;
  bool started_ = false;
  bool wantsUpdate_ = true;       // see OverridesUpdate below
  bool wantsFixedUpdate_ = true;
  uint32_t frameCalls_ = 0;  // its type's, by FrameCallsIndexOf; set when it is added
  // Last, next to the fields of the component's own type: an Update mostly reads those and its
  // object, and so touches one line of memory more seldom than two.
  Engine* engine_ = nullptr;  // its room's, the same for its whole life
  GameObject* gameObject_ = nullptr;
};

// Whether a component type has an Update (FixedUpdate) of its own, decided when it is added, so
// the frame only calls the components that do something there. A type that declares none names
// the base's member, whose pointer type is `void (Component::*)()`; one that overrides it, itself
// or through a base in between, names a member of another class. When the member cannot be named
// from here (private or overloaded) it counts as overridden: a needless call costs a little, a
// missed one would be a bug. (Comparing the member pointers' values would not work: a pointer to
// a virtual member compares by its slot, the same for every override.)
template <class T>
constexpr bool OverridesUpdate() {
  return !requires { { &T::Update } -> std::same_as<void (Component::*)()>; };
}
template <class T>
constexpr bool OverridesFixedUpdate() {
  return !requires { { &T::FixedUpdate } -> std::same_as<void (Component::*)()>; };
}

namespace frame_calls_detail {
// A call qualified with the type itself is not virtual, and the compiler may inline the body
// into the function the frame calls. A component's type is the one it was added as, so this is
// the call a virtual one would reach. Where the type's member cannot be named from here, the
// virtual call it is.
template <class T>
void Update(Component* c) {
  if constexpr (requires(T& t) { t.T::Update(); })
    static_cast<T*>(c)->T::Update();
  else
    c->Update();
}
template <class T>
void FixedUpdate(Component* c) {
  if constexpr (requires(T& t) { t.T::FixedUpdate(); })
    static_cast<T*>(c)->T::FixedUpdate();
  else
    c->FixedUpdate();
}
template <class T>
inline constexpr FrameCalls kCalls{&Update<T>, &FixedUpdate<T>};
// The table of every type's calls. Entry 0 is the plain virtual calls, for a component added by
// other means, and for the types past the table's end.
uint32_t Register(const FrameCalls& calls);
}  // namespace frame_calls_detail

// The calls of component type T, by their place in the table (a small number, so that it fits
// in the room a component has to spare).
template <class T>
uint32_t FrameCallsIndexOf() {
  static const uint32_t index = frame_calls_detail::Register(frame_calls_detail::kCalls<T>);
  return index;
}
const FrameCalls& FrameCallsAt(uint32_t index);
