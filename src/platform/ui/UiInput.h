#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/runtime/FrameHook.h"
#include "platform/runtime/Vec2.h"

class Canvas;
class Component;
class Engine;
class GameObject;
class Room;

// Delivers taps to the UI of the current room. A tap is a press and a release over the same
// control: the release clicks the control the press was on when it is still under the finger.
// Whatever UI element stops taps (a Graphic with RaycastTarget) lies under the pointer takes
// the event, control or not, so the world behind a panel is not touched; a pointer over no UI
// is left to the hooks after this one. Moves of a press belong to whoever took the press (drags
// come later). Only elements under a Canvas are UI. Add one to the engine with Engine::AddHook,
// before the world's hooks; it must not outlive the engine.
class UiInput : public FrameHook {
public:
  explicit UiInput(Engine& engine);
  ~UiInput() override;
  UiInput(const UiInput&) = delete;
  UiInput& operator=(const UiInput&) = delete;

  bool OnPointer(const PointerEvent& e) override;
  void OnRoomUnloading(Room& room) override;

  // The front-most shown element of the current room that stops taps at `screenPoint`, or null.
  // Front-most is drawn last: canvases by sorting order, inside a canvas later siblings over
  // earlier ones and children over their parent. Masks and scroll view viewports hide what lies
  // outside them.
  GameObject* HitTest(Vec2 screenPoint);
  // The component that takes a tap on `hit`: the first one answering HandlesPointerClick, on
  // the object itself first, then up its parents. Null when none does.
  static Component* ClickHandlerOf(const GameObject& hit);
  // Where to tap to reach `obj`: the centre of its screen rectangle for a UI element, else its
  // position seen through the room's main camera. Empty when it has neither.
  static std::optional<Vec2> TapPointOf(const GameObject& obj);

  // Where pointer `pointerId` went down, while it is held.
  std::optional<Vec2> PressPosition(int pointerId) const;

private:
  static constexpr int kMaxPointers = 10;
  struct Press {
    int pointerId = 0;
    bool held = false;
    bool overUi = false;
    Component* handler = nullptr;  // only compared, never called: it may be gone by the release
    Vec2 position{};
  };

  Press* PressOf(int pointerId);
  const Press* PressOf(int pointerId) const;

  Engine& engine_;
  std::vector<Canvas*> canvases_;  // scratch for HitTest
  std::array<Press, kMaxPointers> presses_{};
};
