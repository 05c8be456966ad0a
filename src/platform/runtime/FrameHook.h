#pragma once

class Room;
struct PointerEvent;

// A platform system that takes part in the engine's frame: input dispatch, physics, animators,
// drawing. Hooks run in the order they were added.
class FrameHook {
public:
  virtual ~FrameHook() = default;
  // Step 1. Return true when the event was consumed, so later hooks do not see it.
  virtual bool OnPointer(const PointerEvent& /*e*/) { return false; }
  // Step 2, after the FixedUpdate of every component: advance the simulation by dt seconds.
  virtual void OnPhysicsStep(double /*dt*/) {}
  // Step 6: advance animators by dt seconds of game time and fire their events.
  virtual void OnAnimate(double /*dt*/) {}
  // Step 8.
  virtual void OnDraw() {}
  // The application went to the background (true) or came back (false); sent before the
  // components hear of it.
  virtual void OnApplicationPause(bool /*paused*/) {}
  // Before the current room's objects are destroyed, and after a new room is built.
  virtual void OnRoomUnloading(Room& /*room*/) {}
  virtual void OnRoomLoaded(Room& /*room*/) {}
  // The game is between two of its operations: at the end of every frame, and after an
  // application event (pause, focus) has reached every component. Work that must never see
  // half an operation runs here, such as the store flush the write counter asked for.
  virtual void OnSettled() {}
};
