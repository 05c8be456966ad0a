#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/runtime/PointerEvent.h"
#include "platform/runtime/Room.h"
#include "platform/runtime/RoomLoader.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/RoutinePool.h"

class AppContext;
class Component;
class FrameHook;
class Random;
class Time;

// Runs the frames of the current room, in this order:
//   1. Start of components created or shown since the last frame (a new room's first of all),
//      so that nothing below reaches a component that has not started;
//   2. taps of this frame are dispatched; before each tap, whatever an earlier tap of the same
//      frame created or showed starts, so a second quick tap never finds a half-made panel;
//   3. fixed steps of 0.02 s of game time (FixedUpdate, then the physics step);
//   4. Start of what a tap or a FixedUpdate created or showed, then Update;
//   5. routines whose waits are met resume;
//   6. animators advance and fire their events;
//   7. a room load asked for during this frame takes effect (objects destroyed during the frame
//      are removed just before); the new room starts first thing next frame;
//   8. the frame is drawn;
//   9. the hooks hear that the game has settled (FrameHook::OnSettled), as they also do after
//      each application event.
// A component never gets a tap, a FixedUpdate or an Update before its Start; one made by an
// Update, a routine or an animation event starts at the next frame's step 1.
// While the application is paused in the background no frame runs: only real time passes.
class Engine {
public:
  explicit Engine(AppContext& context);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  AppContext& Context() const { return context_; }
  Time& GetTime() const;
  Random& GetRandom() const;
  RoomLoader& Rooms() { return rooms_; }
  Room* CurrentRoom() const { return room_.get(); }
  RoutinePool& Pool() { return pool_; }

  // Builds room `index` at once (the application's first room, or a test's).
  void LoadRoomNow(int index);
  // Destroys the current room, if any (the application ending).
  void UnloadRoom();
  // Runs one frame that took `realDelta` seconds of real time.
  void RunFrame(double realDelta);

  void PushPointer(const PointerEvent& e) { pointerQueue_.push_back(e); }
  // The front end's application events; each reaches every active component.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);

  void AddHook(FrameHook* hook);
  void RemoveHook(FrameHook* hook);

  // --- used by Component / GameObject / Room ---
  bool StartRoutine(Component& owner, std::string_view name, Routine routine);
  void StopRoutines(Component& owner, const std::string_view* name);
  bool HasRoutine(const Component& owner, std::string_view name) const;
  size_t RunningRoutineCount() const;
  void RegisterComponent(Component& c);
  void UnregisterComponent(Component& c);
  void RunPendingAwakes();

private:
  struct RoutineRecord {
    Component* owner = nullptr;
    Routine::Handle root;
    char name[48] = {};
    unsigned char nameLength = 0;
    bool running = false;
    bool dead = false;
    std::string_view Name() const { return {name, nameLength}; }
  };

  void DispatchPointers();
  void RunFixedSteps();
  void RunStarts();
  void RunUpdates();
  void ResumeRoutines();
  void FinishRoutine(RoutineRecord& r);
  bool WaitMet(const RoutineWait& w) const;
  void ApplyPendingLoad();
  void Settle();
  void BuildRoom(int index);
  void CompactComponents();

  AppContext& context_;
  RoomLoader rooms_;
  RoutinePool pool_;
  std::unique_ptr<Room> room_;
  std::vector<Component*> components_;   // creation order; null where one was destroyed
  std::vector<Component*> pendingStart_;
  std::vector<Component*> startWork_;
  std::vector<Component*> pendingAwake_;
  std::vector<RoutineRecord> routines_;
  std::vector<PointerEvent> pointerQueue_;
  std::vector<PointerEvent> pointerWork_;
  std::vector<FrameHook*> hooks_;
  bool componentsDirty_ = false;
  bool routinesDirty_ = false;
};
