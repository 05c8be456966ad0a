#include "platform/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/AppContext.h"

Collider2D::~Collider2D() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider2D::OnAttached() {
  world_ = Context().Service<PhysicsWorld>();
  if (world_) world_->AddCollider(*this);
}

void Collider2D::OnEnable() {
  if (!world_) OnAttached();  // the world may have been registered after this was made
  if (world_) world_->AttachCollider(*this);
}

void Collider2D::OnDisable() {
  if (world_) world_->DetachCollider(*this);
}

void Collider2D::RebuildShape() {
  if (world_ && fixture_) world_->AttachCollider(*this);
}

void Collider2D::SetLayer(int layer) {
  const int before = layer_;
  layer_ = std::clamp(layer, 0, kLayerCount - 1);
  // Queries on either layer now find something else.
  if (world_ && fixture_ && layer_ != before) world_->MarkLayers((1u << before) | (1u << layer_));
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  // A fresh shape ends the old contacts, so the objects hear an exit and then the new kind of enter.
  RebuildShape();
}

void Collider2D::SetOffset(Vec2 offset) {
  offset_ = offset;
  RebuildShape();
}

void Collider2D::SetDensity(float density) {
  density_ = std::max(density, 0.0f);
  RebuildShape();
}

namespace {
// Contacts keep the mixed friction and restitution of when they began; refresh them.
void RefreshContacts(b2Fixture& f) {
  for (b2ContactEdge* e = f.GetBody()->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    if (c->GetFixtureA() != &f && c->GetFixtureB() != &f) continue;
    c->ResetFriction();
    c->ResetRestitution();
  }
}
}  // namespace

void Collider2D::SetFriction(float friction) {
  friction_ = std::max(friction, 0.0f);
  if (!fixture_) return;
  if (world_) world_->Touch();
  fixture_->SetFriction(friction_);
  RefreshContacts(*fixture_);
}

void Collider2D::SetBounciness(float bounciness) {
  bounciness_ = std::max(bounciness, 0.0f);
  if (!fixture_) return;
  if (world_) world_->Touch();
  fixture_->SetRestitution(bounciness_);
  RefreshContacts(*fixture_);
}

bool Collider2D::OverlapPoint(Vec2 world) const {
  return fixture_ && fixture_->GetBody()->IsEnabled() && fixture_->TestPoint(b2Vec2(world.x, world.y));
}
