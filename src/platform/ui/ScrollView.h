#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/runtime/Component.h"
#include "platform/runtime/Vec2.h"
#include "platform/ui/UiEvent.h"

class AppContext;
class RectTransform;

// A scrolling list: the Content rectangle moves inside the Viewport rectangle, which clips taps
// like a Mask (without a viewport, the scroll view's own rectangle is the window). The content is
// anchored at the viewport's top-left: its AnchoredPosition().y is 0 at the top and grows as the
// list scrolls down toward later rows; its x is 0 at the left and goes negative scrolling right.
// The list code may move the content directly; only the scroll view's own operations tell the
// listeners.
//
// The content never rests outside its scrollable range: every position the scroll view sets is
// kept within it, and a content that ends up outside (its size changed, or the list code moved
// it too far) is brought back by SetContentSize at once, else on the scroll view's next Update.
//
// A finger (UiInput decides when a press is a drag) pulls the content along; let go, it glides
// on at the speed it had and slows down, in real time so that a game paused at time scale 0
// still scrolls. Every move, the finger's, the glide's and the wheel's, is the same clamped move
// as ScrollBy's and so reaches the listeners.
class ScrollView : public Component {
public:
  // How far one step of the mouse wheel moves the list, in canvas units.
  static constexpr float kWheelStep = 60.0f;
  // The glide keeps this part of its speed after each second.
  static constexpr float kGlideKeptPerSecond = 0.135f;
  // A glide slower than this (anchored units a second) has come to rest.
  static constexpr float kRestSpeed = 5.0f;

  ScrollView() = default;
  ~ScrollView() override;

  RectTransform* Viewport() const { return viewport_; }
  void SetViewport(RectTransform* viewport);
  RectTransform* Content() const { return content_; }
  void SetContent(RectTransform* content) { content_ = content; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool v) { vertical_ = v; }
  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool h) { horizontal_ = h; }

  // The window the content shows through: the viewport, else this object's rectangle.
  RectTransform* ViewRect() const;

  // The content's anchored position; (0, 0) without content.
  Vec2 ContentPosition() const;
  // Moves the content (only along the axes that scroll), kept within the scrollable range; the
  // listeners hear of it when the position changed.
  void SetContentPosition(Vec2 position);
  // `position` brought within the scrollable range on the axes that scroll; the other axis is
  // left as it is. For list code that moves the content itself and must land where the scroll
  // view would.
  Vec2 ClampToRange(Vec2 position) const;
  // Resizes the content and brings it back within the new range (telling the listeners when it
  // moves).
  void SetContentSize(Vec2 size);
  // Moves the content by `delta` (anchored units, y positive toward later rows), kept within
  // the scrollable range.
  void ScrollBy(Vec2 delta);
  // How far the content can move: content size minus viewport size, never negative.
  Vec2 ScrollableSize() const;

  // (0, 1) at the top-left, (1, 0) at the bottom-right end; an axis with nothing to scroll
  // reads as its start.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 normalized);

  // --- fingers and the wheel ---
  // Pointer `pointerId` takes hold of the list: any glide stops and from now on Drag moves it.
  // `heldSeconds` is how long the finger has been down, so the way it came before the drag was
  // recognised counts at its true speed.
  void BeginDrag(int pointerId, float heldSeconds = 0.0f);
  // The finger moved by `screenDelta` canvas units (y down): the content follows it along the
  // axes that scroll, kept within the ends.
  void Drag(Vec2 screenDelta);
  // The finger let go: the list glides on at the speed of its last few frames of movement.
  void EndDrag();
  bool Dragging() const { return dragging_; }
  // The shown scroll view that pointer `pointerId` is dragging in this run, or null.
  static ScrollView* DraggedBy(AppContext& context, int pointerId);
  // Wheel turned by `steps` (positive up, toward the start); stops a glide.
  void ScrollWheel(float steps);
  // Speed of the glide in anchored units a second (y toward later rows); zero at rest.
  Vec2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }

  void Update() override;
  void OnDisable() override;

  // Listeners get the normalised position.
  UiEvent<Vec2>& OnValueChanged() { return onValueChanged_; }
  int AddListener(std::function<void(Vec2)> handler) { return onValueChanged_.AddListener(std::move(handler)); }
  void RemoveListener(int id) { onValueChanged_.RemoveListener(id); }

protected:
  void OnAttached() override;

private:
  struct DragTable;
  static constexpr int kSpeedFrames = 4;  // frames of finger movement the release speed is taken over
  struct Sample {
    Vec2 moved;
    float seconds = 0.0f;
  };

  // Moves by `delta` anchored units within the ends; returns the movement made on the axes that
  // scroll (what the listeners' list really did, whatever they do to the content meanwhile).
  Vec2 MoveWithin(Vec2 delta);
  // A screen-space movement (canvas units, y down) as a movement of the content's position.
  Vec2 ToContentDelta(Vec2 screenDelta) const;
  // Lets go of the finger without gliding (the list hidden or gone, or its finger pressed anew).
  void ReleaseDrag();
  // Seconds the movement gathered this frame took; the first one reaches back to the press.
  float SampleSeconds(float frameSeconds) const;
  void PushSample(Vec2 moved, float seconds);

  UiEvent<Vec2> onValueChanged_;
  RectTransform* viewport_ = nullptr;
  RectTransform* content_ = nullptr;
  bool vertical_ = true;
  bool horizontal_ = false;

  // The run's table of dragged lists, while this one is in it; outlives every room.
  DragTable* dragTable_ = nullptr;
  int dragPointer_ = 0;
  bool dragging_ = false;
  Vec2 frameMove_{};            // moved by the finger since the last sample
  float firstSampleSeconds_ = 0.0f;
  bool firstSample_ = false;
  std::array<Sample, kSpeedFrames> samples_{};
  int sampleCount_ = 0;
  int sampleNext_ = 0;
  Vec2 velocity_{};
  int64_t releaseFrame_ = -1;   // the frame the finger let go in, already moved by the finger
};
