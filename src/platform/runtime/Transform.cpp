#include "platform/runtime/Transform.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace {
// Turning by `degrees`: its cosine and sine.
void Turn(float degrees, float& c, float& s) {
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  c = std::cos(r);
  s = std::sin(r);
}

Vec2 Rotate(Vec2 v, float c, float s) { return {v.x * c - v.y * s, v.x * s + v.y * c}; }
}  // namespace

const Transform* Transform::ParentTransform() const {
  GameObject* p = owner_.Parent();
  return p ? &p->GetTransform() : nullptr;
}

void Transform::Invalidate() {
  // Everything below a stale transform is stale already.
  if (stale_) return;
  stale_ = true;
  InvalidateBelow();
}

void Transform::InvalidateBelow() {
  for (GameObject* child : owner_.Children()) child->GetTransform().Invalidate();
}

void Transform::SetLocalScale(Vec2 s) {
  if (localScale_ == s) return;
  localScale_ = s;
  Invalidate();
  // A UI element's scale sizes its rectangle and everything inside it.
  if (RectTransform* rect = owner_.GetRectTransform()) rect->ScaleChanged();
}

void Transform::SetLocalRotation(float degrees) {
  if (SameBits(localRotation_, degrees)) return;
  localRotation_ = degrees;
  TurnChanged();
  Invalidate();
}

void Transform::TurnChanged() {
  if (localRotation_ == 0.0f) {
    cos_ = backCos_ = 1.0f;
    sin_ = backSin_ = 0.0f;
    return;
  }
  Turn(localRotation_, cos_, sin_);
  Turn(-localRotation_, backCos_, backSin_);
}

void Transform::Recompute() const {
  const Transform* p = ParentTransform();
  if (p) p->Refresh();
  if (!p) {
    world_.position = localPosition_;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
    world_.plain = PlainHere();
  } else {
    world_.position = p->world_.plain ? Vec2{localPosition_.x + 0.0f, localPosition_.y + 0.0f}
                                      : p->TransformPoint(localPosition_);
    world_.rotation = p->world_.rotation + localRotation_;
    world_.scale = {p->world_.scale.x * localScale_.x, p->world_.scale.y * localScale_.y};
    world_.plain = p->world_.plain && PlainHere();
  }
  stale_ = false;
}

Vec2 Transform::TransformPoint(Vec2 local) const {
  Refresh();
  // Each level of a plain chain scales by 1 and adds +0: only the adding shows (-0 becomes 0).
  if (world_.plain) return {local.x + 0.0f, local.y + 0.0f};
  Vec2 v{local.x * localScale_.x, local.y * localScale_.y};
  if (localRotation_ != 0.0f) v = Rotate(v, cos_, sin_);
  v = v + localPosition_;
  const Transform* p = ParentTransform();
  return p ? p->TransformPoint(v) : v;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  Refresh();
  if (world_.plain) return world;
  const Transform* p = ParentTransform();
  Vec2 v = p ? p->InverseTransformPoint(world) : world;
  v = v - localPosition_;
  if (localRotation_ != 0.0f) v = Rotate(v, backCos_, backSin_);
  return {localScale_.x != 0.0f ? v.x / localScale_.x : 0.0f, localScale_.y != 0.0f ? v.y / localScale_.y : 0.0f};
}

void Transform::SetPosition(Vec2 world) {
  const Transform* p = ParentTransform();
  // A transform that is not stale has every transform above it up to date.
  if (stale_ || (p && !p->world_.plain) || !owner_.Children().empty()) {
    SetPositionOnTheWay(p, world);
    return;
  }
  // At the top, or under a plain chain (which leaves a point where it is on the way down), the
  // new world place costs a step: it is kept now, as the next question comes soon (a flying coin
  // asks every frame before it moves on).
  if (SameBits(localPosition_, world)) return;
  localPosition_ = world;
  world_.position = p ? Vec2{world.x + 0.0f, world.y + 0.0f} : world;
  world_.plain = PlainHere();
}

void Transform::SetPositionOnTheWay(const Transform* p, Vec2 world) {
  if (p) p->Refresh();
  if (p && !p->world_.plain) {
    SetLocalPosition(p->InverseTransformPoint(world));
    return;
  }
  if (stale_) {
    localPosition_ = world;
    Recompute();
    return;
  }
  if (SameBits(localPosition_, world)) return;
  localPosition_ = world;
  InvalidateBelow();
  world_.position = p ? Vec2{world.x + 0.0f, world.y + 0.0f} : world;
  world_.plain = PlainHere();
}

void Transform::SetRotation(float degrees) {
  const Transform* p = ParentTransform();
  SetLocalRotation(p ? degrees - p->Rotation() : degrees);
}
