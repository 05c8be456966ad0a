#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/AppContext.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/runtime/Time.h"
#include "platform/ui/RectTransform.h"

// The lists that fingers hold in this run. A list is in it only while it is held, shown and
// alive (it takes itself out when hidden or destroyed), so the input may reach a held list
// through it on any later frame without keeping a pointer that could dangle.
struct ScrollView::DragTable {
  std::array<ScrollView*, 16> views{};
};

ScrollView::~ScrollView() { ReleaseDrag(); }

void ScrollView::OnAttached() {
  GameObject& owner = GetGameObject();
  MarkObject(GameObject::kMarkScrollView);
  GetRoom().TapTakersChanged();
  if (!owner.GetRectTransform()) owner.AddComponent<RectTransform>();
  // The first list of an object is the one taps and the wheel reach.
  if (!owner.GetRectTransform()->list_) owner.GetRectTransform()->list_ = this;
}

void ScrollView::SetViewport(RectTransform* viewport) {
  viewport_ = viewport;
  if (viewport) viewport->viewsList_ = true;  // moving it moves where the list catches a drag
  GetRoom().HitTargetsChanged();  // taps are clipped to the list's window
}

RectTransform* ScrollView::ViewRect() const { return viewport_ ? viewport_ : GetGameObject().GetRectTransform(); }

Vec2 ScrollView::ContentPosition() const { return content_ ? content_->AnchoredPosition() : Vec2{}; }

Vec2 ScrollView::ScrollableSize() const {
  const RectTransform* view = ViewRect();
  if (!content_ || !view) return {};
  const Vec2 hidden = content_->Size() - view->Size();
  return {std::max(0.0f, hidden.x), std::max(0.0f, hidden.y)};
}

Vec2 ScrollView::ClampToRange(Vec2 position) const {
  const Vec2 range = ScrollableSize();
  if (horizontal_) position.x = std::clamp(position.x, -range.x, 0.0f);
  if (vertical_) position.y = std::clamp(position.y, 0.0f, range.y);
  return position;
}

void ScrollView::SetContentPosition(Vec2 position) {
  if (!content_) return;
  const Vec2 before = content_->AnchoredPosition();
  if (!horizontal_) position.x = before.x;
  if (!vertical_) position.y = before.y;
  position = ClampToRange(position);
  if (position == before) return;
  content_->SetAnchoredPosition(position);
  onValueChanged_.Invoke(NormalizedPosition());
}

void ScrollView::SetContentSize(Vec2 size) {
  if (!content_) return;
  content_->SetSize(size);
  // A list that got shorter may leave the content past its new end.
  SetContentPosition(content_->AnchoredPosition());
}

Vec2 ScrollView::MoveWithin(Vec2 delta) {
  if (!content_) return {};
  const Vec2 before = content_->AnchoredPosition();
  // Worked out before the listeners run: what the list really did, whatever they do to the
  // content meanwhile.
  const Vec2 at = ClampToRange(before + delta);
  SetContentPosition(at);
  return {horizontal_ ? at.x - before.x : 0.0f, vertical_ ? at.y - before.y : 0.0f};
}

void ScrollView::ScrollBy(Vec2 delta) { MoveWithin(delta); }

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

// --- fingers and the wheel ---

Vec2 ScrollView::ToContentDelta(Vec2 screenDelta) const {
  // Screen y runs down, the content's y runs toward later rows: a finger going up brings them.
  const Vec2 scale = content_ ? content_->ParentCanvasScale() : Vec2{1.0f, 1.0f};
  return {scale.x != 0.0f ? screenDelta.x / scale.x : 0.0f, scale.y != 0.0f ? -screenDelta.y / scale.y : 0.0f};
}

void ScrollView::BeginDrag(int pointerId, float heldSeconds) {
  if (!IsActiveAndEnabled()) return;
  DragTable& table = Context().Get<DragTable>();
  // One finger holds one list: a press whose release was lost starts over here.
  for (size_t i = 0; i < table.views.size(); ++i) {
    ScrollView* other = table.views[i];
    if (other && other != this && other->dragPointer_ == pointerId) other->ReleaseDrag();
  }
  if (!dragTable_) {
    auto free = std::find(table.views.begin(), table.views.end(), nullptr);
    if (free == table.views.end()) return;  // more lists held at once than there are fingers
    *free = this;
    dragTable_ = &table;
  }
  dragging_ = true;
  dragPointer_ = pointerId;
  velocity_ = {};
  frameMove_ = {};
  sampleCount_ = 0;
  sampleNext_ = 0;
  firstSample_ = true;
  firstSampleSeconds_ = std::max(0.0f, heldSeconds);
  releaseFrame_ = -1;
}

void ScrollView::Drag(Vec2 screenDelta) {
  if (!dragging_) return;
  frameMove_ += MoveWithin(ToContentDelta(screenDelta));
}

void ScrollView::EndDrag() {
  if (!dragging_) return;
  const Time& time = GetTime();
  Vec2 moved = frameMove_;
  // The frame of the release counts only when the finger moved in it: a release reported a
  // frame after the last move is not the finger stopping.
  float seconds = frameMove_ == Vec2{} ? 0.0f : SampleSeconds(time.UnscaledDeltaTime());
  for (int i = 0; i < sampleCount_; ++i) {
    moved += samples_[i].moved;
    seconds += samples_[i].seconds;
  }
  ReleaseDrag();
  velocity_ = seconds > 0.0f ? moved / seconds : Vec2{};
  if (velocity_.Length() < kRestSpeed) velocity_ = {};
  releaseFrame_ = time.FrameCount();
}

void ScrollView::ReleaseDrag() {
  if (dragTable_) {
    for (ScrollView*& v : dragTable_->views)
      if (v == this) v = nullptr;
    dragTable_ = nullptr;
  }
  dragging_ = false;
  frameMove_ = {};
}

ScrollView* ScrollView::DraggedBy(AppContext& context, int pointerId) {
  for (ScrollView* v : context.Get<DragTable>().views)
    if (v && v->dragPointer_ == pointerId) return v;
  return nullptr;
}

void ScrollView::ScrollWheel(float steps) {
  StopMovement();
  // A step up moves the list as a finger moving down would, back toward its start.
  const float d = steps * kWheelStep;
  MoveWithin(ToContentDelta(vertical_ ? Vec2{0.0f, d} : Vec2{d, 0.0f}));
}

float ScrollView::SampleSeconds(float frameSeconds) const {
  return firstSample_ ? std::max(frameSeconds, firstSampleSeconds_) : frameSeconds;
}

void ScrollView::PushSample(Vec2 moved, float seconds) {
  samples_[sampleNext_] = {moved, seconds};
  sampleNext_ = (sampleNext_ + 1) % kSpeedFrames;
  sampleCount_ = std::min(sampleCount_ + 1, kSpeedFrames);
}

void ScrollView::Update() {
  // Sizes change behind the scroll view's back (the content's or the viewport's rectangle set
  // directly): whatever fell outside the range comes back before the frame is drawn.
  if (content_) {
    const Vec2 at = content_->AnchoredPosition();
    if (!(ClampToRange(at) == at)) SetContentPosition(at);
  }
  const Time& time = GetTime();
  // Real time: a game paused at time scale 0 still has lists that scroll.
  const float dt = time.UnscaledDeltaTime();
  if (dragging_) {
    PushSample(frameMove_, SampleSeconds(dt));
    firstSample_ = false;
    frameMove_ = {};
    return;
  }
  // On the frame of the release the finger has already moved the list.
  if (velocity_ == Vec2{} || time.FrameCount() == releaseFrame_ || dt <= 0.0f) return;
  const Vec2 want = velocity_ * dt;
  MoveWithin(want);
  // An end stops the glide along its axis; there is nothing to bounce back from.
  const Vec2 range = ScrollableSize();
  const Vec2 at = ContentPosition();
  if (!horizontal_ || (want.x < 0.0f && at.x <= -range.x) || (want.x > 0.0f && at.x >= 0.0f)) velocity_.x = 0.0f;
  if (!vertical_ || (want.y > 0.0f && at.y >= range.y) || (want.y < 0.0f && at.y <= 0.0f)) velocity_.y = 0.0f;
  velocity_ = velocity_ * std::pow(kGlideKeptPerSecond, dt);
  if (velocity_.Length() < kRestSpeed) velocity_ = {};
}

void ScrollView::OnDisable() {
  // A hidden list neither stays held nor glides on behind the scenes.
  ReleaseDrag();
  StopMovement();
}
