#include "platform/physics.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>

#include "platform/app.h"

namespace platform {

namespace {

// Colliders within this gap count as touching, so a body resting on a ground
// collider keeps its contact despite rounding.
constexpr float kContactOffset = 1e-3f;
// A body whose lowest point is this close to the ground plane stands on it.
constexpr float kGroundTolerance = 1e-4f;

using Geometry = WorldShape;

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

// Half the size of the axis-aligned box about the centre.
Vec3 extentOf(const Geometry& g) {
  Vec3 e{g.radius, g.radius, g.radius};
  if (g.box) {
    e = {};
    for (int i = 0; i < 3; ++i) {
      e.x += std::fabs(g.axes[i].x) * g.half[i];
      e.y += std::fabs(g.axes[i].y) * g.half[i];
      e.z += std::fabs(g.axes[i].z) * g.half[i];
    }
  }
  return e;
}

Bounds boundsOf(const Geometry& g, Vec3 e) {
  return {g.center - e, g.center + e};
}

Bounds boundsOf(const Geometry& g) {
  return boundsOf(g, extentOf(g));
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

// How deep `a` is in `b`, and the unit direction that takes it out (from `b`
// toward `a`); depth may be slightly negative for shapes within the contact
// offset. False when they are apart.
bool penetration(const Geometry& a, const Geometry& b, Vec3& normal, float& depth) {
  const Vec3 t = a.center - b.center;
  if (!a.box && !b.box) {
    const float d = t.magnitude();
    depth = a.radius + b.radius - d;
    normal = d > 1e-6f ? t / d : Vec3::up();
    return depth >= -kContactOffset;
  }
  if (a.box != b.box) {
    const Geometry& box = a.box ? a : b;
    const Geometry& sphere = a.box ? b : a;
    const Vec3 q = closestPoint(box, sphere.center);
    Vec3 out = sphere.center - q;  // from the box toward the sphere
    float d = out.magnitude();
    if (d > 1e-6f) {
      out = out / d;
      depth = sphere.radius - d;
    } else {  // the centre is inside: out through the nearest face
      const Vec3 m = sphere.center - box.center;
      float best = Physics::kInfinity;
      for (int i = 0; i < 3; ++i) {
        const float o = dot(m, box.axes[i]);
        const float gap = box.half[i] - std::fabs(o);
        if (gap < best) {
          best = gap;
          out = o < 0 ? -box.axes[i] : box.axes[i];
        }
      }
      depth = sphere.radius + best;
    }
    normal = a.box ? -out : out;
    return depth >= -kContactOffset;
  }
  // Boxes: the separating axis of least overlap. Edge axes win only when
  // clearly shallower, so a box resting on a face keeps that face's normal.
  constexpr float kEdgeBias = 0.95f;
  float best = Physics::kInfinity;
  Vec3 axis = Vec3::up();
  auto tryAxis = [&](Vec3 l, bool edge) {
    const float len = l.magnitude();
    if (len < 1e-4f) return true;  // parallel edges: their faces decide
    l = l / len;
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += std::fabs(dot(a.axes[i], l)) * a.half[i];
      rb += std::fabs(dot(b.axes[i], l)) * b.half[i];
    }
    const float d = dot(t, l);
    const float overlap = ra + rb - std::fabs(d);
    if (overlap < -kContactOffset) return false;
    if ((edge ? overlap / kEdgeBias : overlap) < best) {
      best = overlap;
      axis = d < 0 ? -l : l;
    }
    return true;
  };
  for (int i = 0; i < 3; ++i)
    if (!tryAxis(a.axes[i], false) || !tryAxis(b.axes[i], false)) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!tryAxis(cross(a.axes[i], b.axes[j]), true)) return false;
  normal = axis;
  depth = best;
  return true;
}

btVector3 bt(Vec3 v) {
  return {v.x, v.y, v.z};
}

Collider* colliderOf(const btBroadphaseProxy* proxy) {
  auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return static_cast<Collider*>(object->getUserPointer());
}

// Broadphase filter groups: colliders without a body never pair with each
// other, and a collider that takes no part pairs with nothing.
constexpr int kBodyGroup = 1;
constexpr int kStaticGroup = 2;
// Broadphase boxes are this much larger than the colliders (more than the
// contact offset).
constexpr float kBroadphasePad = 0.02f;
// A collider's box as the broadphase and the ray trees keep it.
struct PaddedBox {
  btVector3 min, max;
};
PaddedBox padded(const Bounds& b) {
  const Vec3 pad{kBroadphasePad, kBroadphasePad, kBroadphasePad};
  return {bt(b.min - pad), bt(b.max + pad)};
}
// Bullet rounds box edges by this much (it does not change their extents).
constexpr float kShapeMargin = 0.004f;
// Rays reach this far when their length is unbounded.
constexpr float kRayReach = 1e5f;

// Rays look only at their layers' colliders: each layer keeps two trees of
// its own, one of what has a body and one of what stands still (so that a car
// moving among a city's statics is put back in a small tree), of boxes this
// much larger than the colliders, so that a car is put back every few steps
// rather than every step.
constexpr float kRayTreeMargin = 0.5f;
constexpr float kRayTreeLead = 0.25f;  // s of the body's speed
constexpr float kRayTreeMaxLead = 10;  // m
constexpr int kLayers = 32;
constexpr float kShortRay = 20;  // m
constexpr int kRayTreePasses = 4;

// Leaves inserted one by one in scene order (a grid, a street of barriers)
// make a deep tree: it is rebuilt once it has grown by half (and `slack`)
// since it last was.
bool rebuildWhenGrown(btDbvt& tree, int& balancedLeaves, int slack, int bottomUpBelow) {
  balancedLeaves = std::min(balancedLeaves, tree.m_leaves);
  if (tree.m_leaves <= balancedLeaves + balancedLeaves / 2 + slack) return false;
  tree.optimizeTopDown(bottomUpBelow);
  balancedLeaves = tree.m_leaves;
  return true;
}

// The leaves whose boxes meet `box`, depth first on a stack of its own; false
// when the tree is too deep for it (rare, and then the caller asks again
// another way: seeing a leaf twice changes no nearest hit).
template <class Visitor>
bool boxTest(const btDbvtNode* root, const btDbvtVolume& box, Visitor& visitor) {
  constexpr int kDepth = 128;
  if (!Intersect(root->volume, box)) return true;
  // Children are tested before they are stacked: most are turned away.
  const btDbvtNode* stack[kDepth];
  int n = 0;
  stack[n++] = root;
  while (n > 0) {
    const btDbvtNode* node = stack[--n];
    if (!node->isinternal()) {
      visitor.Process(node);
      continue;
    }
    if (n + 2 > kDepth) return false;
    for (const btDbvtNode* child : node->childs)
      if (Intersect(child->volume, box)) stack[n++] = child;
  }
  return true;
}

template <class Visit>
struct RayLeafVisitor : btDbvt::ICollide {
  explicit RayLeafVisitor(Visit v) : visit(std::move(v)) {}
  void Process(const btDbvtNode* leaf) override { visit(*static_cast<Collider*>(leaf->data)); }
  Visit visit;
};

template <class Visit>
struct AabbVisitor : btBroadphaseAabbCallback {
  explicit AabbVisitor(Visit v) : visit(std::move(v)) {}
  bool process(const btBroadphaseProxy* proxy) override {
    visit(*colliderOf(proxy));
    return true;
  }
  Visit visit;
};

btDefaultCollisionConstructionInfo constructionInfo() {
  btDefaultCollisionConstructionInfo info;
  // Bullet's own contact algorithms are never run: no pools for them.
  info.m_defaultMaxPersistentManifoldPoolSize = 1;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1;
  return info;
}

}  // namespace

// A collider's object in Bullet's world, with both shapes so that a change of
// size needs no allocation.
struct PhysicsProxy {
  explicit PhysicsProxy(Collider& owner) : box(btVector3(1, 1, 1)), sphere(1) {
    box.setMargin(kShapeMargin);
    object.setUserPointer(&owner);
  }
  btCollisionObject object;
  btBoxShape box;
  btSphereShape sphere;
  bool added = false;              // to the world, at its first shape
  std::uint64_t boxSetInStep = 0;  // the last step that set its broadphase box
  btDbvtNode* rayLeaf = nullptr;   // in ray tree `rayTree`, once added
  // What the shape was last made of, besides the position: a collider that
  // only slides keeps its axes, sizes and offset from its origin.
  bool made = false;
  Quat madeRotation;
  Vec3 madeScale, madeCenter, madeSize, madeOffset, madeExtent;
  WorldShape madeShape;
  int rayTree = 0;
  bool rayStale = false;  // moved (or changed layer or body) since it was placed
};

namespace {
// An object's own colliders, linked through them, hang in its backend slot.
Collider* collidersOf(const Object& o) {
  return static_cast<Collider*>(o.watched());
}
void collidersMoved(Object& o);
void collidersRelayered(Object& o);
void colliderTreeReparented(Object& o);
}  // namespace

// The physics world of one app on Bullet's collision world: the broadphase
// keeps every collider, static ones in its static tree until they move. The
// exact tests, contacts and the push-out are ours, on the pairs it finds.
class PhysicsWorld : public AppService {
 public:
  PhysicsWorld()
      : config_(constructionInfo()),
        dispatcher_(&config_),
        world_(&dispatcher_, &broadphase_, &config_) {
    current_ = this;
    setObjectWatch({&collidersMoved, &collidersRelayered, &colliderTreeReparented});
    world_.setForceUpdateAllAabbs(false);
    // Room for a busy scene's step, so that steps do not grow them.
    for (auto* list : {&contacts_, &found_}) list->reserve(256);
    events_.reserve(256);
    losses_.reserve(64);
    stepping_.reserve(64);
    dirty_.reserve(256);
    rayStale_.reserve(256);
    // The static tree is rebuilt as it grows (rebalanceStaticTree), not
    // reworked a little every step.
    broadphase_.m_fupdates = 0;
    // A moving box is stretched ahead by half its size (more pairs to sift,
    // far fewer moves in the tree): a car is put back every dozen steps.
    broadphase_.setVelocityPrediction(1.0f);
  }

  ~PhysicsWorld() override { current_ = nullptr; }
  // The running app's world, if it has one (read as transforms change).
  static PhysicsWorld* current() { return current_; }

  void add(Collider& c);
  void setOn(Collider& c, bool on);
  void remove(Collider& c);
  void add(Rigidbody& b);
  void remove(Rigidbody& b);
  void treeMoved(Object& o);
  void treeReparented(Object& o);
  void ownMoved(Object& o) {
    for (Collider* c = collidersOf(o); c; c = c->nextOnObject_) markDirty(*c);
  }
  void relayered(Object& o) {
    for (Collider* c = collidersOf(o); c; c = c->nextOnObject_)
      if (c->proxy_->added) staleForRays(*c);
  }
  void markDirty(Collider& c) {
    if (c.dirty_) return;
    c.dirty_ = true;
    dirty_.push_back(&c);
  }

  void fixedStep(float dt) override;
  // Shapes of everything that moved since, before a step or a query.
  void sync();

  bool raycast(Vec3 origin, Vec3 dir, float maxDistance, int layerMask, QueryTriggers triggers,
               RaycastHit& hit);
  void overlapSphere(const Geometry& probe, int layerMask, QueryTriggers triggers,
                     std::vector<Collider*>& out);

  static Geometry geometry(const Collider& c);

 private:
  struct Contact {
    Collider *a, *b;  // a registered first
    std::uint32_t genA, genB;
    bool trigger;
  };
  enum class Phase { Exit, Enter, Stay };
  struct Event {
    Phase phase;
    bool trigger;
    Collider *a, *b;
    std::uint32_t genA, genB;
  };

  void reshape(Collider& c);
  static Geometry slid(Collider& c);
  // The ray trees are brought up to date by the next ray, so that steps
  // without rays never touch them.
  void staleForRays(Collider& c) {
    if (c.proxy_->rayStale) return;
    c.proxy_->rayStale = true;
    rayStale_.push_back(&c);
  }
  void placeForRays(Collider& c);
  void keepMoving(btDbvtProxy& p);
  void attach(Collider& c);
  void refilter(Collider& c);
  void forEachCollider(Object& o, void (PhysicsWorld::*f)(Collider&));
  void rebalanceStaticTree();
  void moveBodies(float dt);
  void measure(Rigidbody& b);
  void findContacts();
  void respond(Collider& a, Collider& b);
  void diffContacts();
  void dispatch();
  void deliver(Collider& self, std::uint32_t selfGen, Collider& other, std::uint32_t otherGen,
               const Event& e);
  void deliverTo(Object& target, Collider& self, std::uint32_t selfGen, Collider& other,
                 std::uint32_t otherGen, const Event& e, const Collision& collision);
  static bool valid(const Collider& c, std::uint32_t generation) {
    return c.alive() && takesPart(c) && c.generation_ == generation;
  }
  static int group(const Collider& c) { return !c.on_ ? 0 : c.body_ ? kBodyGroup : kStaticGroup; }
  static int mask(const Collider& c) {
    return !c.on_ ? 0 : c.body_ ? kBodyGroup | kStaticGroup : kBodyGroup;
  }
  static bool bySerial(const Collider* x, const Collider* y) { return x->serial_ < y->serial_; }
  static bool contactOrder(const Contact& x, const Contact& y) {
    return std::pair(x.a->serial_, x.b->serial_) < std::pair(y.a->serial_, y.b->serial_);
  }

  static inline PhysicsWorld* current_ = nullptr;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;
  struct RayTree {
    btDbvt tree;
    int balancedLeaves = 0;  // when it was last rebuilt
  };
  RayTree rayTrees_[kLayers * 2];  // by layer, then still and moving

  std::uint64_t nextSerial_ = 1;
  std::uint64_t steps_ = 0;
  int balancedLeaves_ = 0;          // in the static tree when it was last rebuilt
  std::vector<Rigidbody*> bodies_;  // registration order
  std::vector<Rigidbody*> stepping_;
  std::vector<Collider*> dirty_;
  std::vector<Collider*> rayStale_;
  std::vector<Contact> contacts_, found_;
  std::vector<Event> events_;
  struct Loss {
    Rigidbody* body;
    Vec3 normal;  // out of the surface it touched
  };
  std::vector<Loss> losses_;
};

Geometry PhysicsWorld::geometry(const Collider& c) {
  const Transform& t = c.transform();
  const Vec3 s = t.lossyScale();
  const Quat q = t.rotation();
  Geometry g;
  g.center = t.position() + q * scaled(s, c.center);
  if (c.shape_ == Collider::Shape::Sphere) {
    g.box = false;
    float k = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    g.radius = std::fabs(static_cast<const SphereCollider&>(c).radius) * k;
    return g;
  }
  Vec3 size = static_cast<const BoxCollider&>(c).size;
  g.axes[0] = q * Vec3::right();
  g.axes[1] = q * Vec3::up();
  g.axes[2] = q * Vec3::forward();
  g.half[0] = std::fabs(size.x * s.x) * 0.5f;
  g.half[1] = std::fabs(size.y * s.y) * 0.5f;
  g.half[2] = std::fabs(size.z * s.z) * 0.5f;
  return g;
}

// Registration ------------------------------------------------------------------

void PhysicsWorld::add(Collider& c) {
  c.world_ = this;
  c.serial_ = nextSerial_++;
  c.proxy_ = new PhysicsProxy(c);
  Object& o = c.object();
  c.nextOnObject_ = collidersOf(o);
  o.setWatched(&c);
  o.markWatchedBelow();
  attach(c);
  markDirty(c);  // its size and centre are read at the next step or query
}

void PhysicsWorld::setOn(Collider& c, bool on) {
  if (c.on_ == on) return;
  c.on_ = on;
  if (!on) ++c.generation_;
  refilter(c);
}

// A new filter needs a fresh pair search: Bullet pairs a proxy only when its
// box is set somewhere new, so it is sent far off and back (no allocation).
void PhysicsWorld::refilter(Collider& c) {
  if (!c.proxy_ || !c.proxy_->added) return;  // joins with the right filter
  btBroadphaseProxy* proxy = c.proxy_->object.getBroadphaseHandle();
  proxy->m_collisionFilterGroup = group(c);
  proxy->m_collisionFilterMask = mask(c);
  broadphase_.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher_);
  if (!c.on_) return;
  // Back to the collider's box: the one the broadphase last heard of may be
  // older, as a box that stays inside its leaf is not passed on.
  const PaddedBox box = padded(c.bounds_);
  const btVector3 far(1e9f, 1e9f, 1e9f);
  broadphase_.setAabb(proxy, far, far, &dispatcher_);
  broadphase_.setAabb(proxy, box.min, box.max, &dispatcher_);
}

void PhysicsWorld::remove(Collider& c) {
  if (c.proxy_ && c.proxy_->added) world_.removeCollisionObject(&c.proxy_->object);
  if (c.proxy_ && c.proxy_->rayLeaf) rayTrees_[c.proxy_->rayTree].tree.remove(c.proxy_->rayLeaf);
  if (c.proxy_ && c.proxy_->rayStale) std::erase(rayStale_, &c);
  if (c.dirty_) std::erase(dirty_, &c);
  Object& o = c.object();
  if (collidersOf(o) == &c)
    o.setWatched(c.nextOnObject_);
  else
    for (Collider* k = collidersOf(o); k; k = k->nextOnObject_)
      if (k->nextOnObject_ == &c) {
        k->nextOnObject_ = c.nextOnObject_;
        break;
      }
  if (c.body_) std::erase(c.body_->colliders_, &c);
  std::erase_if(contacts_, [&c](const Contact& k) { return k.a == &c || k.b == &c; });
  c.body_ = nullptr;
  c.world_ = nullptr;
  delete c.proxy_;
  c.proxy_ = nullptr;
}

void PhysicsWorld::add(Rigidbody& b) {
  b.world_ = this;
  bodies_.push_back(&b);
  forEachCollider(b.object(), &PhysicsWorld::attach);
}

void PhysicsWorld::remove(Rigidbody& b) {
  std::erase(bodies_, &b);
  b.world_ = nullptr;
  const std::vector<Collider*> attached = b.colliders_;
  for (Collider* c : attached) attach(*c);
}

// The nearest registered body on the collider's object or above it.
void PhysicsWorld::attach(Collider& c) {
  Rigidbody* found = nullptr;
  for (const Object* o = &c.object(); o && !found; o = o->parent())
    for (const auto& owned : o->components())
      if (auto* b = dynamic_cast<Rigidbody*>(owned.get()); b && b->world_) {
        found = b;
        break;
      }
  if (found == c.body_) return;
  const bool hadBody = c.body_ != nullptr;
  if (c.body_) std::erase(c.body_->colliders_, &c);
  c.body_ = found;
  if (found) {
    auto& list = found->colliders_;
    list.insert(std::upper_bound(list.begin(), list.end(), &c, bySerial), &c);
  }
  if (hadBody != (found != nullptr)) {
    refilter(c);
    if (c.proxy_->added) staleForRays(c);  // into its layer's other tree
  }
}

void PhysicsWorld::forEachCollider(Object& o, void (PhysicsWorld::*f)(Collider&)) {
  for (Collider* c = collidersOf(o); c;) {
    Collider* next = c->nextOnObject_;
    (this->*f)(*c);
    c = next;
  }
  for (Object* child : o.children())
    if (child->watchedBelow()) forEachCollider(*child, f);
}

void PhysicsWorld::treeMoved(Object& o) {
  forEachCollider(o, &PhysicsWorld::markDirty);
}

void PhysicsWorld::treeReparented(Object& o) {
  if (Object* parent = o.parent()) parent->markWatchedBelow();
  forEachCollider(o, &PhysicsWorld::attach);
  treeMoved(o);
}

// Objects have colliders only once one has joined, so the world exists.
namespace {
void collidersMoved(Object& o) {
  if (PhysicsWorld* world = PhysicsWorld::current()) world->ownMoved(o);
}

void collidersRelayered(Object& o) {
  if (PhysicsWorld* world = PhysicsWorld::current()) world->relayered(o);
}

void colliderTreeReparented(Object& o) {
  if (PhysicsWorld* world = PhysicsWorld::current()) world->treeReparented(o);
}
}  // namespace

// Shapes ---------------------------------------------------------------------------

namespace {
bool sameShape(const Geometry& a, const Geometry& b) {
  if (a.box != b.box || a.center != b.center) return false;
  if (!a.box) return a.radius == b.radius;
  for (int i = 0; i < 3; ++i)
    if (a.axes[i] != b.axes[i] || a.half[i] != b.half[i]) return false;
  return true;
}
}  // namespace

// Only what changed is passed on: Bullet's own shape and pose are read when
// the collider joins its world (for its first box) and never after, and the
// broadphase hears of a box only when it leaves the one it keeps (stretched
// ahead of a moving box), as it would do nothing with it otherwise.
void PhysicsWorld::reshape(Collider& c) {
  c.dirty_ = false;
  PhysicsProxy& p = *c.proxy_;
  const Geometry g = slid(c);
  if (p.added && sameShape(g, c.geometry_)) return;
  c.geometry_ = g;
  c.bounds_ = boundsOf(g, p.madeExtent);
  if (!p.added) {
    const Quat q = p.madeRotation;
    if (g.box) {
      p.box.setImplicitShapeDimensions(btVector3(g.half[0], g.half[1], g.half[2]) -
                                       btVector3(kShapeMargin, kShapeMargin, kShapeMargin));
      p.object.setCollisionShape(&p.box);
      p.object.setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), bt(g.center)));
    } else {
      p.sphere.setUnscaledRadius(g.radius);
      p.object.setCollisionShape(&p.sphere);
      p.object.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(g.center)));
    }
    world_.addCollisionObject(&p.object, group(c), mask(c));
    p.added = true;
  }
  // Our exact box, padded: the broadphase finds every pair within the offset.
  const PaddedBox box = padded(c.bounds_);
  auto* proxy = static_cast<btDbvtProxy*>(p.object.getBroadphaseHandle());
  if (!proxy->leaf->volume.Contain(btDbvtVolume::FromMM(box.min, box.max))) {
    broadphase_.setAabb(proxy, box.min, box.max, &dispatcher_);
    p.boxSetInStep = steps_;
  }
  staleForRays(c);
}

namespace {
template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// The same sums as geometry(), skipped where their inputs are bit for bit
// those of the last time.
Geometry PhysicsWorld::slid(Collider& c) {
  PhysicsProxy& p = *c.proxy_;
  const Transform& t = c.transform();
  const Vec3 s = t.lossyScale();
  const Quat q = t.rotation();
  const bool sphere = c.shape_ == Collider::Shape::Sphere;
  const Vec3 size = sphere ? Vec3{static_cast<const SphereCollider&>(c).radius, 0, 0}
                           : static_cast<const BoxCollider&>(c).size;
  if (!p.made || !sameBits(q, p.madeRotation) || !sameBits(s, p.madeScale) ||
      !sameBits(c.center, p.madeCenter) || !sameBits(size, p.madeSize)) {
    const Geometry g = geometry(c);
    p.madeShape = g;
    p.madeExtent = extentOf(g);
    p.made = true;
    p.madeRotation = q;
    p.madeScale = s;
    p.madeCenter = c.center;
    p.madeSize = size;
    p.madeOffset = q * scaled(s, c.center);
    return g;
  }
  Geometry g = p.madeShape;
  g.center = t.position() + p.madeOffset;
  return g;
}

void PhysicsWorld::placeForRays(Collider& c) {
  PhysicsProxy& p = *c.proxy_;
  p.rayStale = false;
  const int layer = c.object().layer();
  const PaddedBox padding = padded(c.bounds_);
  const btDbvtVolume box = btDbvtVolume::FromMM(padding.min, padding.max);
  const int index = layer * 2 + (c.body_ ? 1 : 0);
  const bool same = p.rayLeaf && p.rayTree == index;
  if (same && p.rayLeaf->volume.Contain(box)) return;
  const Vec3 m{kRayTreeMargin, kRayTreeMargin, kRayTreeMargin};
  Vec3 lo = c.bounds_.min - m, hi = c.bounds_.max + m;
  // Stretched along where the body is heading, so that a car on a straight
  // road is put back a few times a second rather than every few frames.
  if (c.body_) {
    auto lead = [](float v, float& low, float& high) {
      if (!std::isfinite(v)) return;
      (v < 0 ? low : high) += std::clamp(v * kRayTreeLead, -kRayTreeMaxLead, kRayTreeMaxLead);
    };
    const Vec3 v = c.body_->velocity;
    lead(v.x, lo.x, hi.x);
    lead(v.y, lo.y, hi.y);
    lead(v.z, lo.z, hi.z);
  }
  btDbvtVolume fat = btDbvtVolume::FromMM(bt(lo), bt(hi));
  if (same) {
    rayTrees_[index].tree.update(p.rayLeaf, fat);
    return;
  }
  if (p.rayLeaf) rayTrees_[p.rayTree].tree.remove(p.rayLeaf);
  p.rayLeaf = rayTrees_[index].tree.insert(fat, &c);
  p.rayTree = index;
}

// What setting the box it has does to a proxy of the moving tree, whose leaf
// holds that box: the call is counted and the proxy heads the current stage's
// list, with none of the tree's work that would change nothing.
void PhysicsWorld::keepMoving(btDbvtProxy& p) {
  const btDbvtVolume box = btDbvtVolume::FromMM(p.m_aabbMin, p.m_aabbMax);
  if (p.stage == btDbvtBroadphase::STAGECOUNT || !p.leaf->volume.Contain(box)) {
    broadphase_.setAabb(&p, p.m_aabbMin, p.m_aabbMax, &dispatcher_);
    return;
  }
  ++broadphase_.m_updates_call;
  btDbvtProxy*& from = broadphase_.m_stageRoots[p.stage];
  assert(p.links[0] ? p.links[0]->links[1] == &p : from == &p);
  assert(!p.links[1] || p.links[1]->links[0] == &p);
  if (p.links[0])
    p.links[0]->links[1] = p.links[1];
  else
    from = p.links[1];
  if (p.links[1]) p.links[1]->links[0] = p.links[0];
  btDbvtProxy*& to = broadphase_.m_stageRoots[broadphase_.m_stageCurrent];
  p.links[0] = nullptr;
  p.links[1] = to;
  if (to) to->links[0] = &p;
  to = &p;
  p.stage = broadphase_.m_stageCurrent;
}

void PhysicsWorld::sync() {
  // Reshaping moves nothing, so the list does not grow while it is walked.
  for (Collider* c : dirty_) reshape(*c);
  dirty_.clear();
}

// The step ------------------------------------------------------------------------

void PhysicsWorld::fixedStep(float dt) {
  ++steps_;
  sync();
  moveBodies(dt);
  // Boxes of bodies are set every step, moved or not, so that they stay in
  // the broadphase's moving tree (its static tree takes what rests, and
  // taking a leaf out of it allocates).
  for (Rigidbody* b : bodies_)
    for (Collider* c : b->colliders_)
      if (c->proxy_->added && c->proxy_->boxSetInStep != steps_)
        keepMoving(*static_cast<btDbvtProxy*>(c->proxy_->object.getBroadphaseHandle()));
  world_.computeOverlappingPairs();
  rebalanceStaticTree();
  findContacts();
  losses_.clear();
  for (const Contact& k : found_)
    if (!k.trigger) respond(*k.a, *k.b);
  for (Rigidbody* b : stepping_) b->stepping_ = false;
  diffContacts();
  dispatch();
  // After the handlers: they read the speeds the bodies hit with.
  for (const Loss& l : losses_) {
    const float into = dot(l.body->velocity, l.normal);
    if (into < 0) l.body->velocity -= l.normal * into;
  }
}

// Otherwise kept up by Bullet's one incremental pass a step.
void PhysicsWorld::rebalanceStaticTree() {
  if (rebuildWhenGrown(broadphase_.m_sets[1], balancedLeaves_, 64, 512))
    broadphase_.m_fixedleft = 0;  // no incremental passes over the rebuilt tree
}

void PhysicsWorld::measure(Rigidbody& b) {
  b.hasSolid_ = false;
  for (const Collider* c : b.colliders_) {
    if (c->isTrigger || !takesPart(*c)) continue;
    const float low = lowestPoint(c->geometry_);
    b.lowest_ = b.hasSolid_ ? std::min(b.lowest_, low) : low;
    b.hasSolid_ = true;
  }
  if (!b.hasSolid_) b.lowest_ = b.position().y;
}

void PhysicsWorld::moveBodies(float dt) {
  stepping_.clear();
  for (Rigidbody* b : bodies_) {
    const Object& o = b->object();
    if (!o.activeInHierarchy() || o.destroying()) continue;
    if (b->hasMove_) {
      b->hasMove_ = false;
      b->transform().setPosition(b->moveTarget_);
    }
    b->stepVelocity_ = b->velocity;
    if (b->isKinematic) continue;
    b->stepping_ = true;
    stepping_.push_back(b);
  }
  if (stepping_.empty()) return;

  sync();
  for (Rigidbody* b : stepping_) {
    measure(*b);
    if (b->useGravity && b->lowest_ > kGroundTolerance) b->velocity.y += kGravity * dt;
    if (b->drag > 0) b->velocity *= 1.0f / (1.0f + b->drag * dt);
    Transform& t = b->transform();
    t.setPosition(t.position() + b->velocity * dt);
    float spin = b->angularVelocity.magnitude();
    if (spin > 0)
      t.setRotation(Quat::angleAxis(spin * dt * kRad2Deg, b->angularVelocity) * t.rotation());
  }
  sync();
  for (Rigidbody* b : stepping_) {
    measure(*b);
    if (b->lowest_ < 0) {
      b->transform().translate({0, -b->lowest_, 0});
      if (b->velocity.y < 0) b->velocity.y = 0;
    }
    b->stepVelocity_ = b->velocity;
  }
  sync();
}

// The broadphase's pairs come in the order of its trees, which hangs on
// where their nodes lie in memory: they are sorted by the colliders'
// registration serials, so everything after is a function of the scene.
void PhysicsWorld::findContacts() {
  found_.clear();
  btBroadphasePairArray& pairs = broadphase_.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    Collider* a = colliderOf(pairs[i].m_pProxy0);
    Collider* b = colliderOf(pairs[i].m_pProxy1);
    if (a->body_ == b->body_ || !takesPart(*a) || !takesPart(*b)) continue;
    if (a->serial_ > b->serial_) std::swap(a, b);
    if (!boundsOverlap(a->bounds_, b->bounds_, kContactOffset)) continue;
    if (!overlap(a->geometry_, b->geometry_, kContactOffset)) continue;
    found_.push_back({a, b, a->generation_, b->generation_, a->isTrigger || b->isTrigger});
  }
  std::sort(found_.begin(), found_.end(), contactOrder);
}

// Out along the normal by the depth, and no speed into the surface once the
// step's handlers have run; two moving bodies share the push by mass.
void PhysicsWorld::respond(Collider& a, Collider& b) {
  Rigidbody* ba = a.body_ && a.body_->stepping_ ? a.body_ : nullptr;
  Rigidbody* bb = b.body_ && b.body_->stepping_ ? b.body_ : nullptr;
  if (!ba && !bb) return;
  Vec3 normal;  // from b toward a
  float depth = 0;
  if (!penetration(a.geometry_, b.geometry_, normal, depth)) return;
  float shareA = ba ? 1.0f : 0.0f;
  if (ba && bb) {
    const float total = ba->mass + bb->mass;
    shareA = total > 0 ? bb->mass / total : 0.5f;
  }
  auto push = [&](Rigidbody& body, Vec3 out, float share) {
    if (depth > 0) body.transform().translate(out * (depth * share));
    losses_.push_back({&body, out});
  };
  if (ba) push(*ba, normal, shareA);
  if (bb) push(*bb, -normal, 1 - shareA);
  sync();
}

// Both lists are sorted by serial pair, so one merge pass pairs them up. A
// pair whose side stopped taking part in between (its generation moved) is
// dropped silently and, if it overlaps again, enters afresh.
void PhysicsWorld::diffContacts() {
  events_.clear();
  auto same = [](const Contact& o, const Contact& n) {
    return o.genA == n.genA && o.genB == n.genB && o.trigger == n.trigger;
  };
  auto event = [](Phase phase, const Contact& k) {
    return Event{phase, k.trigger, k.a, k.b, k.genA, k.genB};
  };
  size_t i = 0, j = 0;
  while (i < contacts_.size() || j < found_.size()) {
    if (j == found_.size() || (i < contacts_.size() && contactOrder(contacts_[i], found_[j]))) {
      const Contact& old = contacts_[i++];
      if (old.trigger && valid(*old.a, old.genA) && valid(*old.b, old.genB))
        events_.push_back(event(Phase::Exit, old));
    } else if (i == contacts_.size() || contactOrder(found_[j], contacts_[i])) {
      events_.push_back(event(Phase::Enter, found_[j++]));
    } else {
      const Contact& old = contacts_[i++];
      const Contact& now = found_[j++];
      if (!same(old, now))
        events_.push_back(event(Phase::Enter, now));
      else if (now.trigger)
        events_.push_back(event(Phase::Stay, now));
    }
  }
  contacts_.swap(found_);
}

// Exits first, then enters, then stays, each in pair order: a trigger that
// one collider leaves as another enters ends the step occupied.
void PhysicsWorld::dispatch() {
  for (Phase phase : {Phase::Exit, Phase::Enter, Phase::Stay})
    for (size_t i = 0; i < events_.size(); ++i) {
      const Event e = events_[i];
      if (e.phase != phase) continue;
      deliver(*e.a, e.genA, *e.b, e.genB, e);
      deliver(*e.b, e.genB, *e.a, e.genA, e);
    }
}

// To every component (enabled or not) on the collider's object and on its
// body's object. Handlers may switch things off or destroy them, so both
// sides are checked again before each call.
void PhysicsWorld::deliver(Collider& self, std::uint32_t selfGen, Collider& other,
                           std::uint32_t otherGen, const Event& e) {
  if (!valid(self, selfGen) || !valid(other, otherGen)) return;
  Collision collision;
  if (!e.trigger) {
    auto velocity = [](const Collider& c) { return c.body_ ? c.body_->stepVelocity_ : Vec3{}; };
    collision.collider = &other;
    collision.object = &other.object();
    collision.rigidbody = other.body_;
    collision.relativeVelocity = velocity(self) - velocity(other);
    collision.relativeSpeed = collision.relativeVelocity.magnitude();
    collision.point = closestPoint(other.geometry_, self.geometry_.center);
  }
  Object* own = &self.object();
  deliverTo(*own, self, selfGen, other, otherGen, e, collision);
  if (!valid(self, selfGen) || !valid(other, otherGen)) return;
  Rigidbody* body = self.body_;
  if (body && &body->object() != own)
    deliverTo(body->object(), self, selfGen, other, otherGen, e, collision);
}

void PhysicsWorld::deliverTo(Object& target, Collider& self, std::uint32_t selfGen, Collider& other,
                             std::uint32_t otherGen, const Event& e, const Collision& collision) {
  const size_t n = target.components().size();  // what a handler adds waits for the next step
  for (size_t k = 0; k < n; ++k) {
    if (!valid(self, selfGen) || !valid(other, otherGen)) return;
    Component* comp = target.components()[k].get();
    if (!comp->alive()) continue;
    if (!e.trigger)
      comp->onCollisionEnter(collision);
    else if (e.phase == Phase::Enter)
      comp->onTriggerEnter(other);
    else if (e.phase == Phase::Stay)
      comp->onTriggerStay(other);
    else
      comp->onTriggerExit(other);
  }
}

// Queries ----------------------------------------------------------------------

bool PhysicsWorld::raycast(Vec3 origin, Vec3 dir, float maxDistance, int layerMask,
                           QueryTriggers triggers, RaycastHit& hit) {
  sync();
  if (!rayStale_.empty()) {
    for (Collider* c : rayStale_) placeForRays(*c);
    rayStale_.clear();
    for (RayTree& t : rayTrees_) rebuildWhenGrown(t.tree, t.balancedLeaves, 8, 128);
    // Moving leaves loosen a tree's inner boxes; a few passes keep the
    // layers' trees of bodies (a handful of cars each) tight, allocating nothing.
    for (int layer = 0; layer < kLayers; ++layer)
      if (btDbvt& moving = rayTrees_[layer * 2 + 1].tree; moving.m_leaves > 8)
        moving.optimizeIncremental(kRayTreePasses);
  }
  bool found = false;
  float best = maxDistance;
  std::uint64_t bestSerial = 0;
  const Vec3 end = origin + dir * std::min(maxDistance, kRayReach);
  // A short ray's own box is a tighter and cheaper test than the ray itself.
  const bool shortRay = maxDistance <= kShortRay;
  const Bounds segment{
      {std::min(origin.x, end.x), std::min(origin.y, end.y), std::min(origin.z, end.z)},
      {std::max(origin.x, end.x), std::max(origin.y, end.y), std::max(origin.z, end.z)}};
  auto visit = [&](Collider& c) {
    if (!c.on_ || c.object().destroying() || !inMask(layerMask, c.object().layer())) return;
    if (c.isTrigger && triggers == QueryTriggers::Ignore) return;
    // A tree's leaf is looser than the collider: its own box turns most away
    // (padded well past rounding, so no hit is lost).
    if (shortRay && !boundsOverlap(c.bounds_, segment, kBroadphasePad)) return;
    float d = 0;
    Vec3 normal;
    if (!intersectRay(c.geometry_, origin, dir, d, normal)) return;
    if (d > best || (found && d == best && c.serial_ > bestSerial)) return;
    found = true;
    best = d;
    bestSerial = c.serial_;
    hit = {&c, &c.object(), origin + dir * d, d, normal};
  };
  // The nearest hit is the same whatever order the candidates come in.
  const btVector3 from = bt(origin), to = bt(end);
  RayLeafVisitor<decltype(visit)> visitor(visit);
  const btDbvtVolume reach = btDbvtVolume::FromMM(bt(segment.min), bt(segment.max));
  for (unsigned layers = static_cast<unsigned>(layerMask); layers;) {
    const int layer = std::countr_zero(layers);
    layers &= layers - 1;
    for (int k = layer * 2; k < layer * 2 + 2; ++k) {
      RayTree& tree = rayTrees_[k];
      if (!tree.tree.m_root) continue;
      if (!shortRay || !boxTest(tree.tree.m_root, reach, visitor))
        btDbvt::rayTest(tree.tree.m_root, from, to, visitor);
    }
  }
  return found;
}

void PhysicsWorld::overlapSphere(const Geometry& probe, int layerMask, QueryTriggers triggers,
                                 std::vector<Collider*>& out) {
  sync();
  auto visit = [&](Collider& c) {
    if (!takesPart(c) || !inMask(layerMask, c.object().layer())) return;
    if (c.isTrigger && triggers == QueryTriggers::Ignore) return;
    if (overlap(c.geometry_, probe, 0)) out.push_back(&c);
  };
  const Vec3 r{probe.radius, probe.radius, probe.radius};
  AabbVisitor<decltype(visit)> visitor(visit);
  broadphase_.aabbTest(bt(probe.center - r), bt(probe.center + r), visitor);
  std::sort(out.begin(), out.end(), bySerial);
}

// Collider ---------------------------------------------------------------------

Collider::~Collider() {
  if (world_) world_->remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (world_) return body_;
  for (const Object* o = &object(); o; o = o->parent())
    if (auto* b = o->getComponent<Rigidbody>()) return b;
  return nullptr;
}

Vec3 Collider::worldCenter() const {
  return transform().transformPoint(center);
}

Bounds Collider::bounds() const {
  if (world_ && !dirty_) return bounds_;
  return boundsOf(PhysicsWorld::geometry(*this));
}

void Collider::awake() {
  App::current().service<PhysicsWorld>().add(*this);
}

void Collider::onEnable() {
  if (world_) world_->setOn(*this, true);
}

void Collider::onDisable() {
  if (world_) world_->setOn(*this, false);
}

void Collider::onDestroy() {
  if (world_) world_->remove(*this);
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

void Rigidbody::onDestroy() {
  if (world_) world_->remove(*this);
}

// Queries ----------------------------------------------------------------------

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggers triggers) {
  Vec3 dir = direction.normalized();
  if (dir.sqrMagnitude() == 0 || !(maxDistance >= 0)) return false;
  // The world made with the app's first collider: without one there is nothing to hit (and
  // the service lookup is spared on the many rays a frame casts).
  PhysicsWorld* world = PhysicsWorld::current();
  if (!world) return false;
  return world->raycast(origin, dir, maxDistance, layerMask, triggers, hit);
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
  App::current().service<PhysicsWorld>().overlapSphere(probe, layerMask, triggers, out);
  return out;
}

bool Physics::touching(const Collider& a, const Collider& b) {
  if (&a == &b || !a.world_ || !b.world_ || !takesPart(a) || !takesPart(b)) return false;
  a.world_->sync();
  return overlap(a.geometry_, b.geometry_, kContactOffset);
}

}  // namespace platform
