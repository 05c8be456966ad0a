#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/runtime/ComponentList.h"
#include "platform/runtime/PointerEvent.h"
#include "platform/runtime/Room.h"
#include "platform/runtime/RoomLoader.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/RoutinePool.h"
#include "platform/runtime/WakeWheel.h"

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
  Time& GetTime() const { return time_; }
  Random& GetRandom() const { return random_; }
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
  size_t RunningRoutineCount() const { return routines_.size() - deadRoutines_; }
  void RegisterComponent(Component& c);
  void UnregisterComponent(Component& c);
  void RunPendingAwakes();
  // `c`'s object became active in the hierarchy (or stopped being so): it joins (leaves) the
  // lists of what the frame calls.
  void ActivityChanged(Component& c, bool active);

  // How many components the frame calls in its Update step (for tests and benchmarks).
  size_t UpdateListSize() const { return updates_.Size(); }
  size_t FixedUpdateListSize() const { return fixedUpdates_.Size(); }
  bool InUpdateList(const Component& c) const { return updates_.Contains(c); }

private:
  struct RoutineRecord {
    Component* owner = nullptr;
    Routine::Handle root;
    Routine::Handle leaf;  // the innermost awaited routine, whose wait is the one that counts
    bool running = false;
    bool dead = false;
    bool polled = false;  // its bit in polled_ is set
  };
  // Kept apart from the records, which every frame's resumption reads, so that those stay small.
  struct RoutineName {
    char text[48] = {};
    unsigned char length = 0;
    std::string_view View() const { return {text, length}; }
  };
  void DispatchPointers();
  void RunFixedSteps();
  void RunStarts();
  void RunUpdates();
  void ResumeRoutines();
  void FinishRoutine(size_t index);
  void MarkDead(RoutineRecord& r);
  // Puts the routine at `index` where its new wait will find it: a wake queue, or the routines
  // looked at every frame.
  void FileRoutine(size_t index);
  void FileRoutine(size_t index, Routine::Handle leaf);
  // After a step of the routine at `index`: reports a failure, and ends the routine or files it
  // under its new wait.
  void AfterStep(size_t index);
  void DropFailed(size_t index);
  void WakeDue(WakeWheel& wheel, double now, int64_t frame);
  void CompactRoutines();
  bool WaitMet(const RoutineWait& w) const;
  void ApplyPendingLoad();
  void Settle();
  void BuildRoom(int index);
  void CompactComponents();

  AppContext& context_;
  Time& time_;      // the context's, kept at hand for the routines' waits
  Random& random_;
  RoomLoader rooms_;
  RoutinePool pool_;
  std::unique_ptr<Room> room_;
  std::vector<Component*> components_;   // creation order; null where one was destroyed
  uint64_t nextSerial_ = 1;
  // Started components, active in the hierarchy, whose type has an Update / a FixedUpdate.
  ComponentList updates_;
  ComponentList fixedUpdates_;
  // Components active in the hierarchy that have not started; a hidden one joins when shown.
  ComponentList pendingStart_;
  std::vector<Component*> pendingAwake_;
  // Every routine in the order it was started; dead ones are taken out now and then.
  std::vector<RoutineRecord> routines_;
  std::vector<RoutineName> routineNames_;  // indexed like routines_
  size_t deadRoutines_ = 0;
  // Routines waiting on a number of seconds or frames sleep in these wheels, so that a waiting
  // routine costs nothing until its frame comes; the rest (next frame, a condition) are looked
  // at every frame. The bit sets, indexed like routines_, let a frame resume in start order.
  WakeWheel gameWakes_{1.0 / 120.0, 1024};
  WakeWheel realWakes_{1.0 / 120.0, 256};
  WakeWheel frameWakes_{1.0, 64};
  std::vector<uint64_t> polled_;
  std::vector<uint64_t> due_;
  std::vector<PointerEvent> pointerQueue_;
  std::vector<PointerEvent> pointerWork_;
  std::vector<FrameHook*> hooks_;
  bool componentsDirty_ = false;
};
