#include "platform/ui/UiInput.h"

#include "platform/runtime/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/PointerEvent.h"
#include "platform/runtime/Room.h"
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
// viewport of the nearest scroll view above, which clips once the walk reaches it.
GameObject* HitBelow(const GameObject& o, Vec2 p, const RectTransform* viewport) {
  if (!o.ActiveInHierarchy() || o.Destroying()) return nullptr;
  const RectTransform* rect = o.GetRectTransform();
  if (o.HasMark(GameObject::kMarkScrollView))
    if (const auto* scroll = o.GetComponent<ScrollView>()) viewport = scroll->ViewRect();
  // Outside a clipping rectangle nothing below it can be hit, nor the clipping element itself.
  const bool clips = rect && (rect == viewport || (o.HasMark(GameObject::kMarkMask) && o.GetComponent<Mask>()));
  if (clips && !rect->ScreenRect().Contains(p)) return nullptr;
  const auto& children = o.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if ((*it)->HasMark(GameObject::kMarkCanvas)) continue;  // a layer of its own
    if (GameObject* hit = HitBelow(**it, p, viewport)) return hit;
  }
  if (rect && StopsTaps(o) && rect->ScreenRect().Contains(p)) return const_cast<GameObject*>(&o);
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
    if (GameObject* hit = HitBelow((*it)->GetGameObject(), screenPoint, nullptr)) return hit;
  return nullptr;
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

bool UiInput::OnPointer(const PointerEvent& e) {
  switch (e.kind) {
    case PointerEvent::Kind::Down: {
      GameObject* hit = HitTest(e.position);
      Press* press = PressOf(e.pointerId);  // a press whose release was lost starts over
      for (Press& p : presses_)
        if (!press && !p.held) press = &p;
      if (press) {
        *press = {e.pointerId, true, hit != nullptr, hit ? ClickHandlerOf(*hit) : nullptr, e.position};
      }
      return hit != nullptr;
    }
    case PointerEvent::Kind::Up: {
      GameObject* hit = HitTest(e.position);
      Component* handler = hit ? ClickHandlerOf(*hit) : nullptr;
      if (Press* press = PressOf(e.pointerId)) {
        const bool same = handler && handler == press->handler;
        press->held = false;
        // The handler came from this hit test, so it is alive and shown.
        if (same && handler->AcceptsPointerClick()) handler->OnPointerClick(e);
      }
      return hit != nullptr;
    }
    case PointerEvent::Kind::Move: {
      // A drag belongs to whoever took its press; a pointer merely hovering is nobody's.
      const Press* press = PressOf(e.pointerId);
      return press && press->overUi;
    }
    case PointerEvent::Kind::Wheel:
      return HitTest(e.position) != nullptr;
  }
  return false;
}

void UiInput::OnRoomUnloading(Room& /*room*/) {
  // A press in the old room must not click whatever takes its place in the new one.
  for (Press& p : presses_) p = {};
}
