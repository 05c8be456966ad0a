#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Canvas.h"

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

void RectTransform::OnAttached() {
  GameObject& owner = GetGameObject();
  if (!owner.rect_) owner.rect_ = this;
  // A second rectangle on one object lays nothing out and is marked by no change above it, so it
  // keeps nothing and works its frame out at every question.
  spare_ = owner.rect_ != this;
  if (owner.GetComponent<Canvas>()) canvasRoot_ = true;
  // The objects below may have been laid out in a farther ancestor's rectangle until now.
  owner.GetRoom().LayoutChanged();
}

void RectTransform::LayoutChanged() {
  GameObject& owner = GetGameObject();
  Room& room = owner.GetRoom();
  room.LayoutMovedLocally();
  if (owner.rect_ == this) MarkStale(owner);
  // The answer holds while nothing a tap looks at changes (the version below moves with every
  // child, component, shown object and graphic that starts or stops taking taps), so a coin that
  // moves every frame asks its subtree once.
  const uint64_t hits = room.HitVersion();
  if (touchesSeen_ != hits) {
    touches_ = TouchesHits(owner);
    touchesSeen_ = hits;
  }
  if (touches_) room.HitTargetsChanged();
}

bool RectTransform::Stale() const { return stale_ || layoutSeen_ != GetGameObject().GetRoom().FramesVersion(); }

void RectTransform::MarkStale(GameObject& o) {
  if (RectTransform* r = o.rect_) {
    if (r->Stale()) return;
    r->stale_ = true;
  }
  MarkStaleBelow(o);
}

void RectTransform::MarkStaleBelow(GameObject& o) {
  for (GameObject* child : o.Children()) MarkStale(*child);
}

void RectTransform::HierarchyMoved(GameObject& moved) {
  moved.GetRoom().LayoutMovedLocally();
  MarkStale(moved);
}

bool RectTransform::TouchesHits(const GameObject& o) {
  if (const RectTransform* r = o.rect_; r && (r->StopsTaps() || r->list_ || r->mask_ || r->viewsList_)) return true;
  for (const GameObject* child : o.Children())
    if (TouchesHits(*child)) return true;
  return false;
}

const RectTransform* RectTransform::ParentRect() const {
  // Plain objects between two UI elements add nothing to the layout.
  for (const GameObject* p = GetGameObject().Parent(); p; p = p->Parent())
    if (const RectTransform* r = p->GetRectTransform()) return r;
  return nullptr;
}

RectTransform::Frame RectTransform::ComputeFrame() const {
  if (canvasRoot_) return {Mul(pivot_, kCanvasSize), {1.0f, 1.0f}, kCanvasSize, pivot_};
  const RectTransform* parentRect = ParentRect();
  // Without a UI parent the element sits on the bare canvas, whose local space starts at its
  // bottom-left corner.
  static constexpr Frame kBareCanvas{{}, {1.0f, 1.0f}, kCanvasSize, {}};
  const Frame& parent = parentRect ? parentRect->CachedFrame() : kBareCanvas;
  const Vec2 parentMin = Mul(parent.pivot, parent.size) * -1.0f;
  const Vec2 anchorAt = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
  const Vec2 pivotInParent = parentMin + Mul(anchorAt, parent.size) + anchoredPosition_;
  Frame f;
  f.origin = parent.origin + Mul(parent.scale, pivotInParent);
  f.scale = Mul(parent.scale, GetGameObject().GetTransform().LocalScale());
  f.size = Mul(anchorMax_ - anchorMin_, parent.size) + sizeDelta_;
  f.pivot = pivot_;
  return f;
}

const RectTransform::Frame& RectTransform::CachedFrame() const {
  const uint64_t now = GetGameObject().GetRoom().FramesVersion();
  if (layoutSeen_ == now && !stale_) return frame_;
  // The parent's frame is brought up to date first, inside ComputeFrame, so a walk down the tree
  // works each rectangle out once however deep it sits.
  frame_ = ComputeFrame();
  const Frame& f = frame_;
  const Vec2 a = f.origin + Mul(f.scale, Mul(f.pivot, f.size) * -1.0f);
  const Vec2 b = f.origin + Mul(f.scale, Mul(Vec2{1.0f, 1.0f} - f.pivot, f.size));
  // A negative scale mirrors the rectangle; it still covers the same area.
  const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
  const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  canvas_ = {x0, y0, x1 - x0, y1 - y0};
  layoutSeen_ = now;
  stale_ = spare_;
  return frame_;
}

Vec2 RectTransform::Size() const { return CachedFrame().size; }

Vec2 RectTransform::ParentCanvasScale() const {
  if (canvasRoot_) return {1.0f, 1.0f};
  const RectTransform* parentRect = ParentRect();
  return parentRect ? parentRect->CachedFrame().scale : Vec2{1.0f, 1.0f};
}

Vec2 RectTransform::ParentSize() const {
  const RectTransform* parentRect = ParentRect();
  return parentRect ? parentRect->Size() : kCanvasSize;
}

void RectTransform::SetSize(Vec2 size) {
  if (canvasRoot_) return;
  Assign(sizeDelta_, size - Mul(anchorMax_ - anchorMin_, ParentSize()));
}

Rect RectTransform::LocalRect() const {
  const Frame& f = CachedFrame();
  const Vec2 min = Mul(f.pivot, f.size) * -1.0f;
  return {min.x, min.y, f.size.x, f.size.y};
}

Rect RectTransform::CanvasRect() const {
  CachedFrame();
  return canvas_;
}

Rect RectTransform::ScreenRect() const {
  CachedFrame();
  return {canvas_.x, kCanvasSize.y - (canvas_.y + canvas_.h), canvas_.w, canvas_.h};
}
