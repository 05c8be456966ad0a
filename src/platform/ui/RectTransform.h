#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Vec2.h"
#include "platform/ui/Graphic.h"

class ScrollView;

// The rectangle of a UI element, laid out inside the rectangle of its nearest ancestor that has
// one (or the whole 720 x 1280 canvas when there is none). Canvas space has y up, origin at the
// canvas's bottom-left; screen space (drawing, taps) has y down, origin at the top-left.
//
//   size        = (AnchorMax - AnchorMin) * parentSize + SizeDelta
//   pivot point = parentMin + lerp(AnchorMin, AnchorMax, Pivot) * parentSize + AnchoredPosition
//
// The object's Transform LocalScale scales the rectangle about its pivot, and a parent's scale
// carries down to everything inside it. Position and rotation of the Transform are not used.
class RectTransform : public Component {
public:
  static constexpr Vec2 kCanvasSize{720.0f, 1280.0f};

  Vec2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 a) { Assign(anchorMin_, a); }
  Vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 a) { Assign(anchorMax_, a); }
  void SetAnchors(Vec2 min, Vec2 max) {
    Assign(anchorMin_, min);
    Assign(anchorMax_, max);
  }
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 p) { Assign(pivot_, p); }
  Vec2 AnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vec2 p) { Assign(anchoredPosition_, p); }
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 d) { Assign(sizeDelta_, d); }

  // Width and height before any scale.
  Vec2 Size() const;
  // Changes SizeDelta so that Size() becomes `size` with the current anchors and parent.
  void SetSize(Vec2 size);
  // Size of the rectangle this one is laid out in.
  Vec2 ParentSize() const;

  // Unscaled, relative to the pivot.
  Rect LocalRect() const;
  // Scaled, in canvas space.
  Rect CanvasRect() const;
  // Scaled, in screen space. Worked out once after each change to the room's layout, so asking
  // again costs next to nothing.
  Rect ScreenRect() const;
  Vec2 ScreenCenter() const { return ScreenRect().Center(); }
  // How many canvas units one unit of AnchoredPosition spans along each axis: the scales of the
  // rectangles this one is laid out in (a scaled panel moves its children's positions farther).
  Vec2 ParentCanvasScale() const;

  // The canvas's own rectangle is the whole canvas, whatever its fields say.
  bool IsCanvasRoot() const { return canvasRoot_; }

  // The UI parts on this element's object, noted as they are attached, so that the walks that
  // run on every tap or drawn frame find them without searching the object's components.
  std::span<Graphic* const> Graphics() const { return graphics_; }
  // Whether a graphic of this element stops taps.
  bool StopsTaps() const {
    for (const Graphic* g : graphics_)
      if (g->RaycastTarget()) return true;
    return false;
  }
  ScrollView* List() const { return list_; }
  bool HasMask() const { return mask_; }

  // The object's Transform scale changed: this rectangle and those inside it are resized.
  void ScaleChanged() { LayoutChanged(); }
  // `moved` went under another parent: the rectangles in it now lay out in another one's.
  static void HierarchyMoved(GameObject& moved);

protected:
  void OnAttached() override;

private:
  friend class Canvas;
  friend class Graphic;
  friend class Mask;
  friend class ScrollView;

  // Where this rectangle's local space lands on the canvas: canvas point = origin + scale * local,
  // local space having the pivot at (0, 0).
  struct Frame {
    Vec2 origin;
    Vec2 scale{1.0f, 1.0f};
    Vec2 size;
    Vec2 pivot;
  };
  Frame ComputeFrame() const;
  // The frame, worked out again only when the room's layout moved on since the last time.
  const Frame& CachedFrame() const;
  const RectTransform* ParentRect() const;
  template <class T>
  void Assign(T& field, const T& value) {
    if (field == value) return;
    field = value;
    LayoutChanged();
  }
  // This rectangle's own fields or scale changed: it and those laid out inside it are stale, and
  // taps are looked for again if anything in it takes part in them.
  void LayoutChanged();
  // Whether the kept frame is out of date.
  bool Stale() const;
  // Marks the rectangles of `o` and below as stale, stopping where they are stale already.
  static void MarkStale(GameObject& o);
  static void MarkStaleBelow(GameObject& o);
  // Whether anything in `o`'s subtree takes taps, clips them or is the window of a list: only
  // then can moving it change what a tap hits.
  static bool TouchesHits(const GameObject& o);

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{};
  Vec2 sizeDelta_{};
  bool canvasRoot_ = false;
  bool mask_ = false;
  // The window a list shows its rows in (a list's drag may start anywhere inside it).
  bool viewsList_ = false;
  ScrollView* list_ = nullptr;
  std::vector<Graphic*> graphics_;
  // The frame and the canvas rectangle hold for the room's frames version `layoutSeen_`, until
  // a change of this rectangle or of one it lies in marks them stale. A stale rectangle's
  // rectangles inside are stale too, so marking stops at the first one that already is.
  mutable Frame frame_;
  mutable Rect canvas_;
  mutable uint64_t layoutSeen_ = 0;
  mutable bool stale_ = false;
  bool spare_ = false;
  // What TouchesHits answered for this element, under the room's hit version `touchesSeen_`.
  uint64_t touchesSeen_ = 0;
  bool touches_ = false;
};
