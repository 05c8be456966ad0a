#include "platform/ui/ScrollView.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"

void ScrollView::OnAttached() {
  GameObject& owner = GetGameObject();
  MarkObject(GameObject::kMarkScrollView);
  if (!owner.GetRectTransform()) owner.AddComponent<RectTransform>();
}

RectTransform* ScrollView::ViewRect() const { return viewport_ ? viewport_ : GetGameObject().GetRectTransform(); }

Vec2 ScrollView::ContentPosition() const { return content_ ? content_->AnchoredPosition() : Vec2{}; }

Vec2 ScrollView::ScrollableSize() const {
  const RectTransform* view = ViewRect();
  if (!content_ || !view) return {};
  const Vec2 hidden = content_->Size() - view->Size();
  return {std::max(0.0f, hidden.x), std::max(0.0f, hidden.y)};
}

void ScrollView::SetContentPosition(Vec2 position) {
  if (!content_) return;
  const Vec2 before = content_->AnchoredPosition();
  if (!horizontal_) position.x = before.x;
  if (!vertical_) position.y = before.y;
  if (position == before) return;
  content_->SetAnchoredPosition(position);
  onValueChanged_.Invoke(NormalizedPosition());
}

void ScrollView::ScrollBy(Vec2 delta) {
  const Vec2 range = ScrollableSize();
  const Vec2 at = ContentPosition() + delta;
  SetContentPosition({std::clamp(at.x, -range.x, 0.0f), std::clamp(at.y, 0.0f, range.y)});
}

Vec2 ScrollView::NormalizedPosition() const {
  const Vec2 range = ScrollableSize();
  const Vec2 at = ContentPosition();
  return {range.x > 0.0f ? std::clamp(-at.x / range.x, 0.0f, 1.0f) : 0.0f,
          range.y > 0.0f ? std::clamp(1.0f - at.y / range.y, 0.0f, 1.0f) : 1.0f};
}

void ScrollView::SetNormalizedPosition(Vec2 normalized) {
  const Vec2 range = ScrollableSize();
  SetContentPosition({-std::clamp(normalized.x, 0.0f, 1.0f) * range.x, (1.0f - std::clamp(normalized.y, 0.0f, 1.0f)) * range.y});
}
