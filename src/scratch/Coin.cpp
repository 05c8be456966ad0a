#include "scratch/Coin.h"

#include "platform/runtime/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void Coin::MoveTo(Vec2 vel, int frame) {
  StopRoutine("Move");
  StartRoutine("Move", Move(vel, frame));
}

Routine Coin::Move(Vec2 vel, int frame) {
  _Int_FrameCount = 0;
  for (;;) {
    if (_Int_FrameCount >= frame) co_return;
    MoveBy(vel);
    ++_Int_FrameCount;
    co_await NextFrame();
  }
}

Vec2 Coin::Position() const { return GetGameObject().GetTransform().Position(); }

void Coin::SetPosition(Vec2 world) {
  GameObject& obj = GetGameObject();
  obj.GetTransform().SetPosition(world);
  RectTransform* rect = obj.GetRectTransform();
  if (!rect || !_Camera) return;
  // The coin's rectangle is anchored at the middle of the full-canvas burst layers above it,
  // so its anchored position is its canvas point (y up) measured from the canvas's middle.
  const Vec2 screen = _Camera->WorldToScreen(world);
  rect->SetAnchoredPosition({screen.x - RectTransform::kCanvasSize.x * 0.5f, RectTransform::kCanvasSize.y * 0.5f - screen.y});
}

std::string_view Coin::Sprite() const { return _Image ? std::string_view(_Image->Sprite()) : std::string_view(); }

void Coin::SetSprite(std::string_view name) {
  if (_Image) _Image->SetSprite(name);
}
