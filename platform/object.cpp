/*
 * Keeps the object tree in step: world poses, active state, liveness of components, parenting and
 * deferred destruction. A move only marks poses stale down the tree, and the next read composes
 * them again from the parent's pose. Changes of active or enabled state end in `refreshLive()`,
 * which tells the `App` when a component with per-frame hooks starts or stops being live. The
 * `App` holds the shared queues for starts, routines, delayed calls and destruction, while
 * `objectWatch` passes moves, layers and new parents to the watching service.
 */
#include "platform/object.h"

#include <algorithm>

#include "platform/app.h"
#include "platform/log.h"

namespace platform {

namespace {
// Set before any object is watched: only the watching service fills a slot.
ObjectWatch objectWatch;
}  // namespace

void setObjectWatch(const ObjectWatch& watch) {
  objectWatch = watch;
}

// Transform ---------------------------------------------------------------

Transform* Transform::parent() const {
  return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

// The same products, in the same order, as composing the parents' poses at
// each read: the results are those bit for bit.
void Transform::compose() const {
  // Reading the parent's pose composes stale ancestors first. With an unrotated parent at x = 10
  // and scale 2, a local x of 3 lands at 10 + 2 * 3 = 16.
  if (const Transform* p = parent()) {
    const Pose& up = p->pose();
    pose_.position = up.position + up.rotation * scaled(up.scale, localPosition_);
    pose_.rotation = up.rotation * localRotation_;
    pose_.scale = scaled(up.scale, localScale_);
  } else {
    pose_ = {localPosition_, localRotation_, localScale_};
  }
  poseStale_ = false;
}

void Transform::moved() {
  if (poseStale_) return;
  // Set before the callback, so a watcher that reads the pose there gets the new one. Until
  // someone reads it again, further moves return above and the watcher is not called twice.
  poseStale_ = true;
  if (owner_->watched_) objectWatch.moved(*owner_);
  for (Object* child : owner_->children_) child->transform_.moved();
}

void Transform::setPosition(Vec3 world) {
  const Transform* p = parent();
  localPosition_ = p ? p->inverseTransformPoint(world) : world;
  moved();
}

void Transform::setRotation(Quat world) {
  const Transform* p = parent();
  localRotation_ = (p ? p->rotation().inverse() * world : world).normalized();
  moved();
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Vec3 s = lossyScale();
  Vec3 v = rotation().inverse() * (world - position());
  // An axis with zero scale has no inverse; it gives 0 instead of an infinity that would spread
  // into the local position.
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

void Transform::lookAt(Vec3 worldTarget, Vec3 worldUp) {
  Vec3 dir = worldTarget - position();
  // A target closer than 1e-6 gives no usable direction, so the rotation stays as it is.
  if (dir.sqrMagnitude() < 1e-12f) return;
  setRotation(Quat::lookRotation(dir, worldUp));
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  const Quat turn = Quat::angleAxis(degrees, axis);
  setPosition(point + turn * (position() - point));
  setRotation(turn * rotation());
}

// Component ---------------------------------------------------------------

Component::~Component() = default;

Transform& Component::transform() const {
  return object_->transform();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_->activeInHierarchy() && !object_->destroying();
}

void Component::refreshLive() {
  // Computed from the fields, not passed in, so callers change their flag first and call this
  // afterwards.
  bool live = awoken_ && started_ && enabled_ && object_->activeInHierarchy_ &&
              !object_->destroying_ && alive();
  if (live == live_) return;
  live_ = live;
  if (hooks_) App::current().liveChanged(this);
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before `awake()`, or under an inactive object, only the flag changes and no hook runs.
  if (awoken_ && object_->activeInHierarchy_) {
    if (enabled) {
      // `inStartQueue_` stops a component that is switched off and on again before its `start()`
      // from being queued twice.
      if (!started_ && !inStartQueue_) {
        inStartQueue_ = true;
        App::current().startQueue_.push_back(this);
      }
      onEnable();
    } else {
      onDisable();
    }
  }
  // Comes after the hook and reads the flags afresh, so a hook that calls `setEnabled()` itself
  // still leaves `live_` correct.
  refreshLive();
}

RoutineId Component::startRoutine(Routine routine) {
  return App::current().startRoutine(this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
  App& app = App::current();
  for (auto& r : app.routines_)
    if (r->id == id.value && r->owner == this && !r->done) app.stopRoutine(*r);
}

void Component::stopAllRoutines() {
  App::current().stopRoutines(this);
}

void Component::invoke(std::string name, double delaySeconds, std::function<void()> action) {
  App& app = App::current();
  hadInvoke_ = true;
  // Due in game time: a delay of 1.5 asked for at 12.0 falls due at 13.5. A name already in use is
  // not replaced; both calls stand, and cancelling by name marks both.
  app.invokes_.push_back({this, std::move(name), app.time.time + delaySeconds, app.time.frameCount,
                          std::move(action)});
}

void Component::cancelInvoke(const std::string& name) {
  // Entries are marked, not erased, so the list does not shift under code that is walking it.
  for (auto& i : App::current().invokes_)
    if (i.owner == this && i.name == name) i.cancelled = true;
}

void Component::cancelInvoke() {
  for (auto& i : App::current().invokes_)
    if (i.owner == this) i.cancelled = true;
}

bool Component::isInvoking(const std::string& name) const {
  for (const auto& i : App::current().invokes_)
    if (i.owner == this && !i.cancelled && i.name == name) return true;
  return false;
}

// Object ------------------------------------------------------------------

Object& Object::create(std::string name, Object* parent) {
  return App::current().newObject(std::move(name), parent);
}

Object::~Object() = default;

void Object::setLayer(int layer) {
  // Clamped before the comparison: 40 becomes 31, and is no change on an object already on layer
  // 31.
  layer = std::clamp(layer, 0, 31);
  if (layer == layer_) return;
  layer_ = layer;
  if (watched_) objectWatch.relayered(*this);
}

void Object::registerComponent(Component* c, unsigned hooks) {
  App::current().registerComponent(c, hooks);
}

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  setHierarchyActive(parentActive);
}

void Object::setHierarchyActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // An object whose own flag is off stays inactive when its parent is shown, and the walk ends
  // here without visiting its children.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  App& app = App::current();
  if (now)
    app.activate(*this);
  else
    app.deactivate(*this);
  // Hooks run by the calls above may move children away or switch this object again, hence the
  // parent check and the use of the current field.
  app.forEachChildNow(*this, [this](Object& child) {
    if (child.parent_ == this) child.setHierarchyActive(activeInHierarchy_);
  });
}

void Object::setParent(Object* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  // Read while the old parent is still set; afterwards the same calls would compose from the new
  // one.
  Vec3 wp = transform_.position();
  Quat wr = transform_.rotation();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    // A kept tree is kept whole, so the flag spreads to everything that joins it.
    if (parent_->kept_) {
      std::vector<Object*> stack{this};
      while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->kept_ = true;
        for (auto* c : o->children_) stack.push_back(c);
      }
    }
  }
  transform_.moved();
  // Only position and rotation are restored. The local scale is untouched, so the world scale
  // follows the new parent.
  if (worldPositionStays) {
    transform_.setPosition(wp);
    transform_.setRotation(wr);
  }
  if (watchedBelow_) objectWatch.reparented(*this);
  // Last, so that hooks run by a change of active state see the new parent and pose.
  setHierarchyActive(parent_ ? parent_->activeInHierarchy_ : true);
}

Object* Object::findChild(const std::string& name) const {
  for (auto* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

Object* Object::findDescendant(const std::string& name) const {
  for (auto* c : children_) {
    if (c->name_ == name) return c;
    if (auto* d = c->findDescendant(name)) return d;
  }
  return nullptr;
}

// Free functions ----------------------------------------------------------

void destroy(Object& object) {
  if (object.destroying_) return;
  std::vector<Object*> stack{&object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    // Marked before `refreshLive()`, which reads the flag, so the whole subtree leaves its passes
    // now. Only the top object is queued below.
    o->destroying_ = true;
    for (auto& c : o->components_) c->refreshLive();
    for (auto* ch : o->children_) stack.push_back(ch);
  }
  App::current().destroyQueue_.push_back(&object);
}

Object& instantiate(const Template& t, Vec3 position, Quat rotation, Object* parent) {
  App& app = App::current();
  app.beginBatch();
  Object& root = t.build();
  // The world pose is set after parenting, since the setters convert it to the parent's space. All
  // of it happens inside the batch, before the new objects wake.
  if (parent) root.setParent(parent, false);
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  app.endBatch();
  return root;
}

Object& instantiate(const Template& t, Object* parent) {
  App& app = App::current();
  app.beginBatch();
  Object& root = t.build();
  // The template's local pose is kept, and so counts relative to the new parent.
  if (parent) root.setParent(parent, false);
  app.endBatch();
  return root;
}

void keepAcrossLoads(Object& object) {
  Object* root = &object;
  if (root->parent()) {
    // Only whole trees are kept: detach, as engines do.
    root->setParent(nullptr, true);
  }
  std::vector<Object*> stack{root};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->kept_ = true;
    for (auto* c : o->children()) stack.push_back(c);
  }
}

Object* findObject(const std::string& name) {
  // Objects waiting for destruction can still be active in hierarchy, so they are skipped
  // explicitly.
  for (const auto& o : App::current().objects())
    if (o->activeInHierarchy() && !o->destroying() && o->name() == name) return o.get();
  return nullptr;
}

Object* findObjectIncludingInactive(const std::string& name) {
  for (const auto& o : App::current().objects())
    if (!o->destroying() && o->name() == name) return o.get();
  return nullptr;
}

}  // namespace platform
