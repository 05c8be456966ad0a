/*
 * Forwards a component's calls to its object, its engine or the engine's context, and keeps the
 * process-wide table through which the frame reaches each type's Update and FixedUpdate.
 * Registering a type yields a table index; the engine later turns that index back into function
 * pointers when it lists a started component.
 */
#include "platform/runtime/Component.h"

#include <mutex>

#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"

Component::~Component() = default;

namespace {
void VirtualUpdate(Component* c) { c->Update(); }
void VirtualFixedUpdate(Component* c) { c->FixedUpdate(); }
// Filled once per component type, the first time one is added; a type registers under the lock,
// and the slots it reads were filled before its number was handed out.
constexpr uint32_t kFrameCallSlots = 2048;
FrameCalls frameCallTable[kFrameCallSlots] = {{&VirtualUpdate, &VirtualFixedUpdate}};
// Starts at 1 because entry 0 is taken, so the first type registered gets index 1 and the last
// that fits gets 2047.
uint32_t frameCallCount = 1;
std::mutex frameCallLock;
}  // namespace

uint32_t frame_calls_detail::Register(const FrameCalls& calls) {
  std::lock_guard<std::mutex> hold(frameCallLock);
  if (frameCallCount == kFrameCallSlots) return 0;  // the virtual calls do the same, a little slower
  frameCallTable[frameCallCount] = calls;
  return frameCallCount++;
}

const FrameCalls& FrameCallsAt(uint32_t index) { return frameCallTable[index]; }

Room& Component::GetRoom() const { return gameObject_->GetRoom(); }
Engine& Component::GetEngine() const { return *engine_; }
AppContext& Component::Context() const { return GetEngine().Context(); }
Time& Component::GetTime() const { return engine_->GetTime(); }
Random& Component::GetRandom() const { return engine_->GetRandom(); }

// The null test lets a component not yet attached to an object answer false.
bool Component::IsActiveAndEnabled() const {
  return gameObject_ && gameObject_->ActiveInHierarchy() && !gameObject_->Destroying();
}

bool Component::StartRoutine(std::string_view name, Routine routine) {
  return GetEngine().StartRoutine(*this, name, std::move(routine));
}

// The engine's search goes through the routines of all components; a zero count spares it.
void Component::StopRoutine(std::string_view name) {
  if (routineCount_ > 0) GetEngine().StopRoutines(*this, &name);
}

// A null name matches every routine of this component.
void Component::StopAllRoutines() {
  if (routineCount_ > 0) GetEngine().StopRoutines(*this, nullptr);
}

// A routine that has stopped itself mid-step is still counted, but the engine already answers
// false for it.
bool Component::IsRoutineRunning(std::string_view name) const {
  return routineCount_ > 0 && GetEngine().HasRoutine(*this, name);
}

void Component::MarkObject(uint32_t mark) { gameObject_->marks_ |= mark; }
void Component::UnmarkObject(uint32_t mark) { gameObject_->marks_ &= ~mark; }

RoutinePool* Component::RoutineFramePool() const {
  return engine_ ? &engine_->Pool() : nullptr;
}
