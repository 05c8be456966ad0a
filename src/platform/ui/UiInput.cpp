#include "platform/ui/UiInput.h"

#include <cmath>

#include "platform/runtime/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/PointerEvent.h"
#include "platform/runtime/Room.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

namespace {
bool StopsTaps(const GameObject& o) {
  if (!o.HasMark(GameObject::kMarkGraphic)) return false;
  for (const auto& c : o.Components())
    if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->RaycastTarget()) return true;
  return false;
}

// Searches `o`'s subtree front to back (the reverse of drawing order). `viewport` is the
// viewport of the nearest scroll view above, which clips once the walk reaches it. When
// `listsCatch`, the window of a list is hit even where nothing in it stops taps (the gap between
// two rows), so that a finger may take the list there.
GameObject* HitBelow(const GameObject& o, Vec2 p, const RectTransform* viewport, bool listsCatch) {
  if (!o.ActiveInHierarchy() || o.Destroying()) return nullptr;
  const RectTransform* rect = o.GetRectTransform();
  const ScrollView* list = nullptr;
  if (o.HasMark(GameObject::kMarkScrollView))
    if ((list = o.GetComponent<ScrollView>())) viewport = list->ViewRect();
  // Outside a clipping rectangle nothing below it can be hit, nor the clipping element itself.
  const bool clips = rect && (rect == viewport || (o.HasMark(GameObject::kMarkMask) && o.GetComponent<Mask>()));
  if (clips && !rect->ScreenRect().Contains(p)) return nullptr;
  const auto& children = o.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if ((*it)->HasMark(GameObject::kMarkCanvas)) continue;  // a layer of its own
    if (GameObject* hit = HitBelow(**it, p, viewport, listsCatch)) return hit;
  }
  if (rect && StopsTaps(o) && rect->ScreenRect().Contains(p)) return const_cast<GameObject*>(&o);
  if (listsCatch && list && list->ViewRect() && list->ViewRect()->ScreenRect().Contains(p))
    return const_cast<GameObject*>(&o);
  return nullptr;
}

// The list `o` lies in (or is), within its own canvas.
ScrollView* ListOf(const GameObject* o) {
  for (; o; o = o->Parent()) {
    if (o->HasMark(GameObject::kMarkScrollView))
      if (ScrollView* s = o->GetComponent<ScrollView>()) return s;
    if (o->HasMark(GameObject::kMarkCanvas)) break;
  }
  return nullptr;
}

ScrollView* OuterList(const ScrollView& s) {
  const GameObject& o = s.GetGameObject();
  return o.HasMark(GameObject::kMarkCanvas) ? nullptr : ListOf(o.Parent());
}

bool ScrollsAtAll(const ScrollView& s) { return s.Vertical() || s.Horizontal(); }

// From `innermost` outward, the first list that scrolls sideways (or up and down), else the
// first that scrolls at all, so that a slanted move still moves the list it began on.
ScrollView* ListAlong(ScrollView* innermost, bool sideways) {
  for (ScrollView* s = innermost; s; s = OuterList(*s))
    if (sideways ? s->Horizontal() : s->Vertical()) return s;
  for (ScrollView* s = innermost; s; s = OuterList(*s))
    if (ScrollsAtAll(*s)) return s;
  return nullptr;
}
}  // namespace

UiInput::UiInput(Engine& engine) : engine_(engine) { canvases_.reserve(16); }

UiInput::~UiInput() { engine_.RemoveHook(this); }

GameObject* UiInput::HitTest(Vec2 screenPoint) {
  Room* room = engine_.CurrentRoom();
  if (!room) return nullptr;
  Canvas::InDrawOrder(*room, canvases_);
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it)
    if (GameObject* hit = HitBelow((*it)->GetGameObject(), screenPoint, nullptr, false)) return hit;
  return nullptr;
}

GameObject* UiInput::ListOrHitAt(Vec2 p) {
  Room* room = engine_.CurrentRoom();
  if (!room) return nullptr;
  Canvas::InDrawOrder(*room, canvases_);
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it)
    if (GameObject* hit = HitBelow((*it)->GetGameObject(), p, nullptr, true)) return hit;
  return nullptr;
}

ScrollView* UiInput::ScrollViewAt(Vec2 screenPoint) {
  GameObject* at = ListOrHitAt(screenPoint);
  return at ? ListOf(at) : nullptr;
}

Component* UiInput::ClickHandlerOf(const GameObject& hit) {
  for (const GameObject* o = &hit; o; o = o->Parent())
    for (const auto& c : o->Components())
      if (c->HandlesPointerClick()) return c.get();
  return nullptr;
}

std::optional<Vec2> UiInput::TapPointOf(const GameObject& obj) {
  if (const RectTransform* rect = obj.GetRectTransform()) return rect->ScreenCenter();
  if (const Camera* camera = Camera::Main(obj.GetRoom())) return camera->WorldToScreen(obj.GetTransform().Position());
  return std::nullopt;
}

UiInput::Press* UiInput::PressOf(int pointerId) {
  for (Press& p : presses_)
    if (p.held && p.pointerId == pointerId) return &p;
  return nullptr;
}

const UiInput::Press* UiInput::PressOf(int pointerId) const {
  return const_cast<UiInput*>(this)->PressOf(pointerId);
}

std::optional<Vec2> UiInput::PressPosition(int pointerId) const {
  const Press* p = PressOf(pointerId);
  return p ? std::optional<Vec2>(p->position) : std::nullopt;
}

void UiInput::TryStartDrag(Press& press, Vec2 p) {
  const Vec2 way = p - press.position;
  ScrollView* list = ListAlong(ScrollViewAt(press.position), std::abs(way.x) > std::abs(way.y));
  if (list) list->BeginDrag(press.pointerId, static_cast<float>(engine_.GetTime().RealTime() - press.pressedAt));
  if (!list || !list->Dragging()) {
    press.noList = true;  // a press on a plain button may slide off and back and still tap it
    return;
  }
  press.dragging = true;
  press.handler = nullptr;
  // The list catches up with the finger from where it went down, so a drag moves it all the way.
  list->Drag(way);
}

void UiInput::Follow(Press& press, Vec2 p) {
  if (press.dragging) {
    if (ScrollView* list = ScrollView::DraggedBy(engine_.Context(), press.pointerId)) list->Drag(p - press.last);
  } else if (press.overUi && !press.noList && (p - press.position).Length() > kDragThreshold) {
    TryStartDrag(press, p);
  }
  press.last = p;
}

bool UiInput::OnPointer(const PointerEvent& e) {
  switch (e.kind) {
    case PointerEvent::Kind::Down: {
      GameObject* hit = HitTest(e.position);
      ScrollView* list = ScrollViewAt(e.position);
      // The press stops every list it lands on; one still moving fast is caught, not tapped.
      bool caught = false;
      for (ScrollView* s = list; s; s = OuterList(*s)) {
        caught = caught || s->Velocity().Length() > kCatchSpeed;
        s->StopMovement();
      }
      Press* press = PressOf(e.pointerId);  // a press whose release was lost starts over
      for (Press& p : presses_)
        if (!press && !p.held) press = &p;
      if (press) {
        *press = {};
        press->pointerId = e.pointerId;
        press->held = true;
        press->overUi = hit != nullptr || list != nullptr;
        press->handler = hit && !caught ? ClickHandlerOf(*hit) : nullptr;
        press->position = e.position;
        press->last = e.position;
        press->pressedAt = engine_.GetTime().RealTime();
      }
      return hit != nullptr || list != nullptr;
    }
    case PointerEvent::Kind::Up: {
      Press* press = PressOf(e.pointerId);
      // The release is where the pointer got to, moved or not.
      if (press) Follow(*press, e.position);
      if (press && press->dragging) {
        press->held = false;
        if (ScrollView* list = ScrollView::DraggedBy(engine_.Context(), e.pointerId)) list->EndDrag();
        return true;  // a drag clicks nothing
      }
      GameObject* hit = HitTest(e.position);
      Component* handler = hit ? ClickHandlerOf(*hit) : nullptr;
      if (press) {
        const bool same = handler && handler == press->handler;
        press->held = false;
        // The handler came from this hit test, so it is alive and shown.
        if (same && handler->AcceptsPointerClick()) handler->OnPointerClick(e);
      }
      return hit != nullptr || (press && press->overUi);
    }
    case PointerEvent::Kind::Move: {
      // A drag belongs to whoever took its press; a pointer merely hovering is nobody's.
      Press* press = PressOf(e.pointerId);
      if (!press) return false;
      Follow(*press, e.position);
      return press->overUi;
    }
    case PointerEvent::Kind::Wheel: {
      GameObject* at = ListOrHitAt(e.position);
      if (ScrollView* list = at ? ListAlong(ListOf(at), false) : nullptr) list->ScrollWheel(e.wheel);
      return at != nullptr;
    }
  }
  return false;
}

void UiInput::OnRoomUnloading(Room& /*room*/) {
  // A press in the old room must not click whatever takes its place in the new one.
  for (Press& p : presses_) p = {};
}
