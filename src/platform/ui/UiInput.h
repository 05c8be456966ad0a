#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/runtime/FrameHook.h"
#include "platform/runtime/Vec2.h"

class Canvas;
class Component;
class Engine;
class GameObject;
class Room;
class ScrollView;

// Delivers taps to the UI of the current room. A tap is a press and a release over the same
// control: the release clicks the control the press was on when it is still under the finger.
// Whatever UI element stops taps (a Graphic with RaycastTarget) lies under the pointer takes
// the event, control or not, so the world behind a panel is not touched; a pointer over no UI
// is left to the hooks after this one. Moves of a press belong to whoever took the press.
//
// A press on a list (a ScrollView's window, or anything inside it) that then travels farther
// than kDragThreshold is a drag of the innermost list scrolling along the way it went: the list
// follows the finger and the release clicks nothing. A press on a gliding list stops it, and
// when the list was still moving fast the press is no tap either: the player meant to catch the
// list, not to press the row that slid under the finger. The wheel scrolls the list under the
// pointer. Only elements under a Canvas are UI. Add one to the engine with Engine::AddHook,
// before the world's hooks; it must not outlive the engine.
class UiInput : public FrameHook {
public:
  // Canvas units a press may wander and still be a tap.
  static constexpr float kDragThreshold = 10.0f;
  // A list gliding faster than this (anchored units a second) is caught by a press, not tapped.
  static constexpr float kCatchSpeed = 100.0f;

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
  // The innermost shown list whose window holds `screenPoint` and is not covered there by
  // something drawn in front of it, or null.
  ScrollView* ScrollViewAt(Vec2 screenPoint);

private:
  static constexpr int kMaxPointers = 10;
  struct Press {
    int pointerId = 0;
    bool held = false;
    bool overUi = false;
    Component* handler = nullptr;  // only compared, never called: it may be gone by the release
    Vec2 position{};
    Vec2 last{};                    // where the pointer was at its latest event
    double pressedAt = 0.0;         // real time of the press
    bool dragging = false;          // became a drag: its list is found through ScrollView::DraggedBy
    bool noList = false;            // travelled past the threshold with no list to drag
  };

  Press* PressOf(int pointerId);
  const Press* PressOf(int pointerId) const;
  // The front-most element at `p` that stops taps or is the window of a list, or null.
  GameObject* ListOrHitAt(Vec2 p);
  // One walk of the shown canvases, front to back: `stop` as HitTest finds it and, when
  // `wantCatcher`, `catcher` as ListOrHitAt does.
  void Walk(Vec2 p, bool wantCatcher, GameObject*& stop, GameObject*& catcher) const;
  // The last walk's answer, shared by every UiInput of the run: a tap is looked at where it
  // lands before it is sent, on its press and on its release, mostly with nothing changed in
  // between (Room::HitVersion says when something did).
  struct HitMemo {
    uint64_t room = 0;  // Room::Serial(); 0: nothing remembered
    uint64_t version = 0;
    Vec2 point{};
    GameObject* stop = nullptr;
    GameObject* catcher = nullptr;
  };
  HitMemo& Memo() const;
  // The pointer of `press` is at `p` now: past the threshold it may become a drag; a drag moves
  // its list.
  void Follow(Press& press, Vec2 p);
  void TryStartDrag(Press& press, Vec2 p);

  Engine& engine_;
  mutable HitMemo* memo_ = nullptr;
  std::array<Press, kMaxPointers> presses_{};
};
