#include "platform/ui/UiInput.h"

#include <cmath>
#include <span>

#include "platform/runtime/AppContext.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/PointerEvent.h"
#include "platform/runtime/Room.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

namespace {
// What one walk of the UI found at a point: the front-most element that stops taps, and the
// front-most element that stops taps or is the window of a list (where a finger may take the
// list even between two rows). The second is never behind the first, so one walk finds both.
struct Hits {
  Vec2 point;
  bool wantCatcher = false;
  GameObject* stop = nullptr;
  GameObject* catcher = nullptr;
};

// Searches `o`'s subtree front to back (the reverse of drawing order); true once the walk is
// over. `viewport` is the viewport of the nearest scroll view above, which clips once the walk
// reaches it. The parts of each element come from its RectTransform: no type searches here.
bool HitBelow(const GameObject& o, const RectTransform* viewport, Hits& hits) {
  if (!o.ActiveInHierarchy() || o.Destroying()) return false;
  const RectTransform* rect = o.GetRectTransform();
  const ScrollView* list = rect ? rect->List() : nullptr;
  if (list) viewport = list->ViewRect();
  // Outside a clipping rectangle nothing below it can be hit, nor the clipping element itself.
  const bool clips = rect && (rect == viewport || rect->HasMask());
  if (clips && !rect->ScreenRect().Contains(hits.point)) return false;
  const auto& children = o.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if ((*it)->HasMark(GameObject::kMarkCanvas)) continue;  // a layer of its own
    if (HitBelow(**it, viewport, hits)) return true;
  }
  if (rect && rect->StopsTaps() && rect->ScreenRect().Contains(hits.point)) {
    hits.stop = const_cast<GameObject*>(&o);
    if (!hits.catcher) hits.catcher = hits.stop;
    return true;
  }
  if (hits.wantCatcher && !hits.catcher && list && list->ViewRect() && list->ViewRect()->ScreenRect().Contains(hits.point))
    hits.catcher = const_cast<GameObject*>(&o);
  return false;
}

// The list `o` lies in (or is), within its own canvas.
ScrollView* ListOf(const GameObject* o) {
  for (; o; o = o->Parent()) {
    if (const RectTransform* rect = o->GetRectTransform(); rect && rect->List()) return rect->List();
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

UiInput::UiInput(Engine& engine) : engine_(engine) {}

UiInput::~UiInput() { engine_.RemoveHook(this); }

UiInput::HitMemo& UiInput::Memo() const {
  if (!memo_) memo_ = &engine_.Context().Get<HitMemo>();
  return *memo_;
}

void UiInput::Walk(Vec2 p, bool /*wantCatcher*/, GameObject*& stop, GameObject*& catcher) const {
  stop = catcher = nullptr;
  const Room* room = engine_.CurrentRoom();
  if (!room) return;
  HitMemo& memo = Memo();
  if (memo.room == room->Serial() && memo.version == room->HitVersion() && memo.point == p) {
    stop = memo.stop;
    catcher = memo.catcher;
    return;
  }
  // The catcher costs next to nothing on the way, so every walk looks for it: then any later
  // question at the same point can be answered from the memo.
  Hits hits{p, true};
  const std::span<Canvas* const> canvases = Canvas::AllInDrawOrder(*room);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const Canvas& c = **it;
    if (&c.GetRoom() != room || !c.Shown() || !c.MayTakeTaps()) continue;
    if (HitBelow(c.GetGameObject(), nullptr, hits)) break;
  }
  stop = hits.stop;
  catcher = hits.catcher;
  // Worked out after the walk: the rectangles it brought up to date move no version.
  memo = {room->Serial(), room->HitVersion(), p, stop, catcher};
}

GameObject* UiInput::HitTest(Vec2 screenPoint) {
  GameObject *stop, *catcher;
  Walk(screenPoint, false, stop, catcher);
  return stop;
}

GameObject* UiInput::ListOrHitAt(Vec2 p) {
  GameObject *stop, *catcher;
  Walk(p, true, stop, catcher);
  return catcher;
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
      GameObject *hit, *listOrHit;
      Walk(e.position, true, hit, listOrHit);
      ScrollView* list = listOrHit ? ListOf(listOrHit) : nullptr;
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
