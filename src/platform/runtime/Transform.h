#pragma once

#include "platform/runtime/Vec2.h"

class GameObject;

// Position, scale, rotation and horizontal flip of a world object, relative to its parent.
// World values compose the parent chain: a child follows its parent's position, scale and turn.
class Transform {
public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec2 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec2 p) { localPosition_ = p; }
  // Depth used only to order world sprites that share a sorting order; kept for authored data.
  float LocalZ() const { return localZ_; }
  void SetLocalZ(float z) { localZ_ = z; }
  Vec2 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec2 s);
  // Rotation about the view axis in degrees, counter-clockwise.
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  // Mirrors this object's own sprite left to right; children are not mirrored.
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool f) { flipX_ = f; }

  Vec2 Position() const;
  void SetPosition(Vec2 world);
  Vec2 LossyScale() const;
  float Rotation() const;
  void SetRotation(float degrees);
  // Maps a point given in this transform's local space into world space.
  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;

private:
  const Transform* ParentTransform() const;

  GameObject& owner_;
  Vec2 localPosition_{};
  float localZ_ = 0.0f;
  Vec2 localScale_{1.0f, 1.0f};
  float localRotation_ = 0.0f;
  bool flipX_ = false;
};
