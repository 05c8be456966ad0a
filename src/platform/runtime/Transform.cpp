#include "platform/runtime/Transform.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace {
bool IsPlusZero(float v) { return std::bit_cast<uint32_t>(v) == 0u; }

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
  const bool plainHere = localScale_.x == 1.0f && localScale_.y == 1.0f && localRotation_ == 0.0f &&
                         IsPlusZero(localPosition_.x) && IsPlusZero(localPosition_.y);
  world_.position = p ? p->TransformPoint(localPosition_) : localPosition_;
  world_.rotation = p ? p->world_.rotation + localRotation_ : localRotation_;
  world_.scale = p ? Vec2{p->world_.scale.x * localScale_.x, p->world_.scale.y * localScale_.y} : localScale_;
  world_.plain = plainHere && (!p || p->world_.plain);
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
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(float degrees) {
  const Transform* p = ParentTransform();
  SetLocalRotation(p ? degrees - p->Rotation() : degrees);
}
