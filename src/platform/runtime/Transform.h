#pragma once

#include <bit>
#include <cstdint>

#include "platform/runtime/Vec2.h"

class GameObject;

// Position, scale, rotation and horizontal flip of a world object, relative to its parent.
// World values compose the parent chain: a child follows its parent's position, scale and turn.
//
// The world values are worked out once and kept until this transform or one above it changes
// (a change marks everything below as stale), so asking again costs next to nothing. Kept values
// are exactly what working them out again would give: the same steps in the same order.
class Transform {
public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec2 LocalPosition() const { return localPosition_; }
  // Asked every frame by whatever walks or slides, so the common case stays inline: a transform
  // already stale (nobody asked for its world values since it last moved) only stores the value.
  void SetLocalPosition(Vec2 p) {
    const bool moved = !stale_ && !SameBits(localPosition_, p);
    localPosition_ = p;
    if (moved) Invalidate();
  }
  // Depth used only to order world sprites that share a sorting order; kept for authored data.
  float LocalZ() const { return localZ_; }
  void SetLocalZ(float z) { localZ_ = z; }
  Vec2 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec2 s);
  // Rotation about the view axis in degrees, counter-clockwise.
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);
  // Mirrors this object's own sprite left to right; children are not mirrored.
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool f) { flipX_ = f; }

  Vec2 Position() const {
    Refresh();
    return world_.position;
  }
  void SetPosition(Vec2 world);
  Vec2 LossyScale() const {
    Refresh();
    return world_.scale;
  }
  float Rotation() const {
    Refresh();
    return world_.rotation;
  }
  void SetRotation(float degrees);
  // Maps a point given in this transform's local space into world space.
  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;

  // Marks the world values of this transform and of everything below it as stale. Called by
  // every change of a local value, and when the object moves to another parent.
  void ParentChanged() { Invalidate(); }

private:
  // The same value to the bit: 0 and -0 are equal, yet not the same in every sum.
  static bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
  static bool SameBits(Vec2 a, Vec2 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y); }
  const Transform* ParentTransform() const;
  void Invalidate();
  void InvalidateBelow();
  // This level leaves points where they are: no offset (not even -0, which a sum would turn
  // into 0), no turn, no scale.
  bool PlainHere() const {
    return std::bit_cast<uint32_t>(localPosition_.x) == 0u && std::bit_cast<uint32_t>(localPosition_.y) == 0u &&
           localRotation_ == 0.0f && localScale_.x == 1.0f && localScale_.y == 1.0f;
  }
  // Brings the kept world values up to date, the parent's first.
  void Refresh() const {
    if (stale_) Recompute();
  }
  void Recompute() const;
  // SetPosition under a chain that is stale or not plain, on a stale transform or on one with
  // children.
  void SetPositionOnTheWay(const Transform* parent, Vec2 world);
  void TurnChanged();

  GameObject& owner_;
  // Set while world_ may be out of date; if set, it is set on every transform below as well.
  // Next to the local place, which every setter of it reads along.
  mutable bool stale_ = true;
  Vec2 localPosition_{};
  float localZ_ = 0.0f;
  Vec2 localScale_{1.0f, 1.0f};
  float localRotation_ = 0.0f;
  bool flipX_ = false;
  // The cosine and sine of the local turn and of its reverse, worked out when the turn is set.
  float cos_ = 1.0f, sin_ = 0.0f;
  float backCos_ = 1.0f, backSin_ = 0.0f;

  struct World {
    Vec2 position;
    Vec2 scale{1.0f, 1.0f};
    float rotation = 0.0f;
    // The whole chain up to the top leaves points where they are (no offset, turn or scale at
    // any level), so mapping a point through it is a single step.
    bool plain = false;
  };
  mutable World world_;
};
