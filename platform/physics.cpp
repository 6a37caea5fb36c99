#include "platform/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/app.h"

namespace platform {

namespace {

// Colliders within this gap count as touching, so a body resting on a ground
// collider keeps its contact despite rounding.
constexpr float kContactOffset = 1e-3f;
// A body whose lowest point is this close to the ground plane stands on it.
constexpr float kGroundTolerance = 1e-4f;

// A collider in world space.
struct Geometry {
  bool box = true;
  Vec3 center;
  Vec3 axes[3];  // unit, world (boxes)
  float half[3] = {0, 0, 0};
  float radius = 0;  // spheres
};

bool takesPart(const Collider& c) {
  const Object& o = c.object();
  return c.alive() && c.enabled() && o.activeInHierarchy() && !o.destroying();
}

bool inMask(int layerMask, int layer) {
  return (static_cast<unsigned>(layerMask) >> layer) & 1u;
}

float lowestPoint(const Geometry& g) {
  if (!g.box) return g.center.y - g.radius;
  float extent = 0;
  for (int i = 0; i < 3; ++i) extent += std::fabs(g.axes[i].y) * g.half[i];
  return g.center.y - extent;
}

Bounds boundsOf(const Geometry& g) {
  Vec3 e{g.radius, g.radius, g.radius};
  if (g.box) {
    e = {};
    for (int i = 0; i < 3; ++i) {
      e.x += std::fabs(g.axes[i].x) * g.half[i];
      e.y += std::fabs(g.axes[i].y) * g.half[i];
      e.z += std::fabs(g.axes[i].z) * g.half[i];
    }
  }
  return {g.center - e, g.center + e};
}

bool boundsOverlap(const Bounds& a, const Bounds& b, float gap) {
  return a.min.x <= b.max.x + gap && b.min.x <= a.max.x + gap && a.min.y <= b.max.y + gap &&
         b.min.y <= a.max.y + gap && a.min.z <= b.max.z + gap && b.min.z <= a.max.z + gap;
}

Vec3 closestPoint(const Geometry& g, Vec3 p) {
  Vec3 d = p - g.center;
  if (!g.box) {
    float m = d.magnitude();
    return m <= g.radius ? p : g.center + d * (g.radius / m);
  }
  Vec3 q = g.center;
  for (int i = 0; i < 3; ++i) q += g.axes[i] * std::clamp(dot(d, g.axes[i]), -g.half[i], g.half[i]);
  return q;
}

// Separating-axis test of two oriented boxes.
bool boxesOverlap(const Geometry& a, const Geometry& b, float gap) {
  constexpr float eps = 1e-6f;  // keeps near-parallel edge axes from false separation
  float r[3][3], ar[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = dot(a.axes[i], b.axes[j]);
      ar[i][j] = std::fabs(r[i][j]) + eps;
    }
  Vec3 tw = b.center - a.center;
  float t[3] = {dot(tw, a.axes[0]), dot(tw, a.axes[1]), dot(tw, a.axes[2])};
  const float* ha = a.half;
  const float* hb = b.half;
  for (int i = 0; i < 3; ++i) {
    float rb = hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2];
    if (std::fabs(t[i]) > ha[i] + rb + gap) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j];
    float d = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(d) > ra + hb[j] + gap) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j];
      float rb = hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
      float d = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(d) > ra + rb + gap) return false;
    }
  }
  return true;
}

bool overlap(const Geometry& a, const Geometry& b, float gap) {
  if (a.box && b.box) return boxesOverlap(a, b, gap);
  if (!a.box && !b.box) {
    float reach = a.radius + b.radius + gap;
    return (a.center - b.center).sqrMagnitude() <= reach * reach;
  }
  const Geometry& box = a.box ? a : b;
  const Geometry& sphere = a.box ? b : a;
  float reach = sphere.radius + gap;
  return (closestPoint(box, sphere.center) - sphere.center).sqrMagnitude() <= reach * reach;
}

// Distance along a unit ray to the surface; false when missed or when the
// ray starts inside.
bool intersectRay(const Geometry& g, Vec3 origin, Vec3 dir, float& distance, Vec3& normal) {
  Vec3 m = origin - g.center;
  if (!g.box) {
    float c = m.sqrMagnitude() - g.radius * g.radius;
    if (c <= 0) return false;
    float b = dot(m, dir);
    if (b > 0) return false;
    float disc = b * b - c;
    if (disc < 0) return false;
    distance = -b - std::sqrt(disc);
    normal = (origin + dir * distance - g.center).normalized();
    return true;
  }
  float o[3], d[3];
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    o[i] = dot(m, g.axes[i]);
    d[i] = dot(dir, g.axes[i]);
    if (std::fabs(o[i]) > g.half[i]) inside = false;
  }
  if (inside) return false;
  float enter = -Physics::kInfinity, exit = Physics::kInfinity;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-9f) {
      if (std::fabs(o[i]) > g.half[i]) return false;
      continue;
    }
    float t1 = (-g.half[i] - o[i]) / d[i], t2 = (g.half[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) {
      enter = t1;
      axis = i;
    }
    exit = std::min(exit, t2);
    if (enter > exit) return false;
  }
  if (axis < 0 || exit < 0 || enter < 0) return false;
  distance = enter;
  normal = d[axis] > 0 ? -g.axes[axis] : g.axes[axis];
  return true;
}

}  // namespace

// The physics world of one app: registered colliders and bodies, and the
// contacts of the last step.
class PhysicsWorld : public AppService {
 public:
  // Serials rise with registration, so the list stays in serial order.
  void add(Collider& c) {
    c.serial_ = nextSerial_++;
    colliders_.emplace_back(&c);
  }
  void add(Rigidbody& b) { bodies_.emplace_back(&b); }

  void fixedStep(float dt) override;

  static Geometry geometry(const Collider& c);
  const std::vector<Ref<Collider>>& colliders() const { return colliders_; }

 private:
  struct Entry {
    Ref<Collider> ref;
    Collider* c;
    std::uint64_t serial;
    std::uint32_t generation;
    Rigidbody* body;
    Vec3 velocity;
    Geometry geo;
    Bounds bounds;
  };
  struct Contact {
    std::uint64_t a, b;  // serials, a < b
    std::uint32_t genA, genB;
    bool trigger;
    std::uint32_t ia, ib;  // entries of the step that found it
  };
  enum class Phase { Exit, Enter, Stay };
  struct Event {
    Phase phase;
    bool trigger;
    std::uint32_t ia, ib;
  };

  void prune();
  void moveBodies(float dt);
  void measureBodies();
  void collect();
  void findContacts();
  void diffContacts();
  void dispatch();
  void deliver(const Entry& self, const Entry& other, const Event& e);
  void deliverTo(Object& target, const Entry& self, const Entry& other, const Event& e,
                 const Collision& collision);
  bool valid(const Entry& e) const {
    return e.ref && takesPart(*e.c) && e.c->generation_ == e.generation;
  }
  const Entry* find(std::uint64_t serial) const;

  std::uint64_t nextSerial_ = 1;
  std::vector<Ref<Collider>> colliders_;
  std::vector<Ref<Rigidbody>> bodies_;
  std::vector<Rigidbody*> stepping_;
  std::vector<Entry> entries_;
  std::vector<Contact> contacts_, found_;
  std::vector<Event> events_;
};

Geometry PhysicsWorld::geometry(const Collider& c) {
  const Transform& t = c.transform();
  Vec3 s = t.lossyScale();
  Geometry g;
  g.center = t.transformPoint(c.center);
  if (c.shape_ == Collider::Shape::Sphere) {
    g.box = false;
    float k = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    g.radius = std::fabs(static_cast<const SphereCollider&>(c).radius) * k;
    return g;
  }
  Quat q = t.rotation();
  Vec3 size = static_cast<const BoxCollider&>(c).size;
  g.axes[0] = q * Vec3::right();
  g.axes[1] = q * Vec3::up();
  g.axes[2] = q * Vec3::forward();
  g.half[0] = std::fabs(size.x * s.x) * 0.5f;
  g.half[1] = std::fabs(size.y * s.y) * 0.5f;
  g.half[2] = std::fabs(size.z * s.z) * 0.5f;
  return g;
}

void PhysicsWorld::fixedStep(float dt) {
  prune();
  moveBodies(dt);
  collect();
  findContacts();
  diffContacts();
  dispatch();
}

void PhysicsWorld::prune() {
  std::erase_if(colliders_, [](const Ref<Collider>& r) { return !r; });
  std::erase_if(bodies_, [](const Ref<Rigidbody>& r) { return !r; });
}

void PhysicsWorld::measureBodies() {
  for (Rigidbody* b : stepping_) {
    b->hasSolid_ = false;
    b->lowest_ = b->position().y;
  }
  for (const Ref<Collider>& r : colliders_) {
    Collider* c = r.get();
    if (!c || c->isTrigger || !takesPart(*c)) continue;
    Rigidbody* b = c->attachedRigidbody();
    if (!b || !b->stepping_) continue;
    float low = lowestPoint(geometry(*c));
    b->lowest_ = b->hasSolid_ ? std::min(b->lowest_, low) : low;
    b->hasSolid_ = true;
  }
}

void PhysicsWorld::moveBodies(float dt) {
  stepping_.clear();
  for (const Ref<Rigidbody>& r : bodies_) {
    Rigidbody* b = r.get();
    if (!b) continue;
    const Object& o = b->object();
    if (!o.activeInHierarchy() || o.destroying()) continue;
    if (b->hasMove_) {
      b->hasMove_ = false;
      b->transform().setPosition(b->moveTarget_);
    }
    if (b->isKinematic) continue;
    b->stepping_ = true;
    stepping_.push_back(b);
  }
  if (stepping_.empty()) return;

  measureBodies();
  for (Rigidbody* b : stepping_) {
    if (b->useGravity && b->lowest_ > kGroundTolerance) b->velocity.y += kGravity * dt;
    if (b->drag > 0) b->velocity *= 1.0f / (1.0f + b->drag * dt);
    Transform& t = b->transform();
    t.setPosition(t.position() + b->velocity * dt);
    float spin = b->angularVelocity.magnitude();
    if (spin > 0)
      t.setRotation(Quat::angleAxis(spin * dt * kRad2Deg, b->angularVelocity) * t.rotation());
  }

  measureBodies();
  for (Rigidbody* b : stepping_) {
    if (b->lowest_ < 0) {
      b->transform().translate({0, -b->lowest_, 0});
      if (b->velocity.y < 0) b->velocity.y = 0;
    }
    b->stepping_ = false;
  }
}

void PhysicsWorld::collect() {
  entries_.clear();
  for (const Ref<Collider>& r : colliders_) {
    Collider* c = r.get();
    if (!c || !takesPart(*c)) continue;
    Entry e{r, c, c->serial_, c->generation_, c->attachedRigidbody(), {}, geometry(*c), {}};
    if (e.body) e.velocity = e.body->velocity;
    e.bounds = boundsOf(e.geo);
    entries_.push_back(std::move(e));
  }
}

// Only pairs with a body count, so each body is tried against every other
// collider: the cost grows with the bodies, not with the square of the scene.
void PhysicsWorld::findContacts() {
  found_.clear();
  const std::uint32_t n = static_cast<std::uint32_t>(entries_.size());
  for (std::uint32_t i = 0; i < n; ++i) {
    const Entry& a = entries_[i];
    if (!a.body) continue;
    for (std::uint32_t j = 0; j < n; ++j) {
      const Entry& b = entries_[j];
      if (a.body == b.body || (b.body && j < i)) continue;  // each pair of bodies once
      if (!boundsOverlap(a.bounds, b.bounds, kContactOffset)) continue;
      if (!overlap(a.geo, b.geo, kContactOffset)) continue;
      const std::uint32_t lo = std::min(i, j), hi = std::max(i, j);
      const Entry& first = entries_[lo];
      const Entry& second = entries_[hi];
      found_.push_back({first.serial, second.serial, first.generation, second.generation,
                        a.c->isTrigger || b.c->isTrigger, lo, hi});
    }
  }
  // Entries are in serial order, so sorting by entry pair sorts by serial pair.
  std::sort(found_.begin(), found_.end(), [](const Contact& x, const Contact& y) {
    return std::pair(x.ia, x.ib) < std::pair(y.ia, y.ib);
  });
}

const PhysicsWorld::Entry* PhysicsWorld::find(std::uint64_t serial) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), serial,
                             [](const Entry& e, std::uint64_t s) { return e.serial < s; });
  return it != entries_.end() && it->serial == serial ? &*it : nullptr;
}

// Both lists are sorted by serial pair, so one merge pass pairs them up. A
// pair whose side stopped taking part in between (its generation moved) is
// dropped silently and, if it overlaps again, enters afresh.
void PhysicsWorld::diffContacts() {
  events_.clear();
  auto key = [](const Contact& c) { return std::pair(c.a, c.b); };
  auto same = [](const Contact& o, const Contact& n) {
    return o.genA == n.genA && o.genB == n.genB && o.trigger == n.trigger;
  };
  size_t i = 0, j = 0;
  while (i < contacts_.size() || j < found_.size()) {
    if (j == found_.size() || (i < contacts_.size() && key(contacts_[i]) < key(found_[j]))) {
      const Contact& old = contacts_[i++];
      if (!old.trigger) continue;
      const Entry* a = find(old.a);
      const Entry* b = find(old.b);
      if (!a || !b || a->generation != old.genA || b->generation != old.genB) continue;
      events_.push_back({Phase::Exit, true, static_cast<std::uint32_t>(a - entries_.data()),
                         static_cast<std::uint32_t>(b - entries_.data())});
    } else if (i == contacts_.size() || key(found_[j]) < key(contacts_[i])) {
      const Contact& now = found_[j++];
      events_.push_back({Phase::Enter, now.trigger, now.ia, now.ib});
    } else {
      const Contact& old = contacts_[i++];
      const Contact& now = found_[j++];
      if (!same(old, now))
        events_.push_back({Phase::Enter, now.trigger, now.ia, now.ib});
      else if (now.trigger)
        events_.push_back({Phase::Stay, true, now.ia, now.ib});
    }
  }
  contacts_.swap(found_);
}

// Exits first, then enters, then stays, each in pair order: a trigger that
// one collider leaves as another enters ends the step occupied.
void PhysicsWorld::dispatch() {
  for (Phase phase : {Phase::Exit, Phase::Enter, Phase::Stay})
    for (const Event& e : events_) {
      if (e.phase != phase) continue;
      const Entry& a = entries_[e.ia];
      const Entry& b = entries_[e.ib];
      deliver(a, b, e);
      deliver(b, a, e);
    }
}

// To every component (enabled or not) on the collider's object and on its
// body's object. Handlers may switch things off or destroy them, so both
// sides are checked again before each call.
void PhysicsWorld::deliver(const Entry& self, const Entry& other, const Event& e) {
  if (!valid(self) || !valid(other)) return;
  Collision collision;
  if (!e.trigger) {
    collision.collider = other.c;
    collision.object = &other.c->object();
    collision.rigidbody = other.body;
    collision.relativeVelocity = self.velocity - other.velocity;
    collision.relativeSpeed = collision.relativeVelocity.magnitude();
    collision.point = closestPoint(other.geo, self.geo.center);
  }
  Object* own = &self.c->object();
  deliverTo(*own, self, other, e, collision);
  if (!valid(self) || !valid(other)) return;
  Rigidbody* body = self.c->attachedRigidbody();
  if (body && &body->object() != own) deliverTo(body->object(), self, other, e, collision);
}

void PhysicsWorld::deliverTo(Object& target, const Entry& self, const Entry& other, const Event& e,
                             const Collision& collision) {
  const size_t n = target.components().size();  // what a handler adds waits for the next step
  for (size_t k = 0; k < n; ++k) {
    if (!valid(self) || !valid(other)) return;
    Component* comp = target.components()[k].get();
    if (!comp->alive()) continue;
    if (!e.trigger)
      comp->onCollisionEnter(collision);
    else if (e.phase == Phase::Enter)
      comp->onTriggerEnter(*other.c);
    else if (e.phase == Phase::Stay)
      comp->onTriggerStay(*other.c);
    else
      comp->onTriggerExit(*other.c);
  }
}

// Collider ---------------------------------------------------------------------

Rigidbody* Collider::attachedRigidbody() const {
  for (const Object* o = &object(); o; o = o->parent())
    if (auto* b = o->getComponent<Rigidbody>()) return b;
  return nullptr;
}

Vec3 Collider::worldCenter() const {
  return transform().transformPoint(center);
}

Bounds Collider::bounds() const {
  return boundsOf(PhysicsWorld::geometry(*this));
}

void Collider::awake() {
  App::current().service<PhysicsWorld>().add(*this);
}

void Collider::onDisable() {
  ++generation_;
}

// Rigidbody --------------------------------------------------------------------

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
  if (mode == ForceMode::VelocityChange)
    velocity += force;
  else if (mass > 0)
    velocity += force / mass;
}

void Rigidbody::movePosition(Vec3 position) {
  hasMove_ = true;
  moveTarget_ = position;
}

void Rigidbody::awake() {
  App::current().service<PhysicsWorld>().add(*this);
}

// Queries ----------------------------------------------------------------------

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggers triggers) {
  Vec3 dir = direction.normalized();
  if (dir.sqrMagnitude() == 0 || !(maxDistance >= 0)) return false;
  bool found = false;
  float best = maxDistance;
  for (const Ref<Collider>& r : App::current().service<PhysicsWorld>().colliders()) {
    Collider* c = r.get();
    if (!c || !takesPart(*c) || !inMask(layerMask, c->object().layer())) continue;
    if (c->isTrigger && triggers == QueryTriggers::Ignore) continue;
    float d = 0;
    Vec3 normal;
    if (!intersectRay(PhysicsWorld::geometry(*c), origin, dir, d, normal)) continue;
    if (d > best || (found && d == best)) continue;
    found = true;
    best = d;
    hit = {c, &c->object(), origin + dir * d, d, normal};
  }
  return found;
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
  RaycastHit hit;
  return raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius, int layerMask,
                                              QueryTriggers triggers) {
  std::vector<Collider*> out;
  Geometry probe;
  probe.box = false;
  probe.center = center;
  probe.radius = std::fabs(radius);
  for (const Ref<Collider>& r : App::current().service<PhysicsWorld>().colliders()) {
    Collider* c = r.get();
    if (!c || !takesPart(*c) || !inMask(layerMask, c->object().layer())) continue;
    if (c->isTrigger && triggers == QueryTriggers::Ignore) continue;
    if (overlap(PhysicsWorld::geometry(*c), probe, 0)) out.push_back(c);
  }
  return out;
}

}  // namespace platform
