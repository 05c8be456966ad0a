#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>

#include "platform/physics/Box2DBridge.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/CollisionHandler.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/PointerEvent.h"
#include "platform/runtime/Room.h"

namespace {
constexpr float kDegToRad = Box2DBridge::kDegToRad;
constexpr float kRadToDeg = Box2DBridge::kRadToDeg;
// Enough for a busy screen of coins hitting the floor; more only costs a one-off growth.
constexpr size_t kEventCapacity = 256;
// Fingers tracked at once for world taps.
constexpr size_t kMaxPointers = 10;
// Stamps for changed layers. One count for every world: a number kept from one world never
// matches a later world's by chance.
uint64_t layerClock = 0;

b2Vec2 ToB2(Vec2 v) { return Box2DBridge::ToB2(v); }
b2BodyType ToB2(Rigidbody2D::BodyType t) { return Box2DBridge::ToB2(t); }
Vec2 FromB2(b2Vec2 v) { return Box2DBridge::FromB2(v); }

Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0.0f) return v;
  const float r = degrees * kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// A body that a step would only carry toward the move target it is put on right afterwards,
// with no shape to meet anything on the way, no turn, and too fast for Box2D to count it as
// resting: the step changes nothing for it that the move does not set again, and nothing else
// can feel it. (A walker in the room, led by MovePosition.)
bool OnlyLed(const b2Body& body, bool hasMoveTarget) {
  if (!hasMoveTarget || body.GetType() != b2_kinematicBody || body.GetFixtureList() != nullptr) return false;
  if (body.GetAngularVelocity() != 0.0f) return false;
  // A step writes the angle back as angle + 0, which turns -0 into +0.
  if (body.GetAngle() == 0.0f && std::signbit(body.GetAngle())) return false;
  // Slower than this, Box2D counts the body's time at rest toward putting it to sleep.
  const b2Vec2 v = body.GetLinearVelocity();
  return b2Dot(v, v) > b2_linearSleepTolerance * b2_linearSleepTolerance;
}

// Puts `body` where its object now is. Box2D leaves contacts between two resting bodies alone,
// so whatever sleeps against it is woken to notice the move.
void Teleport(b2Body& body, Vec2 position, float degrees) {
  body.SetTransform(ToB2(position), degrees * kDegToRad);
  Box2DBridge::WakeAround(body);
}
}  // namespace

struct PhysicsWorld::Impl final : b2ContactListener {
  // A begin or end of touching, noted during the step and handed to the objects after it.
  struct ContactEvent {
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    Vec2 velocityA{};
    Vec2 velocityB{};
    bool begin = false;
    bool trigger = false;
  };
  // The body holding the shapes of an object that has no Rigidbody2D of its own or above it.
  struct StaticBody {
    GameObject* object = nullptr;
    b2Body* body = nullptr;
    int shapes = 0;
    Vec2 syncedPosition{};
    float syncedRotation = 0.0f;
  };
  // The collider a finger went down on, waiting for the finger to come up.
  struct Press {
    int pointerId = 0;
    bool down = false;
    Collider2D* collider = nullptr;
  };

  explicit Impl(Vec2 gravity) : world(ToB2(gravity)) {
    world.SetContactListener(this);
    events.reserve(kEventCapacity);
    work.reserve(kEventCapacity);
    bodies.reserve(256);
    colliders.reserve(256);
    statics.reserve(256);
  }
  ~Impl() override { world.SetContactListener(nullptr); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // Box2D calls these while it steps (and when shapes go away); game code must not run here, so
  // they only take notes.
  void BeginContact(b2Contact* contact) override { Note(contact, true); }
  void EndContact(b2Contact* contact) override { Note(contact, false); }

  void Note(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    ContactEvent e;
    e.a = ColliderOf(fa);
    e.b = ColliderOf(fb);
    if (!e.a || !e.b) return;
    e.velocityA = FromB2(fa->GetBody()->GetLinearVelocity());
    e.velocityB = FromB2(fb->GetBody()->GetLinearVelocity());
    e.begin = begin;
    e.trigger = fa->IsSensor() || fb->IsSensor();
    events.push_back(e);
  }

  // Drops every reference to a collider that is going away.
  void Forget(const Collider2D& c) {
    for (auto* list : {&events, &work}) {
      for (ContactEvent& e : *list) {
        if (e.a == &c || e.b == &c) e.a = e.b = nullptr;
      }
    }
    for (Press& p : presses) {
      if (p.collider == &c) p.collider = nullptr;
    }
  }

  StaticBody* FindStatic(const b2Body* body) {
    for (StaticBody& s : statics)
      if (s.body == body) return &s;
    return nullptr;
  }

  Press* FindPress(int pointerId) {
    for (Press& p : presses)
      if (p.down && p.pointerId == pointerId) return &p;
    return nullptr;
  }

  b2World world;
  std::vector<Rigidbody2D*> bodies;  // creation order
  std::vector<Collider2D*> colliders;  // creation order
  std::vector<StaticBody> statics;
  std::vector<ContactEvent> events;  // gathered during the step
  std::vector<ContactEvent> work;    // being delivered
  std::array<Press, kMaxPointers> presses{};
};

namespace {
void DeliverTo(Collider2D& self, Collider2D& other, Vec2 selfVelocity, Vec2 otherVelocity, bool begin, bool trigger) {
  GameObject& obj = self.GetGameObject();
  const auto& components = obj.Components();
  // Handlers may add components or hide the object: re-check at every turn.
  for (size_t i = 0; i < components.size() && obj.ActiveInHierarchy(); ++i) {
    auto* handler = dynamic_cast<CollisionHandler*>(components[i].get());
    if (!handler) continue;
    if (trigger) {
      if (begin)
        handler->OnTriggerEnter2D(other);
      else
        handler->OnTriggerExit2D(other);
    } else {
      Collision2D collision;
      collision.collider = &self;
      collision.other = &other;
      collision.otherObject = &other.GetGameObject();
      collision.relativeVelocity = selfVelocity - otherVelocity;
      if (begin)
        handler->OnCollisionEnter2D(collision);
      else
        handler->OnCollisionExit2D(collision);
    }
  }
}

void Click(GameObject& hit, const PointerEvent& e) {
  for (GameObject* o = &hit; o; o = o->Parent()) {
    const auto& components = o->Components();
    for (size_t i = 0; i < components.size(); ++i) {
      Component* c = components[i].get();
      if (!c->HandlesPointerClick() || !c->IsActiveAndEnabled()) continue;
      // A control that refuses the tap right now still keeps it from the objects behind.
      if (c->AcceptsPointerClick()) c->OnPointerClick(e);
      return;
    }
  }
}
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine, Vec2 gravity) : engine_(engine), impl_(std::make_unique<Impl>(gravity)) {}

PhysicsWorld::~PhysicsWorld() {
  engine_.RemoveHook(this);
  AppContext& ctx = engine_.Context();
  if (ctx.Service<PhysicsWorld>() == this) ctx.SetService<PhysicsWorld>(nullptr);
  // Components that outlive the world keep working as plain components.
  for (Rigidbody2D* rb : impl_->bodies) {
    rb->world_ = nullptr;
    rb->body_ = nullptr;
    rb->hasMoveTarget_ = false;
  }
  for (Collider2D* c : impl_->colliders) {
    c->world_ = nullptr;
    c->fixture_ = nullptr;
    c->attachedBody_ = nullptr;
  }
  impl_.reset();  // Box2D frees its bodies without calling the listener
}

Vec2 PhysicsWorld::Gravity() const { return FromB2(impl_->world.GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 gravity) {
  Touch();
  impl_->world.SetGravity(ToB2(gravity));
}

// --- bodies ---

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
  Touch();
  impl_->bodies.push_back(&rb);
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
  Touch();
  Touch();
  if (rb.body_) {
    // Its shapes go first, so that their colliders do not point into a freed body.
    for (b2Fixture* f = rb.body_->GetFixtureList(); f;) {
      b2Fixture* next = f->GetNext();
      if (Collider2D* c = ColliderOf(f)) DetachCollider(*c);
      f = next;
    }
    impl_->world.DestroyBody(rb.body_);
    rb.body_ = nullptr;
  }
  std::erase(impl_->bodies, &rb);
  rb.world_ = nullptr;
  rb.hasMoveTarget_ = false;
}

void PhysicsWorld::EnableBody(Rigidbody2D& rb) {
  Touch();
  Transform& t = rb.GetGameObject().GetTransform();
  if (rb.body_) {
    rb.body_->SetEnabled(true);
    // Wherever the object was put while hidden is where the body comes back.
    const Vec2 p = t.Position();
    const float r = t.Rotation();
    if (p != rb.syncedPosition_ || r != rb.syncedRotation_) {
      Teleport(*rb.body_, p, r);
      rb.syncedPosition_ = p;
      rb.syncedRotation_ = r;
    }
    MarkBody(*rb.body_);
    return;
  }
  b2BodyDef def;
  def.type = ToB2(rb.type_);
  def.position = ToB2(t.Position());
  def.angle = t.Rotation() * kDegToRad;
  def.linearVelocity = ToB2(rb.velocity_);
  def.angularVelocity = rb.angularVelocity_;
  def.linearDamping = rb.drag_;
  def.angularDamping = rb.angularDrag_;
  def.gravityScale = rb.gravityScale_;
  def.fixedRotation = rb.freezeRotation_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = impl_->world.CreateBody(&def);
  rb.ApplyMassOverride();
  rb.syncedPosition_ = t.Position();
  rb.syncedRotation_ = t.Rotation();
  // Colliders that came before the body stood as scenery so far; from now on they are its shape.
  for (size_t i = 0; i < impl_->colliders.size(); ++i) {
    Collider2D* c = impl_->colliders[i];
    if (c->fixture_ && c->attachedBody_ != &rb && c->GetGameObject().GetComponentInParent<Rigidbody2D>() == &rb)
      AttachCollider(*c);
  }
}

void PhysicsWorld::DisableBody(Rigidbody2D& rb) {
  Touch();
  rb.hasMoveTarget_ = false;
  if (rb.body_) {
    rb.body_->SetEnabled(false);
    MarkBody(*rb.body_);
  }
}

// --- colliders ---

void PhysicsWorld::AddCollider(Collider2D& c) {
  Touch();
  c.serial_ = nextSerial_++;
  impl_->colliders.push_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
  Touch();
  DetachCollider(c);
  std::erase(impl_->colliders, &c);
  impl_->Forget(c);
  c.world_ = nullptr;
}

void PhysicsWorld::AttachCollider(Collider2D& c) {
  Touch();
  DetachCollider(c);
  if (!c.IsActiveAndEnabled()) return;
  GameObject& obj = c.GetGameObject();
  Rigidbody2D* rb = obj.GetComponentInParent<Rigidbody2D>();
  if (rb && rb->world_ != this) rb = nullptr;
  b2Body* body = nullptr;
  const Transform* frame = nullptr;
  if (rb) {
    // The collider's OnEnable may come before its body's (component order): make the body now.
    if (!rb->body_) EnableBody(*rb);
    body = rb->body_;
    frame = &rb->GetGameObject().GetTransform();
  } else {
    Impl::StaticBody* s = nullptr;
    for (Impl::StaticBody& candidate : impl_->statics)
      if (candidate.object == &obj) s = &candidate;
    if (!s) {
      const Transform& t = obj.GetTransform();
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = ToB2(t.Position());
      def.angle = t.Rotation() * kDegToRad;
      Impl::StaticBody record;
      record.object = &obj;
      record.body = impl_->world.CreateBody(&def);
      record.syncedPosition = t.Position();
      record.syncedRotation = t.Rotation();
      impl_->statics.push_back(record);
      s = &impl_->statics.back();
    }
    ++s->shapes;
    body = s->body;
    frame = &obj.GetTransform();
  }
  if (!body) return;
  // The shape is placed from the Transforms, which the bodies follow at every step.
  const Transform& own = obj.GetTransform();
  const Vec2 framePosition = frame->Position();
  const float frameRotation = frame->Rotation();
  const Vec2 center = Rotate(own.TransformPoint(c.offset_) - framePosition, -frameRotation);
  const float angle = (own.Rotation() - frameRotation) * kDegToRad;
  b2FixtureDef def;
  def.density = c.density_;
  def.friction = c.friction_;
  def.restitution = c.bounciness_;
  def.isSensor = c.trigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  c.fixture_ = c.CreateFixture(*body, def, center, angle, own.LossyScale());
  c.attachedBody_ = rb;
  if (c.fixture_) MarkLayers(1u << c.layer_);
  if (rb) rb->ApplyMassOverride();
  if (!c.fixture_ && !rb) {
    // Nothing was made: give back the static body's share.
    Impl::StaticBody* s = impl_->FindStatic(body);
    if (s && --s->shapes == 0) {
      impl_->world.DestroyBody(body);
      std::erase_if(impl_->statics, [body](const Impl::StaticBody& x) { return x.body == body; });
    }
  }
}

void PhysicsWorld::DetachCollider(Collider2D& c) {
  Touch();
  if (!c.fixture_) return;
  b2Body* body = c.fixture_->GetBody();
  body->DestroyFixture(c.fixture_);
  c.fixture_ = nullptr;
  MarkLayers(1u << c.layer_);
  if (c.attachedBody_) c.attachedBody_->ApplyMassOverride();
  if (!c.attachedBody_) {
    Impl::StaticBody* s = impl_->FindStatic(body);
    if (s && --s->shapes == 0) {
      impl_->world.DestroyBody(body);
      std::erase_if(impl_->statics, [body](const Impl::StaticBody& x) { return x.body == body; });
    }
  }
  c.attachedBody_ = nullptr;
}

// --- the step ---

void PhysicsWorld::OnPhysicsStep(double dt) {
  Impl& im = *impl_;
  const float h = static_cast<float>(dt);
  if (h <= 0.0f) return;

  // Game code may have moved objects since the last step: their bodies jump there first.
  for (Rigidbody2D* rb : im.bodies) {
    b2Body* body = rb->body_;
    if (!body || !body->IsEnabled()) continue;
    const Transform& t = rb->GetGameObject().GetTransform();
    const Vec2 p = t.Position();
    const float r = t.Rotation();
    if (p != rb->syncedPosition_ || r != rb->syncedRotation_) {
      Touch();
      Teleport(*body, p, r);
      MarkBody(*body);
      rb->syncedPosition_ = p;
      rb->syncedRotation_ = r;
    }
    if (rb->hasMoveTarget_) {
      // Without a shape it meets nothing: the world need not step for its sake.
      if (body->GetFixtureList()) Touch();
      // A kinematic body moves with real velocity so that what it meets is pushed, not overlapped.
      body->SetLinearVelocity(ToB2((rb->moveTarget_ - FromB2(body->GetPosition())) / h));
    }
    // Kept to see afterwards whether the step moved the body, which sleeping bodies it touches
    // may be too.
    rb->stepPosition_ = FromB2(body->GetPosition());
    rb->stepAngle_ = body->GetAngle();
  }
  for (Impl::StaticBody& s : im.statics) {
    const Transform& t = s.object->GetTransform();
    const Vec2 p = t.Position();
    const float r = t.Rotation();
    if (p != s.syncedPosition || r != s.syncedRotation) {
      Touch();
      Teleport(*s.body, p, r);
      MarkBody(*s.body);
      s.syncedPosition = p;
      s.syncedRotation = r;
    }
  }

  // A world with no shapes can meet nothing: when, besides, every body stands still or is led
  // by a move target (placed on it exactly below), a step would change nothing. Box2D times
  // every part of a step with the wall clock; skipping it spares the clock reads, which cost
  // more than the rest of such a step.
  //
  // Nor does a step change anything when every body sleeps and nothing was changed since the
  // last one (of the same length): Box2D only looks at awake bodies, and what the last step
  // moved it has already sorted into contacts. A walker without a shape, led by its move
  // target, counts as asleep here: the step would move it only to where the target puts it
  // below, and keep its time at rest at zero as its velocity already did.
  const bool settled = !touched_ && h == lastStep_ && !AnyBodyAwake();
  if (!settled && (im.world.GetProxyCount() > 0 || AnyBodyMoving())) {
    im.world.Step(h, kVelocityIterations, kPositionIterations);
    touched_ = false;
    lastStep_ = h;
  }
  ++stepCount_;

  for (Rigidbody2D* rb : im.bodies) {
    b2Body* body = rb->body_;
    if (!body || !body->IsEnabled()) continue;
    if (rb->hasMoveTarget_) {
      // Box2D caps a step's travel; the target is where game code asked the body to be.
      if (body->GetFixtureList()) Touch();
      rb->hasMoveTarget_ = false;
      body->SetTransform(ToB2(rb->moveTarget_), body->GetAngle());
      body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    }
    if (FromB2(body->GetPosition()) != rb->stepPosition_ || body->GetAngle() != rb->stepAngle_) MarkBody(*body);
    if (body->GetType() == b2_staticBody) continue;
    Transform& t = rb->GetGameObject().GetTransform();
    t.SetPosition(FromB2(body->GetPosition()));
    t.SetRotation(body->GetAngle() * kRadToDeg);
    rb->syncedPosition_ = t.Position();
    rb->syncedRotation_ = t.Rotation();
  }

  DeliverContacts();
}

bool PhysicsWorld::AnyBodyMoving() const {
  for (const Rigidbody2D* rb : impl_->bodies) {
    const b2Body* body = rb->body_;
    if (!body || !body->IsEnabled()) continue;
    switch (body->GetType()) {
      case b2_staticBody: break;
      case b2_dynamicBody:
        if (body->IsAwake()) return true;
        break;
      case b2_kinematicBody:
        if (body->GetAngularVelocity() != 0.0f) return true;
        if (!rb->hasMoveTarget_ && (body->GetLinearVelocity().x != 0.0f || body->GetLinearVelocity().y != 0.0f))
          return true;
        break;
    }
  }
  return false;
}

bool PhysicsWorld::AnyBodyAwake() const {
  for (const Rigidbody2D* rb : impl_->bodies) {
    const b2Body* body = rb->body_;
    if (body && body->GetType() != b2_staticBody && body->IsAwake() && !OnlyLed(*body, rb->hasMoveTarget_))
      return true;
  }
  return false;
}

void PhysicsWorld::OnAnimate(double /*dt*/) { DeliverContacts(); }

void PhysicsWorld::DeliverContacts() {
  Impl& im = *impl_;
  if (im.events.empty() || !im.work.empty()) return;  // nothing to tell, or already telling
  // Handlers may end contacts (hiding an object does): those are told in the next pass, so this
  // pass works on its own list.
  im.work.swap(im.events);
  for (size_t i = 0; i < im.work.size(); ++i) {
    const Impl::ContactEvent e = im.work[i];
    if (!e.a || !e.b) continue;
    DeliverTo(*e.a, *e.b, e.velocityA, e.velocityB, e.begin, e.trigger);
    // The first side's handlers may have unloaded the room.
    if (i >= im.work.size() || !im.work[i].a) continue;
    DeliverTo(*e.b, *e.a, e.velocityB, e.velocityA, e.begin, e.trigger);
  }
  im.work.clear();
}

void PhysicsWorld::OnRoomUnloading(Room& room) {
  Touch();
  // Bodies go with their shapes, whatever layers those were on.
  MarkLayers(~0u);
  Impl& im = *impl_;
  for (Collider2D* c : im.colliders) {
    if (&c->GetRoom() != &room) continue;
    DetachCollider(*c);
    im.Forget(*c);
    c->world_ = nullptr;
  }
  std::erase_if(im.colliders, [](const Collider2D* c) { return c->world_ == nullptr; });
  for (Rigidbody2D* rb : im.bodies) {
    if (&rb->GetRoom() != &room) continue;
    if (rb->body_) im.world.DestroyBody(rb->body_);
    rb->body_ = nullptr;
    rb->world_ = nullptr;
    rb->hasMoveTarget_ = false;
  }
  std::erase_if(im.bodies, [](const Rigidbody2D* rb) { return rb->world_ == nullptr; });
  // Whatever was still waiting to be told belonged to the room.
  im.events.clear();
  im.work.clear();
  for (Impl::Press& p : im.presses) p = Impl::Press{};
}

// --- queries ---

void PhysicsWorld::MarkLayers(uint32_t layerMask) {
  if (layerMask == 0) return;
  const uint64_t stamp = ++layerClock;
  for (uint32_t m = layerMask; m != 0; m &= m - 1) layerStamps_[std::countr_zero(m)] = stamp;
}

void PhysicsWorld::MarkBody(b2Body& body) {
  uint32_t layers = 0;
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
    if (const Collider2D* c = ColliderOf(f)) layers |= 1u << c->layer_;
  MarkLayers(layers);
}

uint64_t PhysicsWorld::LayersVersion(uint32_t layerMask) const {
  uint64_t version = 0;
  for (uint32_t m = layerMask; m != 0; m &= m - 1) version = std::max(version, layerStamps_[std::countr_zero(m)]);
  return version;
}

void PhysicsWorld::OverlapCircle(Vec2 center, float radius, uint32_t layerMask, std::vector<Collider2D*>& out) const {
  out.clear();
  if (!(radius >= 0.0f)) return;
  struct Query final : b2QueryCallback {
    b2CircleShape circle;
    b2Transform at;
    uint32_t mask = 0;
    std::vector<Collider2D*>* out = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = ColliderOf(f);
      if (!c || !(mask & (1u << c->Layer()))) return true;
      // The tree holds padded boxes: only the shapes themselves count.
      if (b2TestOverlap(&circle, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform())) out->push_back(c);
      return true;
    }
  } query;
  query.circle.m_p.SetZero();
  query.circle.m_radius = radius;
  query.at.Set(ToB2(center), 0.0f);
  query.mask = layerMask;
  query.out = &out;
  b2AABB box;
  box.lowerBound = ToB2(center - Vec2{radius, radius});
  box.upperBound = ToB2(center + Vec2{radius, radius});
  impl_->world.QueryAABB(&query, box);
  std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) { return a->serial_ < b->serial_; });
}

Collider2D* PhysicsWorld::ColliderAt(Vec2 world) const {
  struct Query final : b2QueryCallback {
    b2Vec2 point;
    Collider2D* best = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = ColliderOf(f);
      // Until sprites carry a sorting order, the collider made last is the one on top.
      if (c && (!best || c->serial_ > best->serial_) && f->TestPoint(point)) best = c;
      return true;
    }
  } query;
  query.point = ToB2(world);
  b2AABB box;
  box.lowerBound = query.point;
  box.upperBound = query.point;
  impl_->world.QueryAABB(&query, box);
  return query.best;
}

// --- taps ---

bool PhysicsWorld::OnPointer(const PointerEvent& e) {
  if (e.kind != PointerEvent::Kind::Down && e.kind != PointerEvent::Kind::Up) return false;
  Room* room = engine_.CurrentRoom();
  if (!room) return false;
  Camera* camera = Camera::Main(*room);
  if (!camera) return false;
  const Vec2 point = camera->ScreenToWorld(e.position);
  // Only what the player can see takes a tap. A click on the bars beside the game (a window
  // wider than it) lies off the canvas, where the cat walks in unseen and no cover or dialog
  // over the game reaches: it catches nothing.
  const bool onCanvas = e.position.x >= 0.0f && e.position.x <= Camera::kCanvasWidth && e.position.y >= 0.0f &&
                        e.position.y <= Camera::kCanvasHeight;
  Collider2D* hit = onCanvas ? ColliderAt(point) : nullptr;
  Impl& im = *impl_;

  if (e.kind == PointerEvent::Kind::Down) {
    Impl::Press* press = im.FindPress(e.pointerId);
    for (size_t i = 0; !press && i < im.presses.size(); ++i)
      if (!im.presses[i].down) press = &im.presses[i];
    if (!press) press = &im.presses[0];  // more fingers than a phone has: the oldest slot gives way
    press->pointerId = e.pointerId;
    press->down = true;
    press->collider = hit;
    return hit != nullptr;
  }

  Collider2D* pressed = nullptr;
  if (Impl::Press* press = im.FindPress(e.pointerId)) {
    pressed = press->collider;
    *press = Impl::Press{};
  }
  if (pressed) {
    // A tap counts when the finger comes up still over the object it went down on.
    GameObject& obj = pressed->GetGameObject();
    bool over = false;
    if (onCanvas && obj.ActiveInHierarchy()) {
      const auto& components = obj.Components();
      for (size_t i = 0; i < components.size() && !over; ++i)
        if (auto* c = dynamic_cast<Collider2D*>(components[i].get())) over = c->OverlapPoint(point);
    }
    if (over) Click(obj, e);
    return true;
  }
  return hit != nullptr;
}
