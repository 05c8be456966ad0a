/*
 * Maps points, positions, scales and turns between an object's local space and world space by
 * recursing up the parent chain. Going outward, each level scales, turns and then offsets; going
 * inward, the outermost parent is undone first and each level reverses those steps. World values
 * are worked out from the local fields on every call, and the world setters store only local
 * fields.
 */
#include "platform/runtime/Transform.h"

#include <cmath>
#include <numbers>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"

namespace {
Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0.0f) return v;
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

const Transform* Transform::ParentTransform() const {
  GameObject* p = owner_.Parent();
  return p ? &p->GetTransform() : nullptr;
}

void Transform::SetLocalScale(Vec2 s) {
  // Setting an equal scale stops here, so it doesn't report a layout change.
  if (localScale_ == s) return;
  localScale_ = s;
  // A UI element's scale sizes its rectangle and everything inside it.
  if (owner_.GetRectTransform()) owner_.GetRoom().LayoutChanged();
}

Vec2 Transform::TransformPoint(Vec2 local) const {
  Vec2 v{local.x * localScale_.x, local.y * localScale_.y};
  v = Rotate(v, localRotation_) + localPosition_;
  const Transform* p = ParentTransform();
  return p ? p->TransformPoint(v) : v;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  const Transform* p = ParentTransform();
  Vec2 v = p ? p->InverseTransformPoint(world) : world;
  v = Rotate(v - localPosition_, -localRotation_);
  // An axis scaled to zero has no inverse; it maps to 0 instead of dividing by zero.
  return {localScale_.x != 0.0f ? v.x / localScale_.x : 0.0f, localScale_.y != 0.0f ? v.y / localScale_.y : 0.0f};
}

Vec2 Transform::Position() const {
  const Transform* p = ParentTransform();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec2 world) {
  const Transform* p = ParentTransform();
  // With a root parent at (10, 0), turned 90 degrees and scaled by 2, world (10, 4) is stored as
  // about (2, 0).
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

Vec2 Transform::LossyScale() const {
  const Transform* p = ParentTransform();
  if (!p) return localScale_;
  const Vec2 ps = p->LossyScale();
  return {ps.x * localScale_.x, ps.y * localScale_.y};
}

float Transform::Rotation() const {
  const Transform* p = ParentTransform();
  return p ? p->Rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float degrees) {
  const Transform* p = ParentTransform();
  // Under a parent turned 30, a world turn of 90 is stored as 60; angles are not wrapped.
  localRotation_ = p ? degrees - p->Rotation() : degrees;
}
