#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/object.h"

namespace platform {

class Rigidbody;
class PhysicsWorld;
struct PhysicsProxy;  // a collider's object in the collision world

// Layer masks: bit i stands for layer i (Object::layer()).
constexpr int kAllLayers = -1;
constexpr int kIgnoreRaycastLayer = 2;
// What rays hit when no mask is given: everything but the ignore-raycast layer.
constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
constexpr float kGravity = -9.81f;  // m/s², along world y

// The world has a flat ground plane at y = 0 that only holds bodies up: it is
// no collider, so rays, overlaps and contacts never see it. A scene that wants
// the ground to be hit or touched lays a collider there.

struct Bounds {
  Vec3 min, max;
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
};

// A collider in world space, kept between steps until it moves.
struct WorldShape {
  bool box = true;
  Vec3 center;
  Vec3 axes[3];  // unit, world (boxes)
  float half[3] = {0, 0, 0};
  float radius = 0;  // spheres
};

// A box or sphere, solid or trigger. It takes part in contacts and queries
// while it is enabled and its object is active in hierarchy and not being
// destroyed. Its size, radius and centre are read when it wakes and each time
// it or an ancestor moves: set them before the next step.
class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{};  // local, scaled with the object

  ~Collider() override;

  // The rigid body on this object or on the nearest ancestor, or null.
  Rigidbody* attachedRigidbody() const;
  Vec3 worldCenter() const;
  Bounds bounds() const;                               // world axis-aligned
  bool isBox() const { return shape_ == Shape::Box; }  // a BoxCollider

  // Subclasses that override these must call them: they join the world, take
  // part and stop taking part (dropping the contacts), and leave it.
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 protected:
  enum class Shape { Box, Sphere };
  explicit Collider(Shape shape) : Component(ColliderTag{}), shape_(shape) {}

 private:
  friend class PhysicsWorld;
  friend class Physics;
  Shape shape_;
  std::uint64_t serial_ = 0;          // registration order, for deterministic dispatch
  std::uint32_t generation_ = 0;      // bumped when it stops taking part
  PhysicsWorld* world_ = nullptr;     // while registered
  PhysicsProxy* proxy_ = nullptr;     // owned by the world while registered
  Rigidbody* body_ = nullptr;         // attached: found on joining and when the tree changes
  Collider* nextOnObject_ = nullptr;  // the object's colliders, linked
  bool dirty_ = false;                // moved since `geometry_` was computed
  bool on_ = false;                   // enabled and active: paired in the broadphase
  WorldShape geometry_;
  Bounds bounds_;
};

// Oriented by the object's world rotation, scaled by its lossy scale.
class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  Vec3 size = Vec3::one();
};

// Scaled by the largest component of the object's lossy scale.
class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  float radius = 0.5f;
};

enum class ForceMode {
  Impulse,         // change of momentum: velocity += force / mass
  VelocityChange,  // velocity += force, whatever the mass
};

// Moved by the physics world each fixed step unless kinematic: gravity while
// above the ground plane, drag, then position. The lowest point of its solid
// colliders (of its position when it has none) never sinks below y = 0;
// landing zeroes the downward velocity. A body touching a solid collider of
// another object is pushed out of it along the contact normal and loses its
// velocity into the surface (two moving bodies share the push by mass); a
// kinematic body is never pushed. No other dynamics.
class Rigidbody : public Component {
 public:
  Vec3 velocity{};         // m/s, world
  Vec3 angularVelocity{};  // rad/s about world axes
  float drag = 0;          // per second
  float mass = 1;
  bool isKinematic = false;
  bool useGravity = true;

  void addForce(Vec3 force, ForceMode mode);
  // Takes effect at the next physics step (also on kinematic bodies).
  void movePosition(Vec3 position);
  Vec3 position() const { return transform().position(); }

  void awake() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  bool hasMove_ = false;
  Vec3 moveTarget_{};
  PhysicsWorld* world_ = nullptr;
  std::vector<Collider*> colliders_;  // attached, in registration order
  // Scratch of the running step.
  bool stepping_ = false;
  bool hasSolid_ = false;
  float lowest_ = 0;
  Vec3 stepVelocity_{};  // before the push-out: what its contacts report
};

// The other side of a solid contact, as its receiver sees it.
struct Collision {
  Collider* collider = nullptr;
  Object* object = nullptr;
  Rigidbody* rigidbody = nullptr;  // attached to `collider`, may be null
  float relativeSpeed = 0;         // magnitude of relativeVelocity
  Vec3 relativeVelocity{};         // receiver's body velocity minus the other's (0 without body)
  Vec3 point{};                    // on the other collider, nearest the receiver's centre
};

struct RaycastHit {
  Collider* collider = nullptr;
  Object* object = nullptr;
  Vec3 point{};
  float distance = 0;
  Vec3 normal{};
};

enum class QueryTriggers { Collide, Ignore };

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Nearest hit along the ray (an unbounded one reaches 100 km). A collider
  // the ray starts inside is not hit. Ties go to the collider created first.
  static bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggers triggers = QueryTriggers::Collide);
  static bool raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggers triggers = QueryTriggers::Collide);
  // Colliders touching the sphere, in creation order.
  static std::vector<Collider*> overlapSphere(Vec3 center, float radius, int layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);
  // Whether two colliders that take part overlap or touch, as contacts count it.
  static bool touching(const Collider& a, const Collider& b);
};

}  // namespace platform
