#include "events/Stopper.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

void Stopper::Awake() {
  tr = &GetGameObject().GetTransform();
  found_.reserve(8);
}

void Stopper::FixedUpdate() {
  if (!tr) return;
  Physics2D::OverlapCircleAll(*this, tr->Position(), kRadius, layerMask, found_);
  isStay = !found_.empty();
  for (const Collider2D* c : found_) {
    // Markers are named after their segment; another name on the layer is not a segment.
    const std::string& name = c->GetGameObject().Name();
    int value = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (error == std::errc() && end == name.data() + name.size()) indexStopper = value;
  }
}

float Stopper::QuaternionZ() const {
  if (!tr) return 0.0f;
  // A turn of a degrees about the view axis is the quaternion (0, 0, sin(a/2), cos(a/2)).
  const float radians = tr->LocalRotation() * 3.14159265358979f / 180.0f;
  return std::sin(radians * 0.5f);
}
