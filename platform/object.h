#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace platform {

class App;
class Object;
class Collider;
struct Collision;
void destroy(Object& object);
void keepAcrossLoads(Object& object);

class Transform {
 public:
  Object& object() const { return *owner_; }
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    moved();
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    moved();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    moved();
  }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::euler(e)); }

  Vec3 position() const { return pose().position; }
  void setPosition(Vec3 world);
  Quat rotation() const { return pose().rotation; }
  void setRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
  Vec3 lossyScale() const { return pose().scale; }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
  // Rotates by euler degrees about the object's own axes.
  void rotate(Vec3 eulerDeg) { setLocalRotation(localRotation_ * Quat::euler(eulerDeg)); }
  void lookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::up());
  // Orbits by `degrees` about the world axis through `point`, turning with it.
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  void setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
  }

  Vec3 transformPoint(Vec3 local) const {
    const Pose& p = pose();
    return p.position + p.rotation * scaled(p.scale, local);
  }
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

 private:
  friend class Object;
  friend class App;
  struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  explicit Transform(Object* owner) : owner_(owner) {}
  // The world pose, composed again from the parent's only after it or an
  // ancestor moved.
  const Pose& pose() const {
    if (poseStale_) compose();
    return pose_;
  }
  void compose() const;
  // Marks the pose stale down the tree, and the colliders on the way for the
  // physics world. A stale pose's whole subtree is stale already, so the walk
  // stops there: it visits only what was read since the last move.
  void moved();
  Object* owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_ = Vec3::one();
  mutable bool poseStale_ = true;
  mutable Pose pose_{};
};

// Base of every game component and platform widget. Per-frame hooks must be
// declared public in the derived class: a component is put on a pass's list
// only when its class overrides that hook.
//
// One frame (App::step), in this order:
//   1. store retries, services' before-frame work, the main-thread dispatcher;
//   2. start() of components that woke since the last frame;
//   3. fixed steps, as many as game time allows: fixedUpdate() of every live
//      component, then physics, which reports contacts (the trigger and
//      collision hooks);
//   4. update(), then routines and delayed calls, then services' after-
//      routine work (tweens, fades, clips);
//   5. lateUpdate();
//   6. objects destroyed during the frame go (onDisable(), onDestroy());
//   7. a scene load asked for during the frame happens (its objects wake).
class Component : public Lifetime {
 public:
  Component() = default;
  virtual ~Component();

  Object& object() const { return *object_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Once, when its object is first active: at once, or with the rest of the
  // scene (or template) being built, after every object of it exists.
  virtual void awake() {}
  // After awake(), and each time it becomes enabled and active in hierarchy.
  virtual void onEnable() {}
  // Once, early in the first frame after it woke in which it is enabled and
  // active (before the fixed steps).
  virtual void start() {}
  // Every fixed step (0.02 s of game time by default), before physics; none
  // while the time scale is 0.
  virtual void fixedUpdate() {}
  // Every frame, after the fixed steps.
  virtual void update() {}
  // Every frame, after update(), the routines and the delayed calls.
  virtual void lateUpdate() {}
  // When it stops being enabled and active in hierarchy, or is destroyed.
  virtual void onDisable() {}
  // At the end of the frame it was destroyed in (after lateUpdate()).
  virtual void onDestroy() {}
  // After the fixed step in which a trigger starts, goes on, or stops
  // touching `other`.
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  // After the fixed step in which a solid contact starts.
  virtual void onCollisionEnter(const Collision&) {}
  // When the app goes to the background (true) or comes back (false).
  virtual void onApplicationPause(bool) {}

  // Runs the routine at once up to its first wait. Refused (and logged) on an
  // object that is not active in hierarchy.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Named delayed call in game time; keeps running while the object is
  // inactive and ends with the component or by name.
  void invoke(std::string name, double delaySeconds, std::function<void()> action);
  void cancelInvoke(const std::string& name);
  void cancelInvoke();
  bool isInvoking(const std::string& name) const;

  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;

  // Set only by the collider classes: per-step code finds colliders without a
  // cast.
  bool isCollider() const { return collider_; }

 protected:
  struct ColliderTag {};
  explicit Component(ColliderTag) : collider_(true) {}

 private:
  friend class Object;
  friend class App;
  friend void destroy(Object&);
  Object* object_ = nullptr;
  bool collider_ = false;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool inStartQueue_ = false;
  bool hadRoutine_ = false;  // lets most components skip the routine and invoke lists
  bool hadInvoke_ = false;
  bool live_ = false;                    // awoken, started, enabled, active and not destroyed
  unsigned hooks_ = 0;                   // HookBits of the passes it takes part in
  unsigned joining_ = 0;                 // HookBits of the passes it waits to join
  std::uint64_t order_ = 0;              // registration order: its place in every pass
  std::int32_t slot_[3] = {-1, -1, -1};  // index in each pass's list, -1 when not on it
  // Live components are on their passes' lists; a change of liveness joins or
  // leaves them (joining takes effect when the next pass begins).
  void refreshLive();
};

// A template (prefab): builds an object tree and wires its fields.
struct Template {
  std::function<Object&()> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

class Object : public Lifetime {
 public:
  // Creates an object in the active scene (or under `parent`).
  static Object& create(std::string name, Object* parent = nullptr);
  ~Object();

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  void setParent(Object* parent, bool worldPositionStays = true);
  Object* findChild(const std::string& name) const;       // direct children
  Object* findDescendant(const std::string& name) const;  // depth first

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool kept() const { return kept_; }
  bool destroying() const { return destroying_; }
  // Creation order: among roots, scene order (the later is drawn on top).
  std::uint64_t serial() const { return serial_; }

  template <class T, class... Args>
  T& addComponent(Args&&... args);
  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The backend's slot: the state the watching service keeps on this object
  // (the physics world, its colliders), told of changes through the
  // ObjectWatch; and whether this object or one below it holds any.
  void* watched() const { return watched_; }
  void setWatched(void* state) { watched_ = state; }
  bool watchedBelow() const { return watchedBelow_; }
  void markWatchedBelow() {
    for (Object* o = this; o && !o->watchedBelow_; o = o->parent_) o->watchedBelow_ = true;
  }

 private:
  friend class App;
  friend class Component;
  friend class Transform;
  friend void destroy(Object&);
  friend void keepAcrossLoads(Object&);
  explicit Object(std::string name) : name_(std::move(name)), transform_(this) {}
  void registerComponent(Component* c, unsigned hooks);
  template <class T>
  static constexpr unsigned hookMask();
  void setHierarchyActive(bool parentActive);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool kept_ = false;
  bool destroying_ = false;
  std::uint64_t serial_ = 0;
  bool watchedBelow_ = false;  // never cleared
  void* watched_ = nullptr;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// How the watching service (the physics world: a collider's world shape is
// computed again only after it or an ancestor moved) hears of the hierarchy.
// Plain function pointers, installed by the service, so that a move costs one
// test of the object's slot and no virtual call.
struct ObjectWatch {
  void (*moved)(Object&) = nullptr;       // the pose of a watched object
  void (*relayered)(Object&) = nullptr;   // the layer of a watched object
  void (*reparented)(Object&) = nullptr;  // the parent of an object watched at or below
};
void setObjectWatch(const ObjectWatch& watch);

enum HookBits : unsigned { kHookFixed = 1, kHookUpdate = 2, kHookLate = 4 };

template <class T>
constexpr unsigned Object::hookMask() {
  unsigned m = 0;
  if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), decltype(&Component::fixedUpdate)>)
    m |= kHookFixed;
  if constexpr (!std::is_same_v<decltype(&T::update), decltype(&Component::update)>)
    m |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::lateUpdate), decltype(&Component::lateUpdate)>)
    m |= kHookLate;
  return m;
}

template <class T, class... Args>
T& Object::addComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *owned;
  owned->object_ = this;
  components_.push_back(std::move(owned));
  registerComponent(&ref, hookMask<T>());
  return ref;
}

template <class T>
T* Object::getComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::getComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = getComponent<T>()) return t;
  for (auto* ch : children_)
    if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (auto* t : getComponents<T>()) out.push_back(t);
  for (auto* ch : children_)
    for (auto* t : ch->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
  return object_->getComponentInChildren<T>(includeInactive);
}

// The one null-safe show and hide, for references that may have gone with
// their scene: an object, or the object a component sits on.
inline void setActive(Object* object, bool active) {
  if (object) object->setActive(active);
}
inline void setActive(const Ref<Object>& object, bool active) {
  setActive(object.get(), active);
}
template <class T>
requires std::is_base_of_v<Component, T>
void setActive(T* component, bool active) {
  if (component) component->object().setActive(active);
}
template <class T>
requires std::is_base_of_v<Component, T>
void setActive(const Ref<T>& component, bool active) {
  setActive(component.get(), active);
}
inline bool shown(const Ref<Object>& object) {
  return object && object->activeInHierarchy();
}

// Deferred to the end of the frame (after late update).
void destroy(Object& object);
inline void destroy(Object* object) {
  if (object) destroy(*object);
}
Object& instantiate(const Template& t, Vec3 position, Quat rotation, Object* parent = nullptr);
Object& instantiate(const Template& t, Object* parent = nullptr);
void keepAcrossLoads(Object& object);
// First object of that name that is active in hierarchy, or null.
Object* findObject(const std::string& name);
// Any object of that name, active or not, or null.
Object* findObjectIncludingInactive(const std::string& name);

}  // namespace platform
