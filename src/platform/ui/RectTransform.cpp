#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

void RectTransform::OnAttached() {
  GameObject& owner = GetGameObject();
  if (!owner.rect_) owner.rect_ = this;
  if (owner.GetComponent<Canvas>()) canvasRoot_ = true;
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
  const Frame parent = parentRect ? parentRect->ComputeFrame() : Frame{{}, {1.0f, 1.0f}, kCanvasSize, {}};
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

Vec2 RectTransform::Size() const { return ComputeFrame().size; }

Vec2 RectTransform::ParentCanvasScale() const {
  if (canvasRoot_) return {1.0f, 1.0f};
  const RectTransform* parentRect = ParentRect();
  return parentRect ? parentRect->ComputeFrame().scale : Vec2{1.0f, 1.0f};
}

Vec2 RectTransform::ParentSize() const {
  const RectTransform* parentRect = ParentRect();
  return parentRect ? parentRect->Size() : kCanvasSize;
}

void RectTransform::SetSize(Vec2 size) {
  if (canvasRoot_) return;
  sizeDelta_ = size - Mul(anchorMax_ - anchorMin_, ParentSize());
}

Rect RectTransform::LocalRect() const {
  const Frame f = ComputeFrame();
  const Vec2 min = Mul(f.pivot, f.size) * -1.0f;
  return {min.x, min.y, f.size.x, f.size.y};
}

Rect RectTransform::CanvasRect() const {
  const Frame f = ComputeFrame();
  const Vec2 a = f.origin + Mul(f.scale, Mul(f.pivot, f.size) * -1.0f);
  const Vec2 b = f.origin + Mul(f.scale, Mul(Vec2{1.0f, 1.0f} - f.pivot, f.size));
  // A negative scale mirrors the rectangle; it still covers the same area.
  const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
  const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect RectTransform::ScreenRect() const {
  const Rect c = CanvasRect();
  return {c.x, kCanvasSize.y - (c.y + c.h), c.w, c.h};
}
